/*
 * Builds the JSON members the command line prints for a file entry: FileEntryJson lays them out by
 * whether the header is missing, unreadable or read, then adds the duplicate-chain links, and the
 * other functions add member groups that several commands share.
 */
#include "fileentryjson.h"

#include "jsonwriter.h"

#include "model/statustext.h"

void AppendFileEntryLine(std::string& out, const TFileEntry& entry, TListCheckKind listCheckKind, bool decodeFields)
{
    FileEntryJson(entry, listCheckKind, decodeFields).AppendLine(out);
}

void AddDecodeFields(TJsonWriter& line, const TJFIFHeader* header)
{
    // A null header and one that was not decoded both give the four members as null, so every line
    // of a decoding command carries the same keys.
    if (header == nullptr || !header->FDecoded) {
        for (const char* key : {"decode", "decode_message", "intact_rows", "image_rows"})
            line.AddNull(key);
        return;
    }
    const TDecodeResult& decode = header->FDecode;
    line.AddString("decode", decode.VerdictName())
        .AddString("decode_message", decode.Message)
        .AddNumber("intact_rows", decode.IntactRows)
        .AddNumber("image_rows", decode.ImageRows);
}

void AddImageCRC(TJsonWriter& line, const TJFIFHeader* header)
{
    if (header != nullptr && !header->FUnreadable && header->FHasImageCRC)
        line.AddNumber("image_crc32", header->FImageCRC32);
    else
        line.AddNull("image_crc32");
}

TJsonWriter FileEntryJson(const TFileEntry& entry, TListCheckKind listCheckKind, bool decodeFields)
{
    TJsonWriter line;
    line.AddName("path", entry.FullPath())
        .AddName("name", entry.Name)
        .AddNumber("size", entry.Size)
        .AddNumber("status", entry.Status)
        .AddString("status_text", FileStatusText(entry.Status, listCheckKind));
    const TJFIFHeader* header = entry.Header.get();
    // The unreadable case is tested first: its header is not null, so the next branch would
    // otherwise print figures for a file of which nothing was read.
    if (header && header->FUnreadable) {
        // Nothing was read: no dimension or figure to print, not even 0.
        line.AddString("header", header->Message()).AddBool("unreadable", true);
        for (const char* key : {"width", "height", "crc32", "checksum", "checksum32k", "image_crc32"})
            line.AddNull(key);
    } else if (header) {
        line.AddString("header", header->StatusText())
            .AddNumber("width", header->FWidth)
            .AddNumber("height", header->FHeight)
            .AddNumber("crc32", header->FCRC32)
            .AddNumber("checksum", header->FChecksum)
            .AddNumber("checksum32k", header->FChecksum32K);
        AddImageCRC(line, header);
    } else {
        // With no header at all (not examined), "header" itself is null too, unlike the unreadable
        // case, which carries the reader's message.
        for (const char* key : {"header", "width", "height", "crc32", "checksum", "checksum32k", "image_crc32"})
            line.AddNull(key);
    }
    if (decodeFields)
        AddDecodeFields(line, header);
    // The duplicate members come last on every branch, after any decode members.
    return line.AddNumber("duplicate_flags", entry.DuplicateFlags)
        .AddNumber("next_duplicate", entry.NextDuplicate)
        .AddNumber("prev_duplicate", entry.PrevDuplicate);
}

void AddListedAs(TJsonWriter& line, const TFileEntry& entry, const TCheckList& checks)
{
    // The name is looked up only when the status is a reconciled one and ListIndex is valid for
    // checks; any other entry gets null, so Name never sees an unchecked index.
    if (IsReconciledStatus(entry.Status) && checks.ValidIndex(entry.ListIndex))
        line.AddName("listed_as", checks.Name(entry.ListIndex));
    else
        line.AddNull("listed_as");
}
