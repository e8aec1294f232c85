// TIndexRecord: what the integrity index remembers of one file, one row of its
// files table. The figures are those of the last content known good: a file
// found rotten or damaged keeps them (its State says so) until a later check
// finds that content again, or an edit that decodes clean replaces it.
#pragma once

#include "model/fileidentity.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// What the index holds a file to be now; the names are the text the table stores.
enum TIndexState : uint8_t {
    isGood = 0,        // its content is the one recorded
    isRot = 1,         // content changed under unchanged size and modification time
    isDamaged = 2,     // its content no longer decodes clean
    isMissing = 3,     // no longer found where it was
    isUnreadable = 4,  // found, but its bytes could not be read
    isStateCount
};
inline constexpr const char* IndexStateNames[isStateCount] = {"good", "rot", "damaged", "missing", "unreadable"};

// The 32-bit figures of a content.
struct TShortFigures {
    uint32_t CRC32 = 0;
    uint32_t Checksum = 0;
    uint32_t Checksum32K = 0;
    std::optional<uint32_t> ImageCRC32;  // none for a file without image data

    // The same bytes as before at one path, told without the hash: no burst
    // of damage up to 32 bits long keeps a CRC-32, other damage keeps it by a
    // chance of one in 2^32, and keeps both word sums as well by a far smaller
    // one. The strong hash is for telling the contents of different files
    // apart, where a hundred million files would hold many pairs of equal
    // CRC-32s.
    bool SameFiguresAtOnePath(const TShortFigures& other) const
    {
        return CRC32 == other.CRC32 && Checksum == other.Checksum && Checksum32K == other.Checksum32K &&
               ImageCRC32 == other.ImageCRC32;
    }
};

// The figures one read of a file gives.
struct TContentFigures : TShortFigures {
    std::string SHA256;                  // lower-case hexadecimal
    int32_t HeaderStatus = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    std::optional<uint8_t> Decode;       // the decode verdict, when decoded

    // Same bytes: the strong hash decides, the 32-bit figures only being a
    // faster first look.
    bool SameContent(const TContentFigures& other) const
    {
        return CRC32 == other.CRC32 && SHA256 == other.SHA256;
    }
};

// What every check needs of every record: enough to tell, from a stat,
// whether the file must be read, and which unchanged files are due.
struct TRecordHead {
    std::string Path;    // bytes, from the index's top folder
    TFileIdentity Stat;  // the file as a stat showed it when its figures were taken
    TIndexState State = isGood;
    int64_t LastReadNs = 0;
    int64_t ReadRun = 0;  // the check that last read it
};

// What confirms an unchanged file re-read without its hash, and reports it,
// with no further look at the index: the record's 32-bit figures and SHA-256.
struct TRecordedContent {
    TShortFigures Figures;
    // Its hexadecimal digits, in place: a string of its own per record would
    // cost an allocation each. All zero when the record holds no such digest.
    std::array<char, 64> SHA256{};
};

// The whole record, which a check fetches for the files it reads and finds
// changed, or misses.
struct TIndexRecord : TRecordHead {
    TContentFigures Figures;
    int64_t FirstRecordedNs = 0;
    int64_t LastGoodNs = 0;
    std::string LastChange;  // the change the last check that saw one named
    int64_t LastChangeNs = 0;
};
