#include "lists/listreader.h"

#include "lists/bagreader.h"
#include "lists/hashsumline.h"
#include "lists/htmldocument.h"
#include "lists/lineconverters.h"
#include "lists/listline.h"
#include "lists/tokenizer.h"
#include "platform/linereader.h"

#include <cerrno>
#include <filesystem>
#include <memory>

namespace {

// A line longer than this is dropped unread: no list line of any layout is
// anywhere near it, and the bound keeps a file without line ends from being
// held whole.
constexpr size_t MaxLineLength = 16u << 20;
constexpr size_t BatchLines = 4096;
constexpr size_t BatchBytes = 4u << 20;

void LoadBatch(std::vector<std::string>& batch, const TListOptions& options, TCheckList& list)
{
    if (options.Format == lfHtmlTable)
        HtmlRowsToTabLines(batch);
    else if (options.Format == lfCsv)
        CsvLinesToTabLines(batch);
    BuildCheckEntries(batch, options, list);
}

// A hash list read without a chosen kind holds the kind of its first line:
// the lines after it must be of the same.
void SettleHashKind(const std::vector<std::string>& batch, TListOptions& options)
{
    if (options.Format != lfHashSum || options.CheckKind != lkNone)
        return;
    TParsedLine parsed;
    for (const std::string& line : batch) {
        std::optional<THashKind> kind;
        if (ParseHashSumLine(line, kind, parsed)) {
            options.CheckKind = ListCheckKindOf(*kind);
            return;
        }
    }
}

// The heading says which columns the lines carry, whatever the options said.
void ApplyHeading(const TListHeading& heading, TListOptions& options)
{
    options.HasSize = heading.Size;
    options.HasDimensions = heading.Dimension;
    options.HasCheckFigure = heading.Kind != lkNone;
    options.ColumnsNamed = true;
}

// A bag's folder reads as the hash list of its strongest payload manifest,
// whatever layout was chosen: no other layout is a folder.
TListReadResult ReadBagLines(const std::string& path, TListOptions options, TCheckList& list)
{
    list.Clear();
    const TBagReadResult bag = ReadBag(path);
    if (!bag.Ok())
        return {lrUnreadable, TIoResult::WithMessage(EINVAL, bag.Error), std::nullopt, options, lkCRC32};
    const TListCheckKind kind = ListCheckKindOf(LoadBagCheckList(bag.Bag, list));
    options.Format = lfBag;
    options = WithFixedColumns(options);
    options.HasSize = false;
    options.CheckKind = kind;
    if (list.Empty())
        return {lrNoLines, {}, std::nullopt, options, kind};
    return {lrLoaded, {}, std::nullopt, options, kind};
}

} // namespace

void BuildCheckEntries(const std::vector<std::string>& lines, const TListOptions& options,
                       TCheckList& list)
{
    TParsedLine parsed;
    for (const std::string& line : lines) {
        if (!ParseListLine(line, options, parsed))
            continue;
        auto entry = std::make_unique<TCheckEntry>();
        entry->Size = parsed.Size;
        entry->CheckFigure = parsed.CheckFigure;
        entry->Hash = std::move(parsed.Hash);
        entry->HasImageCRC = parsed.HasImageCRC;
        entry->ImageCRC32 = parsed.ImageCRC32;
        entry->ImageCRCKind = parsed.ImageCRCKind;
        entry->Width = parsed.Width;
        entry->Height = parsed.Height;
        entry->FileIndex = -1;
        entry->Description = std::move(parsed.Description);
        list.Append(std::move(parsed.Name), std::move(entry));
    }
}

TListReadResult ReadVerificationList(const std::string& path, TListOptions options, TCheckList& list)
{
    if (IsBagFolder(path))
        return ReadBagLines(path, options, list);
    options = WithFixedColumns(options);
    list.Clear();
    TLineReader reader(MaxLineLength);
    if (const TIoResult opened = reader.Open(path); !opened.Ok())
        return {lrUnreadable, opened, std::nullopt, options, lkCRC32};

    options.DecodeEntities = false;
    THtmlDocumentStart html;
    bool firstLine = true;
    // A heading stands above the entries: it is looked for until the first
    // batch of lines is parsed.
    bool headingLooked = options.Format == lfSfv || options.Format == lfHashSum;
    TListReadResult result;
    // The batch's strings are reused from batch to batch, so reading a line
    // allocates nothing once they have grown to the file's line lengths.
    std::vector<std::string> batch(BatchLines);
    size_t used = 0;
    size_t batchBytes = 0;
    while (reader.Next(batch[used])) {
        std::string& line = batch[used++];
        if (firstLine) {
            firstLine = false;
            line.erase(0, line.size() - WithoutByteOrderMark(line).size());
        }
        if (!html.Decided() && html.Feed(line))
            options.DecodeEntities = html.IsHtml();
        if (!headingLooked)
            if (const std::optional<TListHeading> heading = ReadListHeading(line, options.Format)) {
                if (heading->Kind != lkNone && options.CheckKind != lkNone && heading->Kind != options.CheckKind) {
                    list.Clear();
                    return {lrKindConflict, {}, heading, options, heading->Kind};
                }
                ApplyHeading(*heading, options);
                result.Heading = heading;
                headingLooked = true;
            }
        batchBytes += line.size();
        if (used == batch.size() || batchBytes >= BatchBytes) {
            headingLooked = true;
            batch.resize(used);
            SettleHashKind(batch, options);
            LoadBatch(batch, options, list);
            batch.resize(BatchLines);
            used = 0;
            batchBytes = 0;
        }
    }
    if (!reader.Result().Ok()) {
        list.Clear();
        return {lrUnreadable, reader.Result(), std::nullopt, options, lkCRC32};
    }
    batch.resize(used);
    SettleHashKind(batch, options);
    LoadBatch(batch, options, list);
    result.Options = options;
    if (options.Format == lfHashSum)
        result.Kind = options.CheckKind;
    else if (result.Heading && result.Heading->Kind != lkNone)
        result.Kind = result.Heading->Kind;
    else if (options.CheckKind != lkNone)
        result.Kind = options.CheckKind;
    if (list.Empty()) {
        result.Outcome = lrNoLines;
        return result;
    }
    list.Sort();
    // The paths of a hash list start from its own folder.
    if (options.Format == lfHashSum) {
        std::error_code ignored;
        list.SetFolder(std::filesystem::absolute(path, ignored).lexically_normal().parent_path().string());
    }
    return result;
}
