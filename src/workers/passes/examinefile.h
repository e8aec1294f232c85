// What the examination of one listed file finds, apart from the entry it is
// about: an examiner that may not write the entry yet (the list is still
// being searched or sorted) keeps the result aside, and the thread that owns
// the entry hands it over later; an examiner that owns its entry hands it
// over at once.
#pragma once

#include "model/fileentry.h"

#include <cstdint>
#include <memory>

class TReadBuffer;
class TStreamHashes;

struct TExaminedFile {
    std::unique_ptr<const TJFIFHeader> Header;
};

// Examines the file of Entry, reading only what the search set (its path,
// name and listed identity). The whole path is examined however long it is:
// a path cut short names another file, or none. With TrustListing, a small
// file the search listed is read in one call (TFileMapping).
TExaminedFile ExamineFile(const TFileEntry& Entry, TReadBuffer& Buffer, TStreamHashes& Hashes, bool DecodeImages,
                          bool TrustListing);

// Hands Examined over to Entry: its header, its size from the one file read,
// and the status the examination alone decides.
void TakeExamination(TFileEntry& Entry, TExaminedFile&& Examined);
