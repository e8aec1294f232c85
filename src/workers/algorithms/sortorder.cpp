#include "workers/algorithms/sortorder.h"

#include "model/asciicase.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

int CompareSizes(int64_t a, int64_t b)
{
    return (a > b) - (a < b);
}

// The status order (CompareStatus): problems first, the worst first. Every
// status stands here once; the rank of each is derived from its place.
constexpr TFileStatus ProblemsFirst[] = {
    fsDamaged,  fsCheckDiffers, fsSizeDiffers, fsDimensionDiffers, fsUnreadable, fsAmbiguous,
    fsRenamed,  fsMetadataChanged, fsUnlisted, fsVerified, fsUnchecked,
};
static_assert(std::size(ProblemsFirst) == fsStatusCount, "every status has its place in the status order");

constexpr auto StatusRanks = [] {
    std::array<uint8_t, fsStatusCount> ranks{};
    for (size_t place = 0; place < std::size(ProblemsFirst); ++place)
        ranks[ProblemsFirst[place]] = uint8_t(place);
    return ranks;
}();

// A status outside the order comes after all the others.
uint8_t StatusRank(uint8_t status)
{
    return status < fsStatusCount ? StatusRanks[status] : uint8_t(fsStatusCount);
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

int CompareStatus(const TFileEntry& a, const TFileEntry& b)
{
    const int byStatus = int(StatusRank(a.Status)) - int(StatusRank(b.Status));
    return byStatus != 0 ? byStatus : ComparePathThenName(a, b);
}

bool InStatusOrder(const TFileList& files)
{
    return std::is_sorted(files.begin(), files.end(),
                          [](const auto& a, const auto& b) { return CompareStatus(*a, *b) < 0; });
}

// Sorting compares every entry with many others, so rather than fold the case
// of two names and two paths at every comparison, each entry gets a key once:
// its name folded, and the rank of its folded path among the distinct folded
// paths of the list. Names hold no NUL, so a plain byte comparison of folded
// names (unsigned, as std::string_view compares) gives AsciiCase::Compare's
// answer, and comparing ranks gives the answer for the paths. The keys are
// sorted by the same algorithm with the same answers the comparers would
// give, so the list ends in the very same order, entries that compare equal
// included. A list has far fewer paths than files, and the files of one
// directory lie together, so a path is folded and looked up only where it
// changes.
namespace {

struct TSortKey {
    int64_t Size;
    uint8_t StatusRank;
    uint32_t PathRank;
    std::string_view Name;
    size_t Index;
};

std::string Folded(const std::string& text)
{
    std::string folded(text);
    for (char& c : folded)
        c = AsciiCase::Upper(c);
    return folded;
}

// The rank of each entry's folded path, in the order of files.
std::vector<uint32_t> PathRanks(const TFileList& files)
{
    std::unordered_map<std::string, uint32_t> ids;  // folded path -> id in order of appearance
    std::vector<uint32_t> idOf(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        if (i > 0 && files[i]->Path == files[i - 1]->Path) {
            idOf[i] = idOf[i - 1];
            continue;
        }
        idOf[i] = ids.try_emplace(Folded(files[i]->Path), uint32_t(ids.size())).first->second;
    }
    std::vector<const std::string*> paths(ids.size());
    for (const auto& [path, id] : ids)
        paths[id] = &path;
    std::vector<uint32_t> byRank(paths.size());
    std::iota(byRank.begin(), byRank.end(), uint32_t(0));
    std::sort(byRank.begin(), byRank.end(), [&](uint32_t a, uint32_t b) { return *paths[a] < *paths[b]; });
    std::vector<uint32_t> rankOfId(paths.size());
    for (uint32_t rank = 0; rank < byRank.size(); ++rank)
        rankOfId[byRank[rank]] = rank;
    for (uint32_t& id : idOf)
        id = rankOfId[id];
    return idOf;
}

// The keys of files; names are folded into names, which must outlive them.
std::vector<TSortKey> SortKeys(const TFileList& files, std::string& names)
{
    size_t length = 0;
    for (const auto& entry : files)
        length += entry->Name.size();
    names.resize(length);
    const std::vector<uint32_t> ranks = PathRanks(files);
    std::vector<TSortKey> keys;
    keys.reserve(files.size());
    char* out = names.data();
    for (size_t i = 0; i < files.size(); ++i) {
        const TFileEntry& entry = *files[i];
        char* const start = out;
        for (const char c : entry.Name)
            *out++ = AsciiCase::Upper(c);
        keys.push_back({entry.Size, StatusRank(entry.Status), ranks[i], std::string_view(start, entry.Name.size()), i});
    }
    return keys;
}

} // namespace

std::vector<size_t> SortedPositions(const TFileList& files, TSortOrder order)
{
    std::string names;
    std::vector<TSortKey> keys = SortKeys(files, names);
    const auto byNameThenPath = [](const TSortKey& a, const TSortKey& b) {
        return a.Name != b.Name ? a.Name < b.Name : a.PathRank < b.PathRank;
    };
    const auto byPathThenName = [](const TSortKey& a, const TSortKey& b) {
        return a.PathRank != b.PathRank ? a.PathRank < b.PathRank : a.Name < b.Name;
    };
    switch (order) {
    case soNameThenPath:
        std::sort(keys.begin(), keys.end(), byNameThenPath);
        break;
    case soFullPath:
        std::sort(keys.begin(), keys.end(), byPathThenName);
        break;
    case soSizeAscending:
        std::sort(keys.begin(), keys.end(), [&](const TSortKey& a, const TSortKey& b) {
            return a.Size != b.Size ? a.Size < b.Size : byNameThenPath(a, b);
        });
        break;
    case soSizeDescending:
        std::sort(keys.begin(), keys.end(), [&](const TSortKey& a, const TSortKey& b) {
            return a.Size != b.Size ? a.Size > b.Size : byNameThenPath(a, b);
        });
        break;
    case soStatus:
        std::sort(keys.begin(), keys.end(), [&](const TSortKey& a, const TSortKey& b) {
            return a.StatusRank != b.StatusRank ? a.StatusRank < b.StatusRank : byPathThenName(a, b);
        });
        break;
    }
    std::vector<size_t> positions;
    positions.reserve(keys.size());
    for (const TSortKey& key : keys)
        positions.push_back(key.Index);
    return positions;
}

void PutInOrder(TFileList& files, const std::vector<size_t>& positions)
{
    TFileList sorted;
    sorted.reserve(files.size());
    for (const size_t position : positions)
        sorted.push_back(std::move(files[position]));
    files = std::move(sorted);
}

void SortFileList(TFileList& files, uint8_t order)
{
    const std::optional<TSortOrder> known = SortOrderFromCode(order);
    if (known)
        PutInOrder(files, SortedPositions(files, *known));
}
