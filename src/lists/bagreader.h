// Reads a BagIt bag (a folder holding "bagit.txt", its payload below "data/"
// and manifests beside it) into what its validation and the verification
// list need: the declaration, every payload and tag manifest whole, and the
// Payload-Oxum of "bag-info.txt". Nothing of the payload is read here.
//
// The bag is refused whole, before any payload file is opened, when a
// manifest cannot be read, names an algorithm not known here, holds a line
// that is no manifest line, or names a path outside the bag: by its letters
// ("../", "/") or through a symbolic link that leads out of the folder.
#pragma once

#include "lists/bagmanifest.h"
#include "model/checklist.h"

#include <optional>
#include <string>
#include <vector>

struct TBag {
    std::string Folder;                       // absolute, without a trailing "/"
    std::string Version;                      // "BagIt-Version" of bagit.txt ("1.0")
    std::vector<TBagManifest> Manifests;      // of the payload, in hash kind order; never empty
    std::vector<TBagManifest> TagManifests;   // in hash kind order; may be empty
    std::optional<std::string> PayloadOxum;   // as bag-info.txt gives it, if it does
};

struct TBagReadResult {
    TBag Bag;
    std::string Error;  // why folder is no bag that can be validated, naming the file and line

    bool Ok() const { return Error.empty(); }
};

// Whether path is a folder holding a "bagit.txt".
bool IsBagFolder(const std::string& path);

// Reads the bag in folder; Error says why it cannot be validated.
TBagReadResult ReadBag(const std::string& folder);

// Replaces the lines of list by those of the bag's strongest payload manifest,
// named by their paths from the bag's folder (its Folder()) as a hash list's
// lines are, and returns that manifest's kind.
THashKind LoadBagCheckList(const TBag& bag, TCheckList& list);
