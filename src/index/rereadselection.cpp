#include "index/rereadselection.h"

#include <algorithm>
#include <cassert>
#include <utility>

bool RereadsEveryFile(const TRereadPolicy& Policy)
{
    return Policy.Kind == TRereadPolicy::rkAll || (Policy.Kind == TRereadPolicy::rkPercent && Policy.Percent >= 100);
}

std::vector<const TRecordHead*> SelectRereads(std::vector<const TRecordHead*> Candidates,
                                               const TRereadPolicy& Policy, int64_t Indexed, int64_t AlreadyRead,
                                               int64_t NowNs)
{
    assert(std::is_sorted(Candidates.begin(), Candidates.end(),
                          [](const TRecordHead* a, const TRecordHead* b) { return a->Path < b->Path; }));
    size_t keep = Candidates.size();
    if (Policy.Kind == TRereadPolicy::rkPercent) {
        // Rounded up, so that ten runs of 10% cover every file of any count.
        const int64_t share = (int64_t(Policy.Percent) * Indexed + 99) / 100;
        keep = size_t(std::clamp<int64_t>(share - AlreadyRead, 0, int64_t(keep)));
    }
    // Each candidate's time and place in path order: files read by one check
    // share their time, and breaking those ties by the place compares two
    // numbers where the paths would be compared byte by byte.
    std::vector<std::pair<int64_t, size_t>> order(Candidates.size());
    for (size_t i = 0; i < Candidates.size(); ++i)
        order[i] = {Candidates[i]->LastReadNs, i};
    if (keep < order.size()) {
        // Only the share taken needs its order: a million rows, one percent read.
        std::partial_sort(order.begin(), order.begin() + long(keep), order.end());
        order.resize(keep);
    } else
        std::sort(order.begin(), order.end());
    if (Policy.Kind == TRereadPolicy::rkOlderThan) {
        const auto young = std::find_if(order.begin(), order.end(), [&](const std::pair<int64_t, size_t>& entry) {
            return entry.first > NowNs - Policy.AgeNs;
        });
        order.erase(young, order.end());
    }
    std::vector<const TRecordHead*> picked;
    picked.reserve(order.size());
    for (const auto& [readNs, place] : order)
        picked.push_back(Candidates[place]);
    return picked;
}
