#include "workers/algorithms/reconcile.h"

#include "lists/linehash.h"
#include "lists/listoptions.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace {

// What a line gives of a photo's content: its size (SizeNotListed for a line
// without one, and for keys of the picture data alone) and a CRC or figure.
struct TContentKey {
    int64_t Size = SizeNotListed;
    uint32_t Figure = 0;

    bool operator==(const TContentKey&) const = default;
};

uint64_t HashOf(const TContentKey& key)
{
    const uint64_t mixed = (uint64_t(key.Size) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(key.Figure) * 0xC2B2AE3D27D4EB4Full);
    return mixed ^ (mixed >> 29);
}

// The keys a file may be listed under; a file has at most two.
struct TFileKeys {
    std::array<TContentKey, 2> Keys;
    int Count = 0;
};

// The lines no file matched, by key: an open-addressing table (linear
// probing, at most half full) of the first line of each key, so that a
// look-up touches one or two adjacent slots instead of a node per key. Lines
// of one key are chained, most recently added first; the chain is only ever
// walked to compare dimensions.
class TLineIndex final {
public:
    // For up to `keyCount` lines of a list of `lineCount`: most lines have a
    // file that agrees, so the table is sized for the few that have none.
    TLineIndex(size_t lineCount, size_t keyCount) : m_next(lineCount, -1)
    {
        size_t slots = 16;
        while (slots < 2 * keyCount)
            slots *= 2;
        m_slots.resize(slots);
    }

    void Add(const TContentKey& key, int32_t line)
    {
        TSlot& slot = m_slots[SlotOf(key)];
        if (slot.First < 0) {
            slot = {key, line};
            m_empty = false;
        } else {
            m_next[size_t(line)] = slot.First;
            slot.First = line;
        }
        m_anyUnsized |= key.Size == SizeNotListed;
    }
    // The first line of key's chain, or -1.
    int32_t First(const TContentKey& key) const { return m_slots[SlotOf(key)].First; }
    int32_t Next(int32_t line) const { return m_next[size_t(line)]; }
    bool Empty() const { return m_empty; }
    // Whether some line gives no size, so a file is looked up by figure alone as well.
    bool AnyUnsized() const { return m_anyUnsized; }

private:
    struct TSlot {
        TContentKey Key;
        int32_t First = -1;
    };

    // The slot holding key, or the empty slot where it would go.
    size_t SlotOf(const TContentKey& key) const
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t at = HashOf(key) & mask;; at = (at + 1) & mask) {
            const TSlot& slot = m_slots[at];
            if (slot.First < 0 || slot.Key == key)
                return at;
        }
    }

    std::vector<TSlot> m_slots;
    std::vector<int32_t> m_next;
    bool m_empty = true;
    bool m_anyUnsized = false;
};

constexpr int32_t SeveralLines = -2;

bool DimensionsAgree(const TJFIFHeader& header, const TCheckEntry& line)
{
    return (line.Width == 0 || line.Width == header.FWidth) && (line.Height == 0 || line.Height == header.FHeight);
}

// A file no line names (unlisted, or damaged without a line) whose bytes are known.
bool IsUnmatchedFile(const TFileEntry& file)
{
    return file.ListIndex < 0 && (file.Status == fsUnlisted || file.Status == fsDamaged) && file.Header
        && !file.Header->FUnreadable;
}

using TLineKeyOf = std::function<std::optional<TContentKey>(const TCheckEntry&)>;
using TFileKeysOf = std::function<TFileKeys(const TFileEntry&, bool anyUnsized)>;

// Links every unmatched file to the unmatched line it alone matches, when that
// line is matched by no other unmatched file, and gives it `status` (fsDamaged
// for a damaged file). Where `unpaired` is given, it is set for each file that
// matched a line but not in that unique way. Returns the number linked.
int PairUnique(TFileList& files, TCheckList& checks, const TLineKeyOf& lineKey, const TFileKeysOf& fileKeys,
               TFileStatus status, std::vector<bool>* unpaired = nullptr)
{
    const auto unmatched = std::count_if(checks.begin(), checks.end(),
                                         [](const TCheckList::TLine& line) { return line.Entry->FileIndex == -1; });
    if (unmatched == 0)
        return 0;
    TLineIndex index(size_t(checks.Count()), size_t(unmatched));
    for (int32_t line = 0; line < checks.Count(); ++line) {
        const TCheckEntry& entry = checks.Entry(line);
        if (entry.FileIndex != -1)
            continue;
        if (const std::optional<TContentKey> key = lineKey(entry))
            index.Add(*key, line);
    }
    if (index.Empty())
        return 0;

    // How many unmatched files match each line, up to two; a file matching
    // several lines counts for each, so none of them pairs.
    std::vector<uint8_t> filesPerLine(size_t(checks.Count()), 0);
    std::vector<std::pair<int32_t, int32_t>> candidates;  // file, its one line or SeveralLines
    for (size_t i = 0; i < files.size(); ++i) {
        const TFileEntry& file = *files[i];
        if (!IsUnmatchedFile(file))
            continue;
        const TFileKeys keys = fileKeys(file, index.AnyUnsized());
        int32_t match = -1;
        for (int k = 0; k < keys.Count; ++k) {
            for (int32_t line = index.First(keys.Keys[size_t(k)]); line >= 0; line = index.Next(line)) {
                if (!DimensionsAgree(*file.Header, checks.Entry(line)) || !LineHashAgrees(*file.Header, checks.Entry(line)))
                    continue;
                uint8_t& count = filesPerLine[size_t(line)];
                count = uint8_t(std::min(count + 1, 2));
                match = match == -1 ? line : SeveralLines;
            }
        }
        if (match != -1)
            candidates.emplace_back(int32_t(i), match);
    }

    int paired = 0;
    for (const auto& [fileIndex, line] : candidates) {
        if (line == SeveralLines || filesPerLine[size_t(line)] != 1) {
            if (unpaired)
                (*unpaired)[size_t(fileIndex)] = true;
            continue;
        }
        TFileEntry& file = *files[size_t(fileIndex)];
        file.ListIndex = line;
        checks.Entry(line).FileIndex = fileIndex;
        file.Status = file.WithDamage(status);
        ++paired;
    }
    return paired;
}

// The size of the keys of picture-data CRCs of the older kind (icScanData),
// so that they never meet a key of the current kind.
constexpr int64_t ScanDataKeySize = SizeNotListed - 1;

int PairByImageCRC(TFileList& files, TCheckList& checks)
{
    const TLineKeyOf lineKey = [](const TCheckEntry& line) -> std::optional<TContentKey> {
        if (!line.HasImageCRC)
            return std::nullopt;
        return TContentKey{line.ImageCRCKind == icScanData ? ScanDataKeySize : SizeNotListed, line.ImageCRC32};
    };
    const TFileKeysOf fileKeys = [](const TFileEntry& file, bool) {
        TFileKeys keys;
        if (file.Header->FHasImageCRC) {
            keys.Keys[0] = {SizeNotListed, file.Header->FImageCRC32};
            keys.Keys[1] = {ScanDataKeySize, file.Header->FScanDataCRC32};
            keys.Count = 2;
        }
        return keys;
    };
    return PairUnique(files, checks, lineKey, fileKeys, fsMetadataChanged);
}

// Files linked by name whose figure differs though their picture data is the
// listed one.
int MarkMetadataChanges(TFileList& files, const TCheckList& checks)
{
    int changed = 0;
    for (auto& entry : files) {
        TFileEntry& file = *entry;
        if (!IsListMismatch(file.Status) || !checks.ValidIndex(file.ListIndex) || !file.Header
            || !file.Header->FHasImageCRC)
            continue;
        const TCheckEntry& line = checks.Entry(file.ListIndex);
        if (!line.HasImageCRC || file.Header->ImageCRC(line.ImageCRCKind) != line.ImageCRC32
            || !DimensionsAgree(*file.Header, line))
            continue;
        file.Status = file.WithDamage(fsMetadataChanged);
        ++changed;
    }
    return changed;
}

} // namespace

int PairRenamedFiles(TFileList& files, TCheckList& checks, TListCheckKind figureKind, std::vector<bool>* unpairedCopies)
{
    if (unpairedCopies)
        unpairedCopies->assign(files.size(), false);
    const TLineKeyOf lineKey = [](const TCheckEntry& line) -> std::optional<TContentKey> {
        return TContentKey{line.Size, line.CheckFigure};
    };
    const TFileKeysOf fileKeys = [figureKind](const TFileEntry& file, bool anyUnsized) {
        const uint32_t figure = CheckFigureOf(*file.Header, figureKind);
        TFileKeys keys;
        keys.Keys[0] = {file.Size, figure};
        keys.Keys[1] = {SizeNotListed, figure};
        keys.Count = anyUnsized ? 2 : 1;
        return keys;
    };
    return PairUnique(files, checks, lineKey, fileKeys, fsRenamed, unpairedCopies);
}

int ReconcileFiles(TFileList& files, TCheckList& checks, const TVerifyOptions& options)
{
    int changed = 0;
    if (options.CompareFigures)
        changed += PairRenamedFiles(files, checks, options.FigureKind);
    changed += PairByImageCRC(files, checks);
    changed += MarkMetadataChanges(files, checks);
    return changed;
}
