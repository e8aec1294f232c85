// The records the window keeps about the files it checks: one TFileEntry per
// file found, with its verification status, its duplicate chain and, once
// examined, its examination result. Links to other records are list indices;
// they go stale when a list is reordered or shortened, so every reader checks
// an index against the list's current count before using it.
#pragma once

#include "model/jfifheader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Verification status of a file.
enum TFileStatus : uint8_t {
    fsUnchecked = 0,
    fsUnlisted = 1,
    fsSizeDiffers = 2,
    fsDimensionDiffers = 3,
    fsCheckDiffers = 4,
    fsVerified = 5,
    // The file could not be read, so nothing is known of its bytes: it is never
    // bad, never acted on and never written into a list.
    fsUnreadable = 6,
    // The deep check found picture data lost; shown where the file has no
    // worse status (a figure that differs from the list), list or none.
    fsDamaged = 7,
    // Unlisted by name, but its content is that of a line no file matched:
    // the photo was renamed or moved. It is linked to that line.
    fsRenamed = 8,
    // Its whole-file figure differs from its line but the CRC of its picture
    // data equals the line's: only the metadata changed, the pixels are intact.
    fsMetadataChanged = 9,
    // Several files could be the photo of one line and nothing tells them
    // apart: each needs the user's eye, and none is acted on as bad.
    fsAmbiguous = 10,
    fsStatusCount
};

// What an entry shares with the entry before it in its duplicate chain.
enum TDuplicateFlag : int32_t {
    dfName = 0x01,
    dfSize = 0x02,
    dfCrc = 0x04,
    dfDimensions = 0x08,
    dfDensity = 0x10,
};

// The largest signed 32-bit value: the row of an entry the grid does not show.
inline constexpr int32_t RowNotShown = 2147483647;

// The file differs from its verification-list line.
inline bool IsListMismatch(TFileStatus status)
{
    return status == fsSizeDiffers || status == fsDimensionDiffers || status == fsCheckDiffers;
}
// Drawn, counted and acted on as bad: a mismatch, or damaged picture data.
inline bool IsBadStatus(TFileStatus status)
{
    return IsListMismatch(status) || status == fsDamaged;
}
inline bool IsGoodStatus(TFileStatus status) { return status == fsVerified; }
// Neither bad nor verified: the file is the photo its line lists, under
// another name or with other metadata, and is linked to that line.
inline bool IsReconciledStatus(TFileStatus status)
{
    return status == fsRenamed || status == fsMetadataChanged;
}

struct TFileEntry {
    std::string Path;         // directory as searched, no trailing separator; file system bytes
    std::string Name;         // file name as enumerated; file system bytes
    std::string Description;  // empty means none
    int64_t Size = 0;         // full length in bytes (kept 64-bit so large files stay right)
    int32_t Time = 0;         // packed DOS date-time of the local last-write time
    int32_t Attr = 0;         // read-only 1, hidden 2, system 4, volume 8, directory 16, archive 32
    TFileStatus Status = fsUnchecked;
    int32_t ListIndex = -1;
    int32_t Row = -1;
    int32_t NextDuplicate = -1;
    int32_t PrevDuplicate = -1;
    int32_t DuplicateFlags = 0;
    // Where the search found the file (st_dev, st_ino), 0 when unknown: a
    // spinning disk is read in inode order, near enough to the order on disk.
    uint64_t Device = 0;
    uint64_t Inode = 0;
    // Its modification and status-change times then, in ns since the epoch:
    // with the above and Size, the file as listed (Listed), which a small
    // file's examination can take for its own identity.
    int64_t ModifiedNs = 0;
    int64_t ChangedNs = 0;
    std::unique_ptr<const TJFIFHeader> Header;  // none until examined

    // Path, the separator and Name.
    std::string FullPath() const;
    // The file as the search found it; not Known when no search listed it.
    TFileIdentity Listed() const
    {
        return Inode != 0 ? TFileIdentity{Device, Inode, Size, ModifiedNs, ChangedNs} : TFileIdentity{};
    }
    // Examined, and the file could not be read.
    bool Unreadable() const { return Header && Header->FUnreadable; }
    // Decoded, and picture data was lost.
    bool Damaged() const { return Header && Header->Damaged(); }
    // The status before any verification: fsUnreadable for a file that could
    // not be read and fsDamaged for a damaged one, so that they show whether a
    // list is loaded or not, else fsUnchecked.
    TFileStatus UnverifiedStatus() const
    {
        return Unreadable() ? fsUnreadable : Damaged() ? fsDamaged : fsUnchecked;
    }
    // Status as verification found it, made fsDamaged for a damaged file
    // unless it already reads worse.
    TFileStatus WithDamage(TFileStatus status) const
    {
        return Damaged() && !IsListMismatch(status) && status != fsUnreadable ? fsDamaged : status;
    }
};

// The files found, in search order until a sort reorders them. The list owns
// its entries; they are held by pointer so that a sort moves pointers only and
// a reference to an entry survives a reorder.
using TFileList = std::vector<std::unique_ptr<TFileEntry>>;
