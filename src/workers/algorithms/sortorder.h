// The five orders of the file list and their comparers. Names and paths
// compare byte by byte with only the ASCII letters folded to upper case
// (AsciiCase::Compare), so "_" (above "Z") sorts after every letter and
// non-ASCII letters compare by byte value whatever their case.
#pragma once

#include "model/fileentry.h"
#include "model/optioncode.h"

#include <cstdint>
#include <vector>

enum TSortOrder : uint8_t {
    soNameThenPath = 1,
    soFullPath = 2,
    soSizeAscending = 3,
    soSizeDescending = 4,
    soStatus = 5,
};

constexpr std::optional<TSortOrder> SortOrderFromCode(int code)
{
    return EnumFromCode(code, soNameThenPath, soStatus);
}

// Each returns <0, 0 or >0 when a comes before, equals or comes after b.
int CompareNameThenPath(const TFileEntry& a, const TFileEntry& b);
// By Path, then Name: a directory's files stay together, so "/A" with all its
// files comes before "/A B" (unlike a comparison of the joined paths).
int ComparePathThenName(const TFileEntry& a, const TFileEntry& b);
// By Size, then by name and path. Sizes are compared in full (64-bit), so
// files of 2 GiB and more take their true place.
int CompareSizeAscending(const TFileEntry& a, const TFileEntry& b);
// Largest first; equal sizes by name and path, still ascending.
int CompareSizeDescending(const TFileEntry& a, const TFileEntry& b);
// Problems first: damaged picture data, then figures that differ from the
// list (check figure, size, dimensions), files that could not be read, files
// that need the user's eye (ambiguous), renamed files and changed metadata,
// unlisted, verified, and last the files not compared. Equal statuses by
// path, then name, so each folder's problems stay together.
int CompareStatus(const TFileEntry& a, const TFileEntry& b);
// The files are in status order as they stand: a verification may have
// changed the statuses since the last sort.
bool InStatusOrder(const TFileList& files);

// The positions of files in order: entry SortedPositions(...)[k] comes k-th.
// Reads each entry's name, path, size and status.
std::vector<size_t> SortedPositions(const TFileList& files, TSortOrder order);
// Puts files in the order of positions, a permutation of their positions.
void PutInOrder(TFileList& files, const std::vector<size_t>& positions);

// Sorts files in place by order, a TSortOrder code; a code outside the table
// leaves them as they are. Not stable: entries that compare equal may end in
// any order.
void SortFileList(TFileList& files, uint8_t order);
