// quillon-cli verify --bag DIR: a BagIt bag validated as a whole, one JSON
// line per payload file, per manifest line without its file and per tag file
// checked, then a summary line. The payload is searched and examined as any
// directory is, with every manifest's hash taken in the same read of a file;
// the files the search leaves out (hidden ones) are read once here.
#pragma once

#include "optiontable.h"

#include "model/filehashes.h"

#include <string>
#include <vector>

struct TBagOptions {
    std::string Folder;     // --bag
    bool Decode = false;    // --decode
    THashKinds Hashes = 0;  // --hash: printed besides the manifests' own
};

// verify's form for a bag: --bag DIR, --decode and --hash, no directories.
TCliForm BagForm(TBagOptions& Options);

// Exit 0 for a complete and valid bag, 1 when anything differs (a payload
// file damaged, unlisted or missing, a tag file that fails its manifest, a
// wrong Payload-Oxum), 2 for a folder that is no bag that can be
// validated (no bagit.txt, a manifest that cannot be read or names a path
// outside the bag, no manifest at all).
int RunBagVerification(const TBagOptions& Options);
