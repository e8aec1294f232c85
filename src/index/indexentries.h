// The index's records as file entries, examined already: what the list
// writers need to write a list of the collection without reading a byte of
// it. Each entry holds the figures the index keeps for its file (for a
// rotten or damaged file, the good ones it last had), so a list made from
// the index says what the collection should be.
#pragma once

#include "index/indexdatabase.h"

#include "model/fileentry.h"

#include <cstdint>
#include <string>

struct TIndexEntries {
    TFileList Files;
    int64_t NotGood = 0;  // rot, damaged, missing or unreadable when last checked
};

// Every record of Index below Below (an index path, "" for all), as an entry
// whose path starts from Top, the folder the index's paths start from.
TIndexEntries EntriesFromIndex(TIndexDatabase& Index, const std::string& Top, const std::string& Below);
