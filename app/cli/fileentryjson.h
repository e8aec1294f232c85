// One file entry as a JSON line, the form in which the command line prints
// the file list: where the file is, what the verification and the examination
// found, and its place in a duplicate chain. Figures of an entry that has not
// been examined are null; so are those of a file that could not be read, whose
// line says "unreadable": true and gives the reader's message as "header".
#pragma once

#include "jsonwriter.h"

#include "model/checklist.h"
#include "model/fileentry.h"

#include <cstdint>
#include <string>

// listCheckKind names the loaded list's figure kind, for the status text;
// decodeFields adds the members of AddDecodeFields (the files were decoded).
std::string FileEntryLine(const TFileEntry& entry, uint8_t listCheckKind, bool decodeFields = false);
// The same members, still open for a command that adds its own.
TJsonWriter FileEntryJson(const TFileEntry& entry, uint8_t listCheckKind, bool decodeFields = false);

// What the deep check found: "decode" (clean, irregular, damaged, not
// decodable), "decode_message", "intact_rows", "image_rows" and
// "image_crc32"; all null for a file that was not decoded or could not be
// read (header null or unreadable), image_crc32 null where it is not known.
void AddDecodeFields(TJsonWriter& line, const TJFIFHeader* header);

// "listed_as": the name of the line a renamed or metadata-changed file is
// linked to (the name it was listed under); null for every other file.
void AddListedAs(TJsonWriter& line, const TFileEntry& entry, const TCheckList& checks);
