#include "workers/sortorder.h"

#include "model/asciicase.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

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

// Sorting compares every entry with many others, so rather than fold the case
// of two names and two paths at every comparison, each entry's folded fields
// are written once into a key in which a plain byte comparison (unsigned, as
// std::string_view compares) gives the comparer's answer: the first field, a
// NUL, then the second. No name or path holds a NUL, so a field that is a
// prefix of another still comes first, as the comparers have it. The keys are
// sorted by the same algorithm with the same answers the comparers would give,
// so the list ends in the very same order, entries that compare equal included.
namespace {

struct TSortKey {
    int64_t Size;
    std::string_view Text;
    size_t Index;
};

// Writes text upper-cased at out; returns the end. A plain loop the compiler
// turns into vector code: the keys are folded whole, once per sort.
char* CopyFolded(const std::string& text, char* out)
{
    for (const char c : text)
        *out++ = AsciiCase::Upper(c);
    return out;
}

std::vector<TSortKey> SortKeys(const TFileList& files, bool nameFirst, std::string& keys)
{
    size_t length = 0;
    for (const auto& entry : files)
        length += entry->Name.size() + 1 + entry->Path.size();
    keys.resize(length);
    std::vector<TSortKey> sortKeys;
    sortKeys.reserve(files.size());
    char* out = keys.data();
    for (size_t i = 0; i < files.size(); ++i) {
        const TFileEntry& entry = *files[i];
        char* const start = out;
        out = CopyFolded(nameFirst ? entry.Name : entry.Path, out);
        *out++ = '\0';
        out = CopyFolded(nameFirst ? entry.Path : entry.Name, out);
        sortKeys.push_back({entry.Size, std::string_view(start, size_t(out - start)), i});
    }
    return sortKeys;
}

} // namespace

void SortFileList(TFileList& files, uint8_t order)
{
    const std::optional<TSortOrder> known = SortOrderFromCode(order);
    if (!known)
        return;
    std::string keys;
    std::vector<TSortKey> sortKeys = SortKeys(files, *known != soFullPath, keys);
    const auto byText = [](const TSortKey& a, const TSortKey& b) { return a.Text < b.Text; };
    switch (*known) {
    case soNameThenPath:
    case soFullPath:
        std::sort(sortKeys.begin(), sortKeys.end(), byText);
        break;
    case soSizeAscending:
        std::sort(sortKeys.begin(), sortKeys.end(), [&](const TSortKey& a, const TSortKey& b) {
            return a.Size != b.Size ? a.Size < b.Size : byText(a, b);
        });
        break;
    case soSizeDescending:
        std::sort(sortKeys.begin(), sortKeys.end(), [&](const TSortKey& a, const TSortKey& b) {
            return a.Size != b.Size ? a.Size > b.Size : byText(a, b);
        });
        break;
    }
    TFileList sorted;
    sorted.reserve(files.size());
    for (const TSortKey& key : sortKeys)
        sorted.push_back(std::move(files[key.Index]));
    files = std::move(sorted);
}
