// The payload of a bag: every file below its "data/" folder, hidden ones and
// those of any name included, as its manifests name them (by the path from
// the bag's folder). A symbolic link counts as the file it names, but one that
// leads out of the bag refuses the payload whole, so no file outside the bag
// is ever read as part of it. Links to folders are not followed, as the
// directory search does not follow them.
#pragma once

#include "model/filehashes.h"

#include <cstdint>
#include <string>
#include <vector>

struct TBagPayloadFile {
    std::string Path;       // "data/..." from the bag's folder
    int64_t Size = 0;
    // Filled in by whoever reads the file: its hashes, or that it could not be read.
    TFileHashes Hashes;
    bool Unreadable = false;
};

struct TBagPayload {
    std::vector<TBagPayloadFile> Files;  // sorted by path, byte by byte
    std::string Error;                   // why the payload cannot be listed, naming the path
};

// Lists the payload below folder (a bag's Folder).
TBagPayload ListBagPayload(const std::string& folder);
