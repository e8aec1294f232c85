#include "workers/sortorder.h"

#include "model/asciicase.h"

#include <algorithm>

namespace {

int CompareSizes(int64_t a, int64_t b)
{
    return (a > b) - (a < b);
}

} // namespace

int CompareNameThenPath(const TFileEntry& a, const TFileEntry& b)
{
    const int byName = AsciiCase::Compare(a.Name, b.Name);
    return byName != 0 ? byName : AsciiCase::Compare(a.Path, b.Path);
}

int ComparePathThenName(const TFileEntry& a, const TFileEntry& b)
{
    const int byPath = AsciiCase::Compare(a.Path, b.Path);
    return byPath != 0 ? byPath : AsciiCase::Compare(a.Name, b.Name);
}

int CompareSizeAscending(const TFileEntry& a, const TFileEntry& b)
{
    const int bySize = CompareSizes(a.Size, b.Size);
    return bySize != 0 ? bySize : CompareNameThenPath(a, b);
}

int CompareSizeDescending(const TFileEntry& a, const TFileEntry& b)
{
    const int bySize = CompareSizes(b.Size, a.Size);
    return bySize != 0 ? bySize : CompareNameThenPath(a, b);
}

void SortFileList(TFileList& files, uint8_t order)
{
    using TComparer = int (*)(const TFileEntry&, const TFileEntry&);
    const std::optional<TSortOrder> known = SortOrderFromCode(order);
    if (!known)
        return;
    TComparer compare = CompareNameThenPath;
    switch (*known) {
    case soNameThenPath: compare = CompareNameThenPath; break;
    case soFullPath: compare = ComparePathThenName; break;
    case soSizeAscending: compare = CompareSizeAscending; break;
    case soSizeDescending: compare = CompareSizeDescending; break;
    }
    std::sort(files.begin(), files.end(), [compare](const auto& a, const auto& b) {
        return compare(*a, *b) < 0;
    });
}
