#include "lists/listreader.h"

#include "lists/lineconverters.h"
#include "lists/listline.h"
#include "lists/tokenizer.h"
#include "model/asciicase.h"
#include "platform/linereader.h"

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

} // namespace

bool IsHtmlStart(std::string_view line)
{
    const std::string_view trimmed = TrimControls(line);
    return trimmed.size() >= 5 && AsciiCase::Equal(trimmed.substr(0, 5), "<HTML");
}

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
    list.Clear();
    TLineReader reader(MaxLineLength);
    if (const TIoResult opened = reader.Open(path); !opened.Ok())
        return {lrUnreadable, opened};

    options.DecodeEntities = false;
    bool startSeen = false;  // the first non-blank line has decided on HTML
    // The batch's strings are reused from batch to batch, so reading a line
    // allocates nothing once they have grown to the file's line lengths.
    std::vector<std::string> batch(BatchLines);
    size_t used = 0;
    size_t batchBytes = 0;
    while (reader.Next(batch[used])) {
        const std::string& line = batch[used++];
        if (!startSeen && !TrimControls(line).empty()) {
            startSeen = true;
            options.DecodeEntities = IsHtmlStart(line);
        }
        batchBytes += line.size();
        if (used == batch.size() || batchBytes >= BatchBytes) {
            batch.resize(used);
            LoadBatch(batch, options, list);
            batch.resize(BatchLines);
            used = 0;
            batchBytes = 0;
        }
    }
    if (!reader.Result().Ok()) {
        list.Clear();
        return {lrUnreadable, reader.Result()};
    }
    batch.resize(used);
    LoadBatch(batch, options, list);
    if (list.Empty())
        return {lrNoLines, {}};
    list.Sort();
    return {};
}
