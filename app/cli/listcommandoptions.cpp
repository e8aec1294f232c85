/*
 * Builds the option tables of the list commands, with each handler writing into one shared
 * TListCommandOptions, then settles and uses those options. A command parses with ListReadOptions
 * and the layout and kind options, calls FinishListRead once all are taken, then LoadListAndSearch
 * to read the list and run the search. VerificationVerdict then turns the finished session into
 * the exit code.
 */
#include "listcommandoptions.h"

#include "clicommand.h"
#include "hashfields.h"

#include "lists/listreader.h"

#include <cstdio>
#include <filesystem>
#include <optional>

namespace {

// "crc", "checksum", "32k" as the generator's kind; nullopt for anything else.
std::optional<TGeneratedKind> KindOf(const std::string& name)
{
    // The array's order must follow the codes GeneratedKindFromCode takes: index k holds the name
    // of code k.
    const char* const names[gkCount] = {"crc", "checksum", "32k"};
    for (int kind = 0; kind < gkCount; ++kind)
        if (name == names[kind])
            return GeneratedKindFromCode(kind);
    return std::nullopt;
}

// "md5sum", "sha1sum", "sha256sum", "sha512sum": the hash of such a layout.
std::optional<THashKind> HashSumLayout(const std::string& name)
{
    // For "md5sum", suffix is 3, so "md5" is looked up. For a name shorter than three, such as
    // "md", suffix is 0 and the whole name is compared with "sum", which fails.
    const size_t suffix = name.size() >= 3 ? name.size() - 3 : 0;
    return name.compare(suffix, 3, "sum") == 0 ? HashKindNamed(std::string_view(name).substr(0, suffix))
                                                : std::nullopt;
}

bool SetReadLayout(const std::string& name, TListOptions& read)
{
    // Hash layouts are tried first, so a name such as "sha1sum" never reaches the table below.
    if (const std::optional<THashKind> hash = HashSumLayout(name)) {
        read.Format = lfHashSum;
        read.CheckKind = ListCheckKindOf(*hash);
        return true;
    }
    const char* const names[] = {"text", "html", "csv", "tab", "sfv"};
    // names[format] must be the name of read format code format for each code from 0 through
    // lfSfv.
    for (int format = 0; format <= lfSfv; ++format)
        if (name == names[format]) {
            read.Format = *ListFormatFromCode(format);
            return true;
        }
    return false;
}

bool SetWriteLayout(const std::string& name, TListCommandOptions& options)
{
    TGenerateOptions& generate = options.Generate;
    if (const std::optional<THashKind> hash = HashSumLayout(name)) {
        generate.Layout = llHashSum;
        generate.HashSum = *hash;
        return true;
    }
    // This is reached by every name except a hash-sum layout, so a later --layout other than one
    // of those resets an earlier csv-results. An unknown name also sets it to false before being
    // refused.
    options.ResultsCsv = name == "csv-results";
    if (options.ResultsCsv)
        return true;
    const std::pair<const char*, TListLayoutKind> layouts[] = {
        {"text", llText}, {"html", llPreHtml}, {"html-table", llTableHtml}, {"sfv", llSfv}};
    for (const auto& [layoutName, layout] : layouts)
        if (name == layoutName) {
            generate.Layout = layout;
            return true;
        }
    return false;
}

} // namespace

std::vector<TCliOption> ListReadOptions(TListCommandOptions& Options)
{
    // Each of these switches only turns its flag off; an absent switch leaves the flag at its
    // default.
    const auto clear = [](const char* name, const char* help, bool& flag) {
        return SwitchOption(name, help, flag, false);
    };
    return {
        {"--list", "FILE", "the verification list to read", "", opRequired,
         [&Options](const std::string& value) {
             Options.List = value;
             return true;
         }},
        {"--layout", "L",
         "its layout: text (default), html (a table), csv, tab or sfv (name and CRC-32;\n"
         "sizes are not compared, --kind and the column options do not apply), or\n"
         "md5sum, sha1sum, sha256sum or sha512sum (those tools' files, plain or tagged)",
         "text|html|csv|tab|sfv|md5sum|sha1sum|sha256sum|sha512sum", opOptional,
         [&Options](const std::string& value) { return SetReadLayout(value, Options.Read); }},
        ListKindOption(Options, "the check figure it holds: crc (CRC-32), checksum or 32k; by default the one\n"
                                "its column heading names, else crc; one the heading contradicts is refused"),
        clear("--no-dimensions", "its lines hold no width and height (a list with a column heading says so)",
              Options.Read.HasDimensions),
        clear("--no-check-figure", "its lines hold no check figure (likewise)", Options.Read.HasCheckFigure),
        clear("--no-spaced-names", "its names hold no blanks", Options.Read.AllowSpacedNames),
        clear("--no-size-check", "a file whose size differs from its line is not bad for that", Options.CheckSizes),
    };
}

TCliOption ListKindOption(TListCommandOptions& Options, const std::string& Help)
{
    return {"--kind", "K", Help, "crc|checksum|32k", opOptional, [&Options](const std::string& value) {
                const std::optional<TGeneratedKind> figure = KindOf(value);
                if (!figure)
                    return false;
                // A single --kind sets the figure to write, the figure to read and the list's own
                // figure together, so every part of the command sees the same kind.
                Options.Generate.CheckKind = *figure;
                Options.ListCheckKind = ListCheckKindOf(*figure);
                Options.Read.CheckKind = Options.ListCheckKind;
                return true;
            }};
}

TCliOption ListWriteLayoutOption(TListCommandOptions& Options, const std::string& Choices)
{
    return {"--layout", "L",
            "text (default), html, html-table, sfv (name and CRC-32, as other tools\n"
            "write and read it) or csv-results (not a list: every file with its\n"
            "path, name, size, dimensions, three figures, status and decode verdict,\n"
            "as comma-separated values for a spreadsheet); md5sum, sha1sum, sha256sum\n"
            "or sha512sum write what those tools write, each file by its path from\n"
            "the list's folder, so that \"TOOL -c --strict\" checks the tree there",
            Choices, opOptional, [&Options](const std::string& value) { return SetWriteLayout(value, Options); }};
}

bool FinishListRead(TListCommandOptions& Options)
{
    // --kind names a 32-bit figure, which no hash list holds.
    if (Options.Read.Format == lfHashSum && !HashKindOf(Options.Read.CheckKind))
        return false;
    // The layout fixes some columns first. A read kind other than lkNone then becomes the list's
    // figure; lkNone leaves ListCheckKind at CRC-32 or at what --kind set.
    Options.Read = WithFixedColumns(Options.Read);
    if (Options.Read.CheckKind != lkNone)
        Options.ListCheckKind = Options.Read.CheckKind;
    // This is checked last, so the columns are settled even when the command is then refused for
    // lacking --list.
    return !Options.List.empty();
}

bool LoadListAndSearch(TListCommandOptions& options, TScanSession& session)
{
    const TListReadResult read = ReadVerificationList(options.List, options.Read, session.Checks());
    // Read and ListCheckKind take the reader's values before the outcome is looked at, so they
    // change even when the load fails below.
    options.Read = read.Options;
    options.ListCheckKind = read.Kind;
    if (read.Outcome == lrUnreadable) {
        std::fprintf(stderr, "quillon-cli: %s: %s\n", options.List.c_str(), read.Io.Message.c_str());
        return false;
    }
    if (read.Outcome == lrKindConflict) {
        std::fprintf(stderr, "quillon-cli: %s: %s (--kind)\n", options.List.c_str(),
                     KindConflictMessage(read.Kind, options.Read.CheckKind).c_str());
        return false;
    }
    // Verifying against no lines would call every file unlisted and nothing
    // bad: a wrong layout must not pass as a clean verification.
    if (read.Outcome == lrNoLines) {
        std::fprintf(stderr, "quillon-cli: No verification lines found in %s\n", options.List.c_str());
        return false;
    }
    // These settings are only reached after a successful load, so a failed load leaves the session
    // unsearched. FListHasCheckFigure comes from the columns as read, including a heading's.
    TPipelineSettings& settings = session.Settings();
    settings.FRecurse = options.Search.Recurse;
    settings.FCheckSizes = options.CheckSizes;
    settings.FListCheckKind = options.ListCheckKind;
    settings.FListHasCheckFigure = options.Read.HasCheckFigure;
    session.SetDecodeImages(options.Decode);
    session.SetHashKinds(options.Hashes);
    session.Search(options.Search.Dirs, options.Search.Pattern);
    return true;
}

int VerificationVerdict(TScanSession& session)
{
    // One unreadable folder gives attention before any file or line is looked at.
    if (!session.UnreadableDirectories().empty())
        return ceAttention;
    // A renamed or re-tagged photo is the listed one, intact.
    for (const auto& entry : session.Files())
        if ((!IsGoodStatus(entry->Status) && !IsReconciledStatus(entry->Status))
            || (entry->Header && entry->Header->DecodeNeedsAttention()))
            return ceAttention;
    // A line whose FileIndex is -1 has no file paired with it: its listed file was not found.
    for (const auto& line : session.Checks())
        if (line.Entry->FileIndex == -1)
            return ceAttention;
    return ceOk;
}
