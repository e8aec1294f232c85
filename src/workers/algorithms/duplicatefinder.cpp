#include "workers/algorithms/duplicatefinder.h"

#include "model/asciicase.h"

#include <string_view>
#include <vector>

namespace {

// FNV-1a over the upper-cased bytes: equal names under AsciiCase::Equal hash alike.
uint64_t FoldedHash(std::string_view text)
{
    uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= uint8_t(AsciiCase::Upper(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

// Spreads the bits of a size so that nearby sizes land in distant slots.
uint64_t MixedHash(uint64_t value)
{
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdull;
    value ^= value >> 33;
    return value;
}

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

// One walk in list order over an open-addressing table from key to the tail
// of that key's chain. The table holds entry indices only (no per-key
// allocation); slots are compared by hash first, then by the mode's equality.
template <typename THash, typename TEqual>
int32_t ChainByKey(TFileList& files, THash hashOf, TEqual equal,
                   const std::function<bool()>& stopRequested)
{
    size_t capacity = 16;
    while (capacity < 2 * files.size())
        capacity *= 2;
    struct TSlot {
        uint64_t Hash;
        int32_t Tail = -1;
    };
    std::vector<TSlot> slots(capacity);
    const size_t mask = capacity - 1;
    int32_t count = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        if (i % StopPollInterval == 0 && stopRequested && stopRequested())
            break;
        const TFileEntry& entry = *files[i];
        const uint64_t hash = hashOf(entry);
        size_t at = size_t(hash) & mask;
        while (slots[at].Tail >= 0
               && !(slots[at].Hash == hash && equal(*files[size_t(slots[at].Tail)], entry)))
            at = (at + 1) & mask;
        TSlot& slot = slots[at];
        if (slot.Tail >= 0) {
            JoinChain(files, slot.Tail, int32_t(i), DuplicateFlagsOf(*files[size_t(slot.Tail)], entry));
            ++count;
        }
        slot.Hash = hash;
        slot.Tail = int32_t(i);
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
    if (a.Header && b.Header && !a.Header->FUnreadable && !b.Header->FUnreadable) {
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
        return ChainByKey(
            files, [](const TFileEntry& e) { return FoldedHash(e.Name); },
            [](const TFileEntry& a, const TFileEntry& b) { return AsciiCase::Equal(a.Name, b.Name); },
            stopRequested);
    case dmBySize:
        return ChainByKey(
            files, [](const TFileEntry& e) { return MixedHash(uint64_t(e.Size)); },
            [](const TFileEntry& a, const TFileEntry& b) { return a.Size == b.Size; }, stopRequested);
    default:
        return 0;
    }
}
