// The text of a verification status as the grid's status column shows it, in
// the model so that every front end (window, command line) spells it alike.
#pragma once

#include "model/fileentry.h"
#include "model/listcheckkind.h"

#include <cstdint>

// "-", "unlisted", "size", "dimension", "unreadable", "damaged", "renamed",
// "metadata changed", "ambiguous", the list's check kind for a differing
// check figure ("CRC", "checksum", "32K checksum", "MD5", "SHA-1", "SHA-256",
// "SHA-512"; empty without a kind), and empty for verified.
const char* FileStatusText(TFileStatus status, TListCheckKind listCheckKind);
