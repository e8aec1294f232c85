// Validates a bag whose payload has been read: every payload file against
// every payload manifest (each algorithm the bag carries, not only one), the
// completeness of the payload both ways, the tag files against the tag
// manifests, and the Payload-Oxum of bag-info.txt. The bag is valid only when
// nothing at all differs: a file the manifests name under no other name is
// no renamed photo here, it is a missing one and an unlisted one.
#pragma once

#include "lists/bagpayload.h"
#include "lists/bagreader.h"
#include "model/fileentry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What one payload file came to, with the manifests that disagree with it
// and those that do not name it.
struct TBagFileCheck {
    TFileStatus Status = fsUnchecked;   // fsVerified, fsCheckDiffers, fsUnlisted or fsUnreadable
    std::vector<std::string> DiffersIn;  // manifest file names
    std::vector<std::string> UnlistedIn;
    std::optional<THashKind> FirstDiffering;
};

// A manifest line no payload file answers.
struct TBagMissingLine {
    std::string Manifest;
    std::string Path;
    int Number = 0;
};

// One tag file against one tag manifest's line.
struct TBagTagCheck {
    std::string Manifest;
    std::string Path;
    bool Agrees = false;
    std::string Fault;  // "hash differs", or why it could not be read
};

struct TBagOxumCheck {
    std::optional<std::string> Listed;  // as bag-info.txt gives it
    std::string Found;                  // "octets.streams" of the payload as it is
    bool Agrees = true;                 // true when the bag gives none
};

struct TBagReport {
    std::vector<TBagFileCheck> Files;  // one per payload file, in its order
    std::vector<TBagMissingLine> Missing;
    std::vector<TBagTagCheck> Tags;
    TBagOxumCheck Oxum;

    bool Valid() const;
};

// Judges bag by payload, whose files carry the hashes of every manifest kind
// (or are unreadable). Reads the tag files the tag manifests name, each once
// for all their kinds.
TBagReport ValidateBag(const TBag& bag, const std::vector<TBagPayloadFile>& payload);
