// The read-ahead's policy alone: which file comes next, whether it is probed,
// how long the read-ahead sleeps when it is ahead of the examiners, and where
// it stands after each step.
#include "workers/io/readaheadpolicy.h"

#include <gtest/gtest.h>

namespace {

using namespace ReadAheadPolicy;

// Short aliases for the policy's three constants, so each row reads as a multiple or offset of
// them and still holds whatever numbers they are set to.
constexpr size_t S = ProbeStride, H = HintProbeStride, R = CachedRun;

// Renders a step as one string, so a failing row prints its kind, position and wake point
// together; the array is indexed by Step.Kind, so its order has to follow the enumeration's
// values.
std::string Text(const TStep& Step)
{
    static const char* const kinds[] = {"finished", "wait", "pass", "hint", "probe and hint"};
    return std::string(kinds[Step.Kind]) + " at " + std::to_string(Step.Position) + " wake at " +
           std::to_string(Step.WakeAt);
}

TEST(ReadAheadPolicy, NextStep)
{
    // One row: the read-ahead's state, how many files the examiners have taken, how many files the
    // order holds, the allowed depth, and the step expected back.
    const struct {
        const char* Case;
        TState State;
        size_t Taken, Count, Depth;
        TStep Expected;
    } cases[] = {
        {"the first file is probed", {0, 0}, 0, 100, 8, {skProbeAndHint, 0, 0}},
        {"a file off the probe stride is hinted", {3, 0}, 0, 100, 8, {skHint, 3, 0}},
        {"the last file within the depth", {7, 0}, 0, 100, 8, {skHint, 7, 0}},
        {"one beyond the depth waits for half the depth more", {8, 0}, 0, 100, 8, {skWait, 8, 5}},
        {"far beyond the depth", {40, 0}, 20, 100, 8, {skWait, 40, 37}},
        {"an odd depth rounds the half down", {9, 0}, 0, 100, 9, {skWait, 9, 5}},
        {"a depth of one waits for the file itself", {5, 0}, 3, 100, 1, {skWait, 5, 5}},
        {"files taken meanwhile are passed over", {2, 0}, 10, 100, 8, {skHint, 10, 0}},
        {"taken up to a probe stride", {2, 0}, 16, 100, 8, {skProbeAndHint, 16, 0}},
        {"all taken", {2, 0}, 100, 100, 8, {skFinished, 100, 0}},
        {"past the last file", {100, 0}, 50, 100, 8, {skFinished, 100, 0}},
        {"deeper than the order: nothing waits", {99, 0}, 0, 100, 1000, {skHint, 99, 0}},
        {"not yet a run of cached files", {2 * H, R - 1}, 0, 1000, 8 * H, {skProbeAndHint, 2 * H, 0}},
        {"probing, on the stride", {S, R}, S - 4, 1000, 8, {skProbeAndHint, S, 0}},
        {"probing, the examiners passed the stride", {S, R}, S + 6, 1000, 8, {skPass, S + 6, 0}},
        {"probing waits until the examiners reach the file", {2 * S, R}, S, 1000, 8, {skWait, 2 * S, 2 * S}},
        {"probing, a shallow wait ends at the file too", {2 * S, R}, 2 * S - 9, 1000, 8, {skWait, 2 * S, 2 * S}},
    };
    // For states not yet probing, the expected values wait whenever the position is at least Taken
    // plus Depth and wake at Position minus Depth plus Depth/2 plus 1: position 40 at depth 8
    // gives 40 - 8 + 4 + 1 = 37, and a depth of 1 wakes at the position itself.
    for (const auto& c : cases)
        EXPECT_EQ(Text(NextStep(c.State, c.Taken, c.Count, c.Depth)), Text(c.Expected)) << c.Case;
}

TEST(ReadAheadPolicy, After)
{
    // One row: the state before, the step just taken, whether that step's probe found the file
    // cached, and the state expected after it.
    const struct {
        const char* Case;
        TState State;
        TStep Step;
        bool FoundCached;
        TState Expected;
    } cases[] = {
        {"a hint moves on by one", {3, 0}, {skHint, 3, 0}, false, {4, 0}},
        {"a hint leaves the run as it is", {3, 2}, {skHint, 3, 0}, true, {4, 2}},
        {"from where the step was taken", {2, 1}, {skHint, 10, 0}, false, {11, 1}},
        {"a probe finding the file cached adds to the run", {H, 2}, {skProbeAndHint, H, 0}, true, {H + 1, 3}},
        {"a probe finding it uncached ends the run", {H, 2}, {skProbeAndHint, H, 0}, false, {H + 1, 0}},
        {"the run complete: on to the next probe stride", {3 * H, R - 1}, {skProbeAndHint, 3 * H, 0}, true,
         {S, R}},
        {"probing, a cached file: the next stride", {S, R}, {skProbeAndHint, S, 0}, true, {2 * S, R + 1}},
        {"probing, a miss: every file again from the next", {S, R}, {skProbeAndHint, S, 0}, false, {S + 1, 0}},
        {"probing, a file passed over: the next stride", {S, R}, {skPass, S + 6, 0}, false, {2 * S, R}},
    };
    for (const auto& c : cases) {
        // The new position counts from the step's own position, not the state's, as the 'from
        // where the step was taken' row shows: a step at 10 leaves the state at 11.
        const TState after = After(c.State, c.Step, c.FoundCached);
        EXPECT_EQ(after, c.Expected) << c.Case << ": " << after.Position << ", " << after.CachedInRow;
    }
}

} // namespace
