#include "generatecommand.h"

#include "clicommand.h"
#include "directoryfaults.h"
#include "jsonwriter.h"
#include "listcommandoptions.h"

#include "lists/resultscsv.h"
#include "model/commonpath.h"

#include <clocale>
#include <cstdio>

namespace {

// The file could not be written: why, on standard error.
int ReportWriteFailure(const std::string& path, const TIoResult& written)
{
    std::fprintf(stderr, "quillon-cli: %s: %s\n", path.c_str(), written.Message.c_str());
    return ceFailed;
}

// Prints the directories the search could not read, then the summary line;
// how many directories that was, or -1 when standard output failed.
int64_t PrintSummary(TScanSession& session, const TJsonWriter& summary)
{
    std::string out;
    const int64_t unreadableDirectories = AppendUnreadableDirectories(session, out);
    summary.AppendLine(out);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? unreadableDirectories : -1;
}

// generate --layout csv-results: every file found, as the window's "Results as CSV...".
int WriteResults(const TListCommandOptions& options, TScanSession& session)
{
    const TIoResult written = WriteResultsCsv(options.Out, session.Files(), session.Checks(), lkNone);
    if (!written.Ok())
        return ReportWriteFailure(options.Out, written);
    TJsonWriter summary;
    summary.AddName("results", options.Out).AddNumber("rows", int64_t(session.Files().size()));
    const int64_t unreadableDirectories = PrintSummary(session, summary);
    if (unreadableDirectories < 0)
        return ceFailed;
    return unreadableDirectories == 0 ? ceOk : ceAttention;
}

} // namespace

int RunGenerateCommand(const std::vector<std::string>& Arguments)
{
    TListCommandOptions options;
    if (!ParseListCommandArguments(Arguments, lcGenerate, options))
        return ReportUsage("generate");
    // Checked before anything is searched or written, so a mistyped directory
    // leaves an existing list as it was.
    if (!SearchDirectoriesExist(options.Search))
        return ceFailed;
    TScanSession session;
    session.Settings().FRecurse = options.Search.Recurse;
    // csv-results then carries each file's decode verdict.
    session.SetDecodeImages(options.Decode);
    if (options.Generate.HashSum)
        session.SetHashKinds(HashKindBit(*options.Generate.HashSum));
    session.Search(options.Search.Dirs, options.Search.Pattern);
    if (options.ResultsCsv)
        return WriteResults(options, session);

    // Numbers and dates in the user's locale, as the window writes them.
    std::setlocale(LC_NUMERIC, "");
    std::setlocale(LC_TIME, "");
    const TListSelection selection =
        SelectListedEntries(session.Files(), options.Generate, CommonPath::Of(options.Search.Dirs));
    const TIoResult written = GenerateList(session.Files(), selection, options.Out, options.Generate,
                                           TListStamp::Now(TListSettings{}), {});
    if (!written.Ok())
        return ReportWriteFailure(options.Out, written);
    TJsonWriter summary;
    summary.AddName("list", options.Out)
        .AddNumber("written", int64_t(selection.Entries.size()))
        .AddNumber("left_out_unreadable", selection.Unreadable)
        .AddNumber("left_out_unnameable", selection.Unnameable);
    if (options.Generate.HashSum)
        summary.AddNumber("left_out_without_hash", selection.WithoutHash);
    const int64_t unreadableDirectories = PrintSummary(session, summary);
    if (unreadableDirectories < 0)
        return ceFailed;
    return selection.LeftOut() + unreadableDirectories == 0 ? ceOk : ceAttention;
}
