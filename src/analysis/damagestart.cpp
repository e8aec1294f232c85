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

} // namespace

namespace DamageStart {

// With d(i) the distances in decoding order and S(i) their sum before block
// i, the change point of a single step up in their mean is where S(i) falls
// furthest below the line from S(0) = 0 to S(n), that is where
// n S(i) - i S(n) is least: before it the distances run below their mean,
// after it above.
size_t FirstBrokenRow(const uint8_t* Levels, size_t Width, size_t Rows)
{
    const size_t blocks = Width * Rows;
    if (blocks == 0)
        return 0;
    int64_t total = 0;
    for (size_t row = 0; row < Rows; ++row)
        for (size_t column = 0; column < Width; ++column)
            total += Distance(Levels, Width, row, column);
    int64_t sum = 0, least = 0;
    size_t breakAt = blocks;
    for (size_t i = 0; i < blocks; ++i) {
        const int64_t below = sum * int64_t(blocks) - int64_t(i) * total;
        if (below < least) {
            least = below;
            breakAt = i;
        }
        sum += Distance(Levels, Width, i / Width, i % Width);
    }
    return breakAt / Width;
}

} // namespace DamageStart
