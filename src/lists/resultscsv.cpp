/*
 * Builds the results CSV one row at a time. WriteRows makes the heading row, one row per file and
 * one per unclaimed line, and hands each encoded row to a sink that either appends to a string or
 * writes to an atomic file. Rows are fixed arrays indexed by TColumn, names pass through
 * SpreadsheetText, and every cell through CsvField.
 */
#include "lists/resultscsv.h"

#include "lists/listoptions.h"
#include "lists/localeformat.h"
#include "model/statustext.h"
#include "model/utf8text.h"
#include "platform/atomicfile.h"

#include <array>
#include <iterator>

namespace {

constexpr size_t ColumnCount = std::size(ResultsCsvHeadings);
// A cell is found by its position, so these ten names must keep the order of ResultsCsvHeadings.
enum TColumn : uint8_t { ccPath, ccName, ccSize, ccWidth, ccHeight, ccCRC32, ccChecksum, ccChecksum32K, ccStatus, ccVerdict };
using TRow = std::array<std::string, ColumnCount>;

void AddRow(std::string& out, const TRow& row)
{
    for (size_t column = 0; column < row.size(); ++column) {
        if (column > 0)
            out += ',';
        // Empty cells stay empty, since CsvField finds nothing to quote in them.
        out += CsvField(row[column]);
    }
    out += "\r\n";
}

TRow FileRow(const TFileEntry& file, TListCheckKind listCheckKind)
{
    TRow row;
    row[ccPath] = SpreadsheetText(file.Path);
    row[ccName] = SpreadsheetText(file.Name);
    row[ccSize] = std::to_string(file.Size);
    // A file without a header, or with an unreadable one, leaves width, height and figures empty
    // rather than 0. The verdict is filled only once the file was decoded.
    if (file.Header && !file.Header->FUnreadable) {
        const TJFIFHeader& header = *file.Header;
        row[ccWidth] = std::to_string(header.FWidth);
        row[ccHeight] = std::to_string(header.FHeight);
        row[ccCRC32] = FormatCheckFigure(header.FCRC32);
        row[ccChecksum] = FormatCheckFigure(header.FChecksum);
        row[ccChecksum32K] = FormatCheckFigure(header.FChecksum32K);
        if (header.FDecoded)
            row[ccVerdict] = header.FDecode.VerdictName();
    }
    row[ccStatus] = FileStatusText(file.Status, listCheckKind);
    return row;
}

// The path stays empty, because a missing line has no folder of its own.
TRow MissingRow(std::string_view name, const TCheckEntry& line, TListCheckKind listCheckKind)
{
    TRow row;
    row[ccName] = SpreadsheetText(name);
    // A list without sizes, or a line of "0 x 0", leaves those cells empty.
    if (line.Size != SizeNotListed)
        row[ccSize] = std::to_string(line.Size);
    if (line.Width > 0 && line.Height > 0) {
        row[ccWidth] = std::to_string(line.Width);
        row[ccHeight] = std::to_string(line.Height);
    }
    // The line holds a single figure, so only the column of the list's kind gets it. For any other
    // kind no figure is written.
    switch (listCheckKind) {
    case lkCRC32: row[ccCRC32] = FormatCheckFigure(line.CheckFigure); break;
    case lkChecksum: row[ccChecksum] = FormatCheckFigure(line.CheckFigure); break;
    case lkChecksum32K: row[ccChecksum32K] = FormatCheckFigure(line.CheckFigure); break;
    default: break;
    }
    row[ccStatus] = "missing";
    return row;
}

// Hands sink the heading row, then each file's row and each missing line's
// row, one at a time, so a million files cost one row of memory.
template <typename TSink>
void WriteRows(const TFileList& files, const TCheckList& checks, TListCheckKind listCheckKind, TSink&& sink)
{
    TRow row;
    for (size_t column = 0; column < ColumnCount; ++column)
        row[column] = ResultsCsvHeadings[column];
    std::string text;
    const auto send = [&text, &sink](const TRow& fields) {
        text.clear();
        AddRow(text, fields);
        sink(text);
    };
    send(row);
    for (const auto& file : files)
        send(FileRow(*file, listCheckKind));
    for (const auto& line : checks)
        if (line.Entry->FileIndex == -1)
            send(MissingRow(line.Name, *line.Entry, listCheckKind));
}

} // namespace

std::string CsvField(std::string_view text)
{
    const std::string cell = Utf8Text::Repaired(text);
    // For example, say "hi", ok becomes "say ""hi"", ok" once quoted.
    if (cell.find_first_of(",\"\r\n") == std::string::npos)
        return cell;
    std::string field = "\"";
    for (const char c : cell) {
        if (c == '"')
            field += '"';
        field += c;
    }
    field += '"';
    return field;
}

std::string SpreadsheetText(std::string_view text)
{
    // A spreadsheet takes a cell that begins so for a formula (=HYPERLINK(...)
    // in a file name would run); the apostrophe makes it text and is not shown.
    std::string cell;
    cell.reserve(text.size() + 1);
    // For example, "-1.jpg" becomes "'-1.jpg", while empty text stays empty.
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        cell += '\'';
    cell += text;
    return cell;
}

std::string ResultsCsv(const TFileList& files, const TCheckList& checks, TListCheckKind listCheckKind)
{
    std::string out;
    WriteRows(files, checks, listCheckKind, [&out](const std::string& row) { out += row; });
    return out;
}

TIoResult WriteResultsCsv(const std::string& target, const TFileList& files, const TCheckList& checks,
                          TListCheckKind listCheckKind)
{
    TAtomicFile file(target);
    // An open failure is returned before any row is built.
    if (const TIoResult opened = file.Open(); !opened.Ok())
        return opened;
    // A failed write makes Commit fail with it, so the rows need no checks.
    WriteRows(files, checks, listCheckKind, [&file](const std::string& row) { (void)file.Write(row); });
    return file.Commit();
}
