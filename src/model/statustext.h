// The text of a verification status as the grid's status column shows it, in
// the model so that every front end (window, command line) spells it alike.
#pragma once

#include <cstdint>

// "-", "unlisted", "size", "dimension", "unreadable", "damaged", "renamed",
// "metadata changed", "ambiguous", the list's check kind for a differing
// check figure ("CRC", "checksum", "32K checksum"; empty without a kind), and
// empty for verified and unknown codes.
const char* FileStatusText(uint8_t status, uint8_t listCheckKind);
