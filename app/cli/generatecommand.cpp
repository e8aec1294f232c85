// A list the user already has is replaced only by a complete one: a run that
// left out a file it found, could not search a folder whole or found no file
// at all (an unmounted share reads as an empty folder) keeps the existing
// file, says why and needs attention; --allow-partial writes it anyway. A new
// file always gets the list, with the count of what was left out.
//
// A signal while the tree is searched or examined writes nothing; one while
// the list is written lets that write end (it is short), so the target holds
// the old list or the whole new one, never a part.
#include "generatecommand.h"

#include "clicommand.h"
#include "directoryfaults.h"
#include "generatefromindex.h"
#include "interruption.h"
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

// Prints the directories the search could not read, then the summary line,
// with "stopped": true when a signal came.
void PrintSummary(TScanSession& session, TJsonWriter& summary, const TInterruption& interruption)
{
    std::string out;
    AppendUnreadableDirectories(session, out);
    if (interruption.Requested())
        summary.AddBool("stopped", true);
    summary.AppendLine(out);
    std::fwrite(out.data(), 1, out.size(), stdout);
}

// A signal came before anything was written: the target stays as it was.
int ReportStopped(const TListCommandOptions& options, TScanSession& session, const TInterruption& interruption)
{
    int64_t notExamined = 0;
    for (const auto& entry : session.Files())
        notExamined += entry->Header ? 0 : 1;
    TJsonWriter summary;
    summary.AddName(options.ResultsCsv ? "results" : "list", options.Out)
        .AddNumber("written", 0)
        .AddNumber("not_examined", notExamined);
    PrintSummary(session, summary, interruption);
    return ceInterrupted;
}

// No named directory could be searched at all: there is nothing to write,
// and the target stays as it was.
int ReportNothingSearched(const TListCommandOptions& options, TScanSession& session,
                          const TInterruption& interruption)
{
    std::fprintf(stderr, "quillon-cli: %s: not written, as no directory could be searched\n", options.Out.c_str());
    TJsonWriter summary;
    summary.AddName(options.ResultsCsv ? "results" : "list", options.Out).AddNumber("written", 0);
    PrintSummary(session, summary, interruption);
    return ceFailed;
}

// The exit code of a run that wrote or kept its file, before any signal:
// attention for anything the user should look at.
int Verdict(TScanSession& session, bool attention)
{
    return attention || !session.UnreadableDirectories().empty() ? ceAttention : ceOk;
}

// generate --layout csv-results: every file found, as the window's "Results
// as CSV...". Not a list: it tells of unreadable and damaged files rather
// than leaving them out, and they need attention as with scan.
int WriteResults(const TListCommandOptions& options, TScanSession& session, const TInterruption& interruption)
{
    const TIoResult written = WriteResultsCsv(options.Out, session.Files(), session.Checks(), lkNone);
    if (!written.Ok())
        return ReportWriteFailure(options.Out, written);
    bool attention = false;
    for (const auto& entry : session.Files())
        attention = attention || entry->Unreadable() || entry->Damaged();
    TJsonWriter summary;
    summary.AddName("results", options.Out).AddNumber("rows", int64_t(session.Files().size()));
    PrintSummary(session, summary, interruption);
    return interruption.Requested() ? ceInterrupted : Verdict(session, attention);
}

// What makes selection not complete, for the user: "2 files could not be read", or
// "no file was found".
std::string IncompleteReasons(const TListSelection& selection)
{
    const std::pair<int64_t, const char*> reasons[] = {
        {selection.Unreadable, "files could not be read"},
        {selection.Damaged, "files were found damaged"},
        {selection.Unnameable, "files have names a list line cannot hold"},
        {selection.UnsearchedFolders, "folders could not be searched whole"},
    };
    std::string text;
    for (const auto& [count, reason] : reasons)
        if (count > 0)
            text += (text.empty() ? "" : ", ") + std::to_string(count) + ' ' + reason;
    return text.empty() ? "no file was found" : text;
}

} // namespace

int RunGenerateCommand(const std::vector<std::string>& Arguments)
{
    if (int exitCode = ceOk; RunGenerateFromIndex(Arguments, exitCode))
        return exitCode;
    TListCommandOptions options;
    if (!ParseListCommandArguments(Arguments, lcGenerate, options))
        return ReportUsage("generate");
    // Checked before anything is searched or written, so a mistyped directory
    // leaves an existing list as it was.
    if (!SearchDirectoriesExist(options.Search))
        return ceFailed;
    const TInterruption interruption;
    TScanSession session;
    session.FollowUser(interruption);
    session.Settings().FRecurse = options.Search.Recurse;
    // csv-results then carries each file's decode verdict; a list leaves damaged files out.
    session.SetDecodeImages(options.Decode);
    if (options.Generate.Layout == llHashSum)
        session.SetHashKinds(HashKindBit(options.Generate.HashSum));
    session.Search(options.Search.Dirs, options.Search.Pattern);
    if (interruption.Requested())
        return ReportStopped(options, session, interruption);
    if (NoDirectorySearched(session, options.Search.Dirs))
        return ReportNothingSearched(options, session, interruption);
    if (options.ResultsCsv)
        return WriteResults(options, session, interruption);

    // Numbers and dates in the user's locale, as the window writes them.
    std::setlocale(LC_NUMERIC, "");
    std::setlocale(LC_TIME, "");
    TListSelection selection =
        SelectListedEntries(session.Files(), options.Generate, CommonPath::Of(options.Search.Dirs));
    selection.UnsearchedFolders = int64_t(session.UnreadableDirectories().size());
    const TIoResult written = GenerateList(session.Files(), selection, options.Out, options.Generate,
                                           TListStamp::Now(TListSettings{}), {},
                                           [&options] { return options.AllowPartial; });
    const bool kept = !selection.Complete() && written.Error == ListKeptError;
    if (!written.Ok() && !kept)
        return ReportWriteFailure(options.Out, written);
    if (kept)
        std::fprintf(stderr,
                     "quillon-cli: %s: kept as it was, as the new list is not complete (%s); "
                     "--allow-partial writes it anyway\n",
                     options.Out.c_str(), IncompleteReasons(selection).c_str());
    TJsonWriter summary;
    summary.AddName("list", options.Out)
        .AddNumber("written", kept ? 0 : int64_t(selection.Entries.size()))
        .AddNumber("left_out_unreadable", selection.Unreadable)
        .AddNumber("left_out_damaged", selection.Damaged)
        .AddNumber("left_out_unnameable", selection.Unnameable);
    if (options.Generate.Layout == llHashSum)
        summary.AddNumber("left_out_without_hash", selection.WithoutHash);
    summary.AddBool("kept_existing", kept);
    PrintSummary(session, summary, interruption);
    return interruption.Requested() ? ceInterrupted : Verdict(session, !selection.Complete());
}
