// The policy of the read-ahead (readahead.h), apart from its thread: which
// file to hint next, whether to probe it first, and when to wake, as plain
// functions of where the read-ahead stands and how far the examiners are.
//
// Each file is hinted at most once, in order, and never more than the depth
// ahead of the first file the examiners have not taken, so the read-ahead
// cannot push files it has read out of the cache before the examiners get to
// them. A file the examiners took before the hint came to it is passed over.
//
// Files already cached need no hint, and a hint costs an open and a close.
// A probe tells whether a file is cached, but on one that is not it starts a
// read of its own, which costs as much as the hint again: so while hinting,
// only every HintProbeStride-th file is probed first. After CachedRun probes
// in a row that found their files cached the read-ahead is probing: it only
// probes every ProbeStride-th file, and hints every file again from the first
// one it finds uncached.
//
// The wake rule: a read-ahead that must wait is woken when the examiners
// have taken half the depth more files than the next one needs, so that it
// hints half a depth at a time rather than one file per file taken; while
// probing, when the examiners reach the next file to probe.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ReadAheadPolicy {

inline constexpr size_t CachedRun = 4;
inline constexpr size_t ProbeStride = 64;
inline constexpr size_t HintProbeStride = 8;

// Where the read-ahead stands.
struct TState {
    size_t Position = 0;     // the next file of the examination order to look at
    size_t CachedInRow = 0;  // probes in a row that found their file cached

    bool Probing() const { return CachedInRow >= CachedRun; }
    bool operator==(const TState&) const = default;
};

enum TStepKind : uint8_t {
    skFinished,      // past the last file
    skWait,          // the next file is beyond the depth: sleep until WakeAt files are taken
    skPass,          // probing, and the file is off the stride: nothing to do
    skHint,          // hint the file
    skProbeAndHint,  // probe the file, and hint it only if it is not cached
};

struct TStep {
    TStepKind Kind = skFinished;
    size_t Position = 0;  // the file the step is about
    size_t WakeAt = 0;    // skWait: the files taken that wake the read-ahead

    bool operator==(const TStep&) const = default;
};

// The next step from State when the examiners have taken Taken files
// (positions below it) of the Count in the order, Depth ahead at most.
TStep NextStep(const TState& State, size_t Taken, size_t Count, size_t Depth);

// Where the read-ahead stands after Step (skPass, skHint or skProbeAndHint);
// FoundCached: what the probe found, unused when there was none.
TState After(const TState& State, const TStep& Step, bool FoundCached);

} // namespace ReadAheadPolicy
