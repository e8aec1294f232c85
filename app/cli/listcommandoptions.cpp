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
    const char* const names[gkCount] = {"crc", "checksum", "32k"};
    for (int kind = 0; kind < gkCount; ++kind)
        if (name == names[kind])
            return GeneratedKindFromCode(kind);
    return std::nullopt;
}

// "md5sum", "sha1sum", "sha256sum", "sha512sum": the hash of such a layout.
std::optional<THashKind> HashSumLayout(const std::string& name)
{
    const size_t suffix = name.size() >= 3 ? name.size() - 3 : 0;
    return name.compare(suffix, 3, "sum") == 0 ? HashKindNamed(std::string_view(name).substr(0, suffix))
                                                : std::nullopt;
}

bool SetReadLayout(const std::string& name, TListOptions& read)
{
    if (const std::optional<THashKind> hash = HashSumLayout(name)) {
        read.Format = lfHashSum;
        read.CheckKind = ListCheckKindOf(*hash);
        return true;
    }
    const char* const names[] = {"text", "html", "csv", "tab", "sfv"};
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

bool ParseListCommandArguments(const std::vector<std::string>& arguments, TListCommandKind kind,
                               TListCommandOptions& options, const TTakeOption& commandOption)
{
    const bool reads = kind != lcGenerate;
    // the report takes the generator's size and description options
    const bool writes = kind == lcGenerate || kind == lcReport;
    auto takeOption = [&](const std::string& option, TOptionValue& value) {
        std::string text;
        if (option == "--list" && reads)
            return value.Take(options.List);
        if (option == "--out" && kind == lcGenerate)
            return value.Take(options.Out);
        if (option == "--layout")
            return value.Take(text)
                && (reads ? SetReadLayout(text, options.Read) : SetWriteLayout(text, options));
        if (option == "--kind") {
            const std::optional<TGeneratedKind> figure = value.Take(text) ? KindOf(text) : std::nullopt;
            if (!figure)
                return false;
            options.Generate.CheckKind = *figure;
            options.ListCheckKind = ListCheckKindOf(*figure);
            options.Read.CheckKind = options.ListCheckKind;
            return true;
        }
        if (option == "--decode" && kind != lcReport) {
            options.Decode = true;
            return true;
        }
        if (option == "--image-crc" && kind == lcGenerate) {
            options.Generate.IncludeImageCRC = true;
            return true;
        }
        if (option == "--allow-partial" && kind == lcGenerate) {
            options.AllowPartial = true;
            return true;
        }
        if (option == "--tag" && kind == lcGenerate) {
            options.Generate.Tagged = true;
            return true;
        }
        if (option == "--hash" && kind == lcVerify) {
            const std::optional<THashKinds> kinds = value.Take(text) ? HashKindsFromOption(text) : std::nullopt;
            options.Hashes = kinds.value_or(0);
            return kinds.has_value();
        }
        const std::pair<const char*, bool*> switches[] = {
            {"--no-dimensions", reads ? &options.Read.HasDimensions : nullptr},
            {"--no-check-figure", reads ? &options.Read.HasCheckFigure : nullptr},
            {"--no-spaced-names", reads ? &options.Read.AllowSpacedNames : nullptr},
            {"--no-size-check", reads ? &options.CheckSizes : nullptr},
            {"--no-size", writes ? &options.Generate.IncludeSize : nullptr},
            {"--no-dimension", kind == lcGenerate ? &options.Generate.IncludeDimension : nullptr},
            {"--no-descriptions", writes ? &options.Generate.IncludeDescriptions : nullptr},
        };
        for (const auto& [name, flag] : switches)
            if (option == name && flag) {
                *flag = false;
                return true;
            }
        return commandOption && commandOption(option, value);
    };
    if (!WalkSearchArguments(arguments, options.Search, takeOption))
        return false;
    if (reads) {
        // --kind names a 32-bit figure, which no hash list holds.
        if (options.Read.Format == lfHashSum && !HashKindOf(options.Read.CheckKind))
            return false;
        options.Read = WithFixedColumns(options.Read);
        if (options.Read.CheckKind != lkNone)
            options.ListCheckKind = options.Read.CheckKind;
    }
    return reads ? !options.List.empty() : !options.Out.empty();
}

bool LoadListAndSearch(TListCommandOptions& options, TScanSession& session)
{
    const TListReadResult read = ReadVerificationList(options.List, options.Read, session.Checks());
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
    if (!session.UnreadableDirectories().empty())
        return ceAttention;
    // A renamed or re-tagged photo is the listed one, intact.
    for (const auto& entry : session.Files())
        if ((!IsGoodStatus(entry->Status) && !IsReconciledStatus(entry->Status))
            || (entry->Header && entry->Header->DecodeNeedsAttention()))
            return ceAttention;
    for (const auto& line : session.Checks())
        if (line.Entry->FileIndex == -1)
            return ceAttention;
    return ceOk;
}
