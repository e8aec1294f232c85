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
#include <utility>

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

struct TGenerateArguments {
    TListCommandOptions List;
    std::string IndexFile;  // --from-index
};

// --out FILE and the options that shape the list, for both forms.
std::vector<TCliOption> ListShapeOptions(TListCommandOptions& options, const char* layoutChoices)
{
    return {
        {"--out", "FILE",
         "the list to write; an existing one is replaced only by a complete list:\n"
         "one that leaves out no file found (unreadable, damaged with --decode, a\n"
         "name no line can hold), searched every folder whole and names a file",
         "", opRequired,
         [&options](const std::string& value) {
             options.Out = value;
             return !value.empty();
         }},
        ListWriteLayoutOption(options, layoutChoices),
        SwitchOption("--tag", "write those in the tagged form (\"SHA256 (name) = hash\")", options.Generate.Tagged),
        ListKindOption(options, "the check figure to write: crc (CRC-32, default), checksum or 32k"),
        SwitchOption("--no-size", "write no sizes", options.Generate.IncludeSize, false),
        SwitchOption("--no-dimension", "write no widths and heights", options.Generate.IncludeDimension, false),
        SwitchOption("--no-descriptions", "write no descriptions", options.Generate.IncludeDescriptions, false),
        SwitchOption("--image-crc",
                     "write each file's image-data CRC after its check figure (image2:XXXXXXXX);\n"
                     "not in sfv",
                     options.Generate.IncludeImageCRC),
    };
}

TCliOption AllowPartialOption(TListCommandOptions& options)
{
    return SwitchOption("--allow-partial", "replace an existing list also with one that is not complete",
                        options.AllowPartial);
}

TCliSyntax GenerateSyntaxFor(TGenerateArguments& options)
{
    std::vector<TCliOption> own =
        ListShapeOptions(options.List, "text|html|html-table|sfv|md5sum|sha1sum|sha256sum|sha512sum|csv-results");
    own.push_back(SwitchOption("--decode",
                               "decode every file: a damaged one is left out of the list (csv-results\n"
                               "has its decode verdict)",
                               options.List.Decode));
    own.push_back(AllowPartialOption(options.List));
    const TCliForm search = SearchForm(options.List.Search, std::move(own));

    TCliForm index;
    index.Selector = "--from-index";
    index.Options = {{"--from-index", "FILE",
                      "write the list from the integrity index FILE (see check) without reading a\n"
                      "file: the figures it keeps, the good ones also for files it holds rotten,\n"
                      "damaged or missing (counted as not_good, which needs attention); paths\n"
                      "start from DIR, or the folder the last check recorded; a DIR inside that\n"
                      "folder lists its part alone. Of the hash layouts only sha256sum",
                      "", opRequired, [&options](const std::string& value) {
                          options.IndexFile = value;
                          return !value.empty();
                      }}};
    for (TCliOption& option : ListShapeOptions(options.List, "text|html|html-table|sfv|sha256sum"))
        index.Options.push_back(std::move(option));
    index.Options.push_back(AllowPartialOption(options.List));
    index.Operands = "[DIR]";
    index.MinOperands = 0;
    index.MaxOperands = 1;
    index.OperandsTo = &options.List.Search.Dirs;
    return {search, index};
}

} // namespace

TCliSyntax GenerateSyntax()
{
    return DescribedSyntax<TGenerateArguments, GenerateSyntaxFor>();
}

int RunGenerateCommand(const std::vector<std::string>& Arguments)
{
    TGenerateArguments both;
    const TCliSyntax syntax = GenerateSyntaxFor(both);
    const TCliForm* form = ParseCliArguments(syntax, Arguments);
    if (!form)
        return ReportUsage("generate");
    if (form != &syntax.front())
        return GenerateFromIndex(both.IndexFile, both.List);
    TListCommandOptions& options = both.List;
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
