/*
 * Parses the report kind and list options, loads the list and searches the directories through a
 * headless session, then prints the report built from the session's check list and files, with the
 * verification verdict as exit code.
 */
#include "reportcommand.h"

#include "clicommand.h"
#include "directoryfaults.h"
#include "interruption.h"
#include "listcommandoptions.h"

#include "lists/reports.h"
#include "lists/tokenizer.h"

#include <clocale>
#include <cstdio>
#include <utility>

namespace {

TCliSyntax ReportSyntaxFor(TListCommandOptions& options)
{
    std::vector<TCliOption> own = ListReadOptions(options);
    own.push_back(SwitchOption("--no-size", "report no sizes", options.Generate.IncludeSize, false));
    own.push_back(
        SwitchOption("--no-descriptions", "report no descriptions", options.Generate.IncludeDescriptions, false));
    TCliForm form = SearchForm(options.Search, std::move(own));
    // The report's kind comes first, and the command takes it before the options.
    form.Leading = "bad|missing|wanted";
    // Finish captures options by reference, which is why ReportSyntax goes through
    // DescribedSyntax, which drops it.
    form.Finish = [&options] { return FinishListRead(options); };
    return {form};
}

} // namespace

TCliSyntax ReportSyntax()
{
    return DescribedSyntax<TListCommandOptions, ReportSyntaxFor>();
}

int RunReportCommand(const std::vector<std::string>& Arguments)
{
    if (Arguments.empty())
        return ReportUsage("report");
    // The kind must be the very first argument; the rest go to the option parser.
    const std::string& kindName = Arguments[0];
    TReportKind kind;
    if (kindName == "bad")
        kind = rpBad;
    else if (kindName == "missing")
        kind = rpMissing;
    else if (kindName == "wanted")
        kind = rpWanted;
    else
        return ReportUsage("report");

    TListCommandOptions options;
    if (!ParseCliArguments(ReportSyntaxFor(options), {Arguments.begin() + 1, Arguments.end()}))
        return ReportUsage("report");
    // A missing directory is a failure of the command, not a verdict.
    if (!SearchDirectoriesExist(options.Search))
        return ceFailed;
    const TInterruption interruption;
    TScanSession session;
    session.FollowUser(interruption);
    if (!LoadListAndSearch(options, session))
        return ceFailed;
    // A report of files not all examined would call their lines missing or
    // the tree intact: a stopped run prints none.
    if (session.Stopped()) {
        std::fprintf(stderr, "quillon-cli: stopped before every file was examined; no report was made\n");
        return ceInterrupted;
    }

    // The report's flags come from the options as parsing and loading left them.
    TReportOptions report;
    report.IncludeSize = options.Generate.IncludeSize;
    report.IncludeDescriptions = options.Generate.IncludeDescriptions;
    report.ListHasDimensions = options.Read.HasDimensions;
    report.ListHasCheckFigure = options.Read.HasCheckFigure;
    report.ListCheckKind = options.ListCheckKind;
    report.CheckListFile = NamePart(options.List);
    // Numeric and time conventions are taken from the environment before the report is built.
    std::setlocale(LC_NUMERIC, "");
    std::setlocale(LC_TIME, "");
    const std::string text =
        BuildReport(kind, session.Checks(), session.Files(), report, TListStamp::Now(TListSettings{}));
    std::fwrite(text.data(), 1, text.size(), stdout);
    WarnUnreadableDirectories(session);
    // An interruption requested after the runs ended, which Stopped does not show, still gives
    // ceInterrupted over the verdict.
    return interruption.Requested() ? ceInterrupted : VerificationVerdict(session);
}
