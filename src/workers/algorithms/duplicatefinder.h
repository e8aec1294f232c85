// Duplicate detection over the file list, by name or by size.
//
// The plain form walks the list and grows one chain from each entry not yet in
// a chain, comparing every later free entry with the chain's tail: n²/2
// comparisons when nothing repeats. Since equal names (ASCII case folded) and
// equal sizes are transitive, that walk only ever gathers the entries that
// share the mode's key with the head, in list order, and flags each with what
// it shares with the entry before it in the chain (the head with what it
// shares with the second). So one walk in list order with a hash table from
// key to the current tail of that key's chain gives exactly the same chains,
// flags and count, in linear expected time.
//
// Entries without a Header (not examined yet) compare on name and size alone.
#pragma once

#include "model/fileentry.h"

#include <cstdint>
#include <functional>

enum TDuplicateMode : uint8_t {
    dmNone = 0,
    dmByName = 1,
    dmBySize = 2,
};

// What a and b share: dfName, dfSize, and where both have a Header, dfCrc,
// dfDimensions and dfDensity.
int32_t DuplicateFlagsOf(const TFileEntry& a, const TFileEntry& b);

// Clears every entry's chain links and flags.
void ResetDuplicates(TFileList& files);

// Chains the duplicates of mode into the (reset) entries and returns their
// count: entries in chains less the number of chains. dmNone, or a mode
// outside the table, finds nothing. stopRequested is polled every few thousand
// entries; a stop keeps the chains found so far, and the count says so.
int32_t DetectDuplicates(TFileList& files, uint8_t mode,
                         const std::function<bool()>& stopRequested);
