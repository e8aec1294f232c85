#include "analysis/damagestart.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// A level that departs further than this from the one above counts no more:
// one sharp edge of the picture weighs as much as a block of noise, not more.
constexpr int MaxDistance = 64;

// Distance of the level at Row, Column from its neighbour above (for the top
// row, from its neighbour to the left).
int Distance(const uint8_t* Levels, size_t Width, size_t Row, size_t Column)
{
    const size_t at = Row * Width + Column;
    if (Row > 0)
        return std::min(MaxDistance, std::abs(int(Levels[at]) - int(Levels[at - Width])));
    return Column > 0 ? std::min(MaxDistance, std::abs(int(Levels[at]) - int(Levels[at - 1]))) : 0;
}

// With d(i) the distances in decoding order and S(i) their sum before block
// i, the change point of a single step up in their mean over [0, End) is
// where S(i) falls furthest below the line from S(0) = 0 to S(End), that is
// where End S(i) - i S(End) is least: before it the distances run below their
// mean, after it above. Returns End when they never do.
size_t ChangePoint(const std::vector<uint8_t>& Distances, size_t End)
{
    int64_t total = 0;
    for (size_t i = 0; i < End; ++i)
        total += Distances[i];
    int64_t sum = 0, least = 0;
    size_t at = End;
    for (size_t i = 0; i < End; ++i) {
        const int64_t below = sum * int64_t(End) - int64_t(i) * total;
        if (below < least) {
            least = below;
            at = i;
        }
        sum += Distances[i];
    }
    return at;
}

// Whether the distances step up clearly at At within [0, End): their mean
// after it at least a quarter above their mean before it, and one level more.
bool StepsUpClearly(const std::vector<uint8_t>& Distances, size_t At, size_t End)
{
    int64_t before = 0, after = 0;
    for (size_t i = 0; i < At; ++i)
        before += Distances[i];
    for (size_t i = At; i < End; ++i)
        after += Distances[i];
    // after / (End - At) >= 1.25 before / At + 1, in whole numbers.
    return 4 * after * int64_t(At) >= 5 * before * int64_t(End - At) + 4 * int64_t(At) * int64_t(End - At);
}

} // namespace

namespace DamageStart {

// The damage is a step up at its first block, but the picture itself has
// steps too (a plain sky above foliage), and a change that leaves the blocks
// in step but shifted in level shows only along its first row. So the change
// point found is taken as an upper bound, and the blocks before it are
// searched again for a clear step up of their own, and so on: the earliest
// clear step is where the damage is taken to be seen first.
size_t FirstBrokenRow(const uint8_t* Levels, size_t Width, size_t Rows)
{
    const size_t blocks = Width * Rows;
    if (blocks == 0)
        return 0;
    std::vector<uint8_t> distances(blocks);
    for (size_t i = 0; i < blocks; ++i)
        distances[i] = uint8_t(Distance(Levels, Width, i / Width, i % Width));
    size_t broken = ChangePoint(distances, blocks);
    // No clear step at all: the picture is broken from its top, or its
    // damage does not show; either way no row can be vouched for.
    if (broken >= blocks || !StepsUpClearly(distances, broken, blocks))
        return 0;
    while (broken > Width) {
        const size_t earlier = ChangePoint(distances, broken);
        if (earlier >= broken || !StepsUpClearly(distances, earlier, broken))
            break;
        broken = earlier;
    }
    return broken / Width;
}

} // namespace DamageStart
