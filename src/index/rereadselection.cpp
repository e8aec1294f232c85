#include "index/rereadselection.h"

#include <algorithm>

std::vector<const TRecordHead*> SelectRereads(std::vector<const TRecordHead*> Candidates,
                                               const TRereadPolicy& Policy, int64_t Indexed, int64_t AlreadyRead,
                                               int64_t NowNs)
{
    size_t keep = Candidates.size();
    if (Policy.Kind == TRereadPolicy::rkPercent) {
        // Rounded up, so that ten runs of 10% cover every file of any count.
        const int64_t share = (int64_t(Policy.Percent) * Indexed + 99) / 100;
        keep = size_t(std::clamp<int64_t>(share - AlreadyRead, 0, int64_t(keep)));
    }
    const auto older = [](const TRecordHead* a, const TRecordHead* b) {
        return a->LastReadNs != b->LastReadNs ? a->LastReadNs < b->LastReadNs : a->Path < b->Path;
    };
    if (keep < Candidates.size()) {
        // Only the share taken needs its order: a million rows, one percent read.
        std::partial_sort(Candidates.begin(), Candidates.begin() + long(keep), Candidates.end(), older);
        Candidates.resize(keep);
    } else
        std::sort(Candidates.begin(), Candidates.end(), older);
    if (Policy.Kind == TRereadPolicy::rkOlderThan) {
        const auto young = std::find_if(Candidates.begin(), Candidates.end(), [&](const TRecordHead* r) {
            return r->LastReadNs > NowNs - Policy.AgeNs;
        });
        Candidates.erase(young, Candidates.end());
    }
    return Candidates;
}
