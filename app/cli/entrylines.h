// The line per file that scan and verify print: one for each examined entry,
// in list order, made side by side on every usable processor
// (orderedblocks.h). Entries a stop left unexamined get none.
#pragma once

#include "model/fileentry.h"

#include <functional>
#include <string>

// Appends the line of one examined entry. Called on several threads at once
// for different entries: it may only read.
using TAppendEntryLine = std::function<void(const TFileEntry& Entry, std::string& Out)>;

// Writes the lines of Files to standard output; false when a write failed.
bool PrintExaminedEntryLines(const TFileList& Files, const TAppendEntryLine& AppendLine);
