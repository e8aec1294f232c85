/*
 * Links entries that share a key, the case-folded name or the size, into chains held as indices in
 * NextDuplicate and PrevDuplicate, with DuplicateFlags telling which properties an entry shares
 * with the one before it. DetectDuplicates picks the key by mode, and ChainByKey walks the list
 * once, keeps each key's current tail and appends every later match through JoinChain. JoinChain
 * reads flags of 0 as a head not yet joined, which holds when the entries start as ResetDuplicates
 * leaves them.
 */
#include "workers/duplicatefinder.h"

#include "model/asciicase.h"

#include <string_view>
#include <unordered_map>

namespace {

// FNV-1a over the upper-cased bytes: the hash agrees with AsciiCase::Equal.
struct TFoldedHash {
    size_t operator()(std::string_view text) const
    {
        uint64_t hash = 14695981039346656037ull;
        for (const char c : text) {
            // Folding before mixing makes "a.jpg" and "A.JPG" hash alike, which TFoldedEqual
            // requires since it calls them equal.
            hash ^= uint8_t(AsciiCase::Upper(c));
            hash *= 1099511628211ull;
        }
        return size_t(hash);
    }
};

struct TFoldedEqual {
    bool operator()(std::string_view a, std::string_view b) const { return AsciiCase::Equal(a, b); }
};

// The stop is polled at i = 0, 4096, 8192 and so on, not on every entry.
constexpr size_t StopPollInterval = 4096;

// Appends entry index to the chain whose tail is at tailIndex.
void JoinChain(TFileList& files, int32_t tailIndex, int32_t index, int32_t flags)
{
    TFileEntry& tail = *files[size_t(tailIndex)];
    TFileEntry& entry = *files[size_t(index)];
    entry.DuplicateFlags = flags;
    tail.NextDuplicate = index;
    if (tail.DuplicateFlags == 0)
        tail.DuplicateFlags = flags;  // only a head can still have none
    entry.PrevDuplicate = tailIndex;
}

// One walk in list order; tails maps each key seen to its chain's tail index.
template <typename TTails, typename TKeyOf>
int32_t ChainByKey(TFileList& files, TKeyOf keyOf, const std::function<bool()>& stopRequested)
{
    TTails tails;
    tails.reserve(files.size());
    int32_t count = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        if (i % StopPollInterval == 0 && stopRequested && stopRequested())
            break;
        // A new key stores i as its tail, making entry i a chain head; a known key leaves the map
        // as it is and yields its tail.
        const auto [tail, isNew] = tails.try_emplace(keyOf(*files[i]), int32_t(i));
        if (isNew)
            continue;
        // The flags compare the new entry with the current tail, not with the head.
        const int32_t flags = DuplicateFlagsOf(*files[size_t(tail->second)], *files[i]);
        JoinChain(files, tail->second, int32_t(i), flags);
        tail->second = int32_t(i);
        // Only joined entries are counted: three files of one size give 2.
        ++count;
    }
    return count;
}

} // namespace

int32_t DuplicateFlagsOf(const TFileEntry& a, const TFileEntry& b)
{
    int32_t flags = 0;
    if (AsciiCase::Equal(a.Name, b.Name))
        flags |= dfName;
    if (a.Size == b.Size)
        flags |= dfSize;
    if (a.Header && b.Header) {
        const TJFIFHeader& x = *a.Header;
        const TJFIFHeader& y = *b.Header;
        if (x.FCRC32 == y.FCRC32)
            flags |= dfCrc;
        if (x.FWidth == y.FWidth && x.FHeight == y.FHeight)
            flags |= dfDimensions;
        if (x.FXDensity == y.FXDensity && x.FYDensity == y.FYDensity
            && x.FDensityUnits == y.FDensityUnits)
            flags |= dfDensity;
    }
    return flags;
}

void ResetDuplicates(TFileList& files)
{
    for (auto& entry : files) {
        entry->NextDuplicate = -1;
        entry->PrevDuplicate = -1;
        entry->DuplicateFlags = 0;
    }
}

int32_t DetectDuplicates(TFileList& files, uint8_t mode, const std::function<bool()>& stopRequested)
{
    switch (mode) {
    case dmByName:
        return ChainByKey<std::unordered_map<std::string_view, int32_t, TFoldedHash, TFoldedEqual>>(
            files, [](const TFileEntry& e) { return std::string_view(e.Name); }, stopRequested);
    case dmBySize:
        return ChainByKey<std::unordered_map<int64_t, int32_t>>(files, [](const TFileEntry& e) { return e.Size; }, stopRequested);
    default:
        // Any other mode links nothing and returns 0.
        return 0;
    }
}
