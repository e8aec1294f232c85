// One file entry as a JSON line, the form in which the command line prints
// the file list: where the file is, what the verification and the examination
// found, and its place in a duplicate chain. Figures of an entry that has not
// been examined are null; so are those of a file that could not be read, whose
// line says "unreadable": true and gives the reader's message as "header".
#pragma once

#include "jsonwriter.h"

#include "model/fileentry.h"

#include <cstdint>
#include <string>

// listCheckKind names the loaded list's figure kind, for the status text.
std::string FileEntryLine(const TFileEntry& entry, uint8_t listCheckKind);
// The same members, still open for a command that adds its own.
TJsonWriter FileEntryJson(const TFileEntry& entry, uint8_t listCheckKind);
