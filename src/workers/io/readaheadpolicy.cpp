#include "workers/io/readaheadpolicy.h"

#include <algorithm>

namespace ReadAheadPolicy {

TStep NextStep(const TState& State, size_t Taken, size_t Count, size_t Depth)
{
    // Files already taken are being read: a hint would come too late.
    const size_t position = std::max(State.Position, Taken);
    if (position >= Count)
        return {skFinished, position, 0};
    // Within the depth: fewer than Depth files from the first untaken one.
    const size_t needed = position + 1 - std::min(position + 1, Depth);
    if (Taken < needed) {
        // The wake rule of the header: half the depth beyond what is needed,
        // or, probing, the file itself (a whole depth beyond lies past it).
        const size_t slack = State.Probing() ? Depth : Depth / 2;
        return {skWait, position, std::min(position, needed + slack)};
    }
    if (State.Probing())
        return {position % ProbeStride == 0 ? skProbeAndHint : skPass, position, 0};
    return {position % HintProbeStride == 0 ? skProbeAndHint : skHint, position, 0};
}

TState After(const TState& State, const TStep& Step, bool FoundCached)
{
    TState next = State;
    if (Step.Kind == skProbeAndHint)
        next.CachedInRow = FoundCached ? State.CachedInRow + 1 : 0;
    next.Position = Step.Position + 1;
    // Probing, the read-ahead goes straight to the next file it probes, and
    // waits for the examiners to near that one instead of waking for each
    // file passed over.
    if (next.Probing())
        next.Position = (next.Position + ProbeStride - 1) / ProbeStride * ProbeStride;
    return next;
}

} // namespace ReadAheadPolicy
