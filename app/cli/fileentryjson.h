// One file entry as a JSON line, the form in which the command line prints
// the file list: where the file is, what the verification and the examination
// found, and its place in a duplicate chain. Figures of an entry that has not
// been examined are null; so are those of a file that could not be read, whose
// line says "unreadable": true and gives the reader's message as "header".
#pragma once

#include "jsonwriter.h"

#include "model/checklist.h"
#include "model/fileentry.h"
#include "model/listcheckkind.h"

#include <cstdint>
#include <string>

// Appends the line to out. listCheckKind names the loaded list's figure kind,
// for the status text; decodeFields adds the members of AddDecodeFields (the
// files were decoded).
void AppendFileEntryLine(std::string& out, const TFileEntry& entry, TListCheckKind listCheckKind,
                         bool decodeFields = false);
// The same members, still open for a command that adds its own.
TJsonWriter FileEntryJson(const TFileEntry& entry, TListCheckKind listCheckKind, bool decodeFields = false);

// What the deep check found: "decode" (clean, irregular, damaged, not
// decodable), "decode_message", "intact_rows" and "image_rows"; all null for
// a file that was not decoded or could not be read (header null or
// unreadable).
void AddDecodeFields(TJsonWriter& line, const TJFIFHeader* header);
// The help of --decode for the commands whose lines gain those members.
inline constexpr const char* DecodeFieldsHelp =
    "also decode each file's image data and add to its line: decode (clean,\n"
    "irregular, damaged or not decodable), decode_message, intact_rows and\n"
    "image_rows";
// "image_crc32", the CRC-32 of the image data alone, which every examination
// takes; null where it is not known (no JPEG file, no scan, not examined or
// not readable).
void AddImageCRC(TJsonWriter& line, const TJFIFHeader* header);

// "listed_as": the name of the line a renamed or metadata-changed file is
// linked to (the name it was listed under); null for every other file.
void AddListedAs(TJsonWriter& line, const TFileEntry& entry, const TCheckList& checks);
