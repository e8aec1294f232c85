/*
 * Chooses how the examination reads: the read-ahead depth and the order of the files, from the
 * storage kind of the directories involved. Each directory's kind comes from StorageKindOf, and
 * the most cautious one met, rotational over network over solid, stands for the whole pass; any
 * network directory also clears ReadsEndOnlyAtTheEnd. Rotational storage orders the files by
 * device and inode, other kinds keep list order.
 */
#include "workers/io/readplan.h"

#include "platform/readhint.h"

#include <algorithm>
#include <numeric>
#include <tuple>
#include <unordered_set>

namespace {

// How careful a kind asks the reading to be; the higher rank wins.
int Caution(TStorageKind Kind)
{
    switch (Kind) {
    case TStorageKind::Rotational:
        return 2;
    case TStorageKind::Network:
        return 1;
    case TStorageKind::Solid:
        break;
    }
    // Solid, and any value the switch does not name, ranks 0.
    return 0;
}

std::vector<size_t> ListOrder(size_t Count)
{
    std::vector<size_t> order(Count);
    std::iota(order.begin(), order.end(), size_t(0));
    return order;
}

// What a hint asks for of the average file of Files (at most HintBytes).
uint64_t HintedBytesPerFile(const TFileList& Files)
{
    if (Files.empty())
        return 0;
    uint64_t hinted = 0;
    for (const auto& entry : Files)
        hinted += uint64_t(std::clamp<int64_t>(entry->Size, 0, HintBytes));
    return hinted / Files.size();
}

// Storage with the directory Dir on it too.
void Include(TPassStorage& Storage, const std::string& Dir, const std::string& Sysfs)
{
    const TStorageKind here = StorageKindOf(Dir.empty() ? "/" : Dir, Sysfs);
    Storage.Network = Storage.Network || here == TStorageKind::Network;
    if (Caution(here) > Caution(Storage.Kind))
        Storage.Kind = here;
}

} // namespace

size_t ReadDepthFor(TStorageKind Kind, uint64_t HintedBytesPerFile)
{
    switch (Kind) {
    case TStorageKind::Rotational:
        // The depth is how many average hinted files fit in RotationalQueueBytes, kept within the
        // rotational bounds; the max with 1 keeps a hinted size of 0 from dividing by zero.
        return std::clamp<uint64_t>(RotationalQueueBytes / std::max<uint64_t>(HintedBytesPerFile, 1),
                                    MinRotationalDepth, MaxRotationalDepth);
    case TStorageKind::Network:
        return 16;
    case TStorageKind::Solid:
        break;
    }
    return 32;
}

TPassStorage PassStorage(const TFileList& Files, const std::string& Sysfs)
{
    TPassStorage storage;
    std::unordered_set<std::string> seen;
    const std::string* previous = nullptr;
    for (const auto& entry : Files) {
        // The files of a directory mostly lie together in the list: the set
        // is asked only when the directory changes.
        if ((previous && entry->Path == *previous) || !seen.insert(entry->Path).second)
            continue;
        previous = &entry->Path;
        Include(storage, entry->Path, Sysfs);
    }
    return storage;
}

std::optional<TReadPlan> PlanListedReading(const std::vector<std::string>& Dirs, const std::string& Sysfs)
{
    TPassStorage storage;
    for (const std::string& dir : Dirs)
        if (!dir.empty())
            Include(storage, dir, Sysfs);
    // With any rotational directory no plan is given here; only PlanReading, which has the files'
    // inodes, orders reads for such storage.
    if (storage.Kind == TStorageKind::Rotational)
        return std::nullopt;
    TReadPlan plan;
    // No files are known yet, so the hinted size is 0, which only rotational kinds use.
    plan.Depth = ReadDepthFor(storage.Kind, 0);
    plan.ReadsEndOnlyAtTheEnd = !storage.Network;
    return plan;
}

std::vector<size_t> OnDiskOrder(const std::vector<TDiskPlace>& Places)
{
    std::vector<size_t> order = ListOrder(Places.size());
    // stable_sort keeps list order among entries of equal device and inode, such as one file
    // listed twice.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return std::tie(Places[a].Device, Places[a].Inode) < std::tie(Places[b].Device, Places[b].Inode);
    });
    return order;
}

TReadPlan PlanReading(const TFileList& Files, const std::string& Sysfs)
{
    const TPassStorage storage = PassStorage(Files, Sysfs);
    const TStorageKind kind = storage.Kind;
    TReadPlan plan;
    plan.Depth = ReadDepthFor(kind, HintedBytesPerFile(Files));
    plan.ReadsEndOnlyAtTheEnd = !storage.Network;
    if (kind != TStorageKind::Rotational) {
        plan.Order = ListOrder(Files.size());
        return plan;
    }
    std::vector<TDiskPlace> places;
    places.reserve(Files.size());
    for (const auto& entry : Files)
        places.push_back({entry->Device, entry->Inode});
    plan.Order = OnDiskOrder(places);
    return plan;
}
