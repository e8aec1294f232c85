#include "analysis/damagestart.h"

#include <algorithm>
#include <cmath>

namespace {

// For each MCU, the step from the blocks above its top row of blocks to that
// row, summed over the row's H blocks; 0 for the top row of MCUs and for MCUs
// beyond the levels given.
std::vector<int64_t> Steps(const DamageStart::TComponentLevels& Component, size_t MCUsPerRow, size_t MCURows)
{
    std::vector<int64_t> steps(MCUsPerRow * MCURows, 0);
    const size_t width = Component.Width, v = size_t(Component.V), h = size_t(Component.H);
    for (size_t row = 1; row < MCURows; ++row) {
        const size_t top = row * v * width;
        if (top + width > Component.Levels.size() || MCUsPerRow * h > width)
            break;
        for (size_t column = 0; column < MCUsPerRow; ++column)
            for (size_t x = column * h; x < (column + 1) * h; ++x)
                steps[row * MCUsPerRow + column] += Component.Levels[top + x] - Component.Levels[top - width + x];
    }
    return steps;
}

// The sum of the steps over the MCUs [Begin, End), clipped to the picture,
// from their running sums (Sums[i]: the sum before MCU i).
int64_t Sum(const std::vector<int64_t>& Sums, int64_t Begin, int64_t End)
{
    const int64_t last = int64_t(Sums.size()) - 1;
    return Sums[size_t(std::clamp<int64_t>(End, 0, last))] - Sums[size_t(std::clamp<int64_t>(Begin, 0, last))];
}

// For each MCU p, how strongly the component's levels shift from p on: the
// steps over the row's worth of MCUs from p, less half the steps over the
// row's worth before and the row's worth after. A shift by d from p on gives
// (MCUs a row) x d at p and half of that at most anywhere else; a gradual
// change of the picture, the same in every row, cancels out. Returned in
// units of the component's usual value, squared, so that the components add
// up as equals.
std::vector<double> ShiftEvidence(const std::vector<int64_t>& Steps, size_t MCUsPerRow)
{
    const size_t mcus = Steps.size();
    std::vector<int64_t> sums(mcus + 1, 0);
    for (size_t i = 0; i < mcus; ++i)
        sums[i + 1] = sums[i] + Steps[i];
    const int64_t row = int64_t(MCUsPerRow);
    std::vector<double> shift(mcus), size(mcus);
    for (size_t i = 0; i < mcus; ++i) {
        const int64_t p = int64_t(i);
        shift[i] = double(Sum(sums, p, p + row)) - 0.5 * double(Sum(sums, p - row, p) + Sum(sums, p + row, p + 2 * row));
        size[i] = std::abs(shift[i]);
    }
    auto middle = size.begin() + long(mcus / 2);
    std::nth_element(size.begin(), middle, size.end());
    const double usual = *middle + 1.0;
    for (double& s : shift)
        s = (s / usual) * (s / usual);
    return shift;
}

// Whether a block is one no picture makes: a level beyond the mean of any 8
// x 8 samples (8 x -128 .. 8 x 127, give or take half a quantum), which
// levels wandering off soon reach; or every AC coefficient set, which is what
// a run of zero bytes decodes to, and much of what noise does, but in a photo
// only where it is noise itself, kept at the highest quality.
bool IsImpossible(const DamageStart::TComponentLevels& Component, size_t At)
{
    constexpr int32_t MostLevel = 8 * 128;
    return std::abs(Component.Levels[At]) > MostLevel + Component.Quantum / 2
        || (At < Component.Filled.size() && Component.Filled[At] != 0);
}

// The first MCU holding a block that no picture makes; MCURows x MCUsPerRow
// when there is none.
size_t FirstImpossibleMCU(const std::vector<DamageStart::TComponentLevels>& Components, size_t MCUsPerRow,
                          size_t MCURows)
{
    size_t first = MCUsPerRow * MCURows;
    for (const DamageStart::TComponentLevels& component : Components) {
        for (size_t at = 0; at < component.Levels.size(); ++at) {
            if (!IsImpossible(component, at))
                continue;
            const size_t row = at / component.Width / size_t(component.V);
            const size_t column = at % component.Width / size_t(component.H);
            first = std::min(first, row * MCUsPerRow + column);
            break;
        }
    }
    return first;
}

// The middle of Values, which it reorders.
double Median(std::vector<int64_t>& Values)
{
    auto middle = Values.begin() + long(Values.size() / 2);
    std::nth_element(Values.begin(), middle, Values.end());
    return double(*middle);
}

// How far Values stand from 0 as one: their median over their spread about
// it (the median distance from it) and Floor; signed as the median.
double Standing(std::vector<int64_t>& Values, double Floor)
{
    const double middle = Median(Values);
    std::vector<int64_t> spread(Values.size());
    for (size_t i = 0; i < Values.size(); ++i)
        spread[i] = std::llabs(Values[i] - int64_t(middle));
    return middle / (Median(spread) + Floor);
}

// How many of the values in [Begin, End) of the running counts Counts (Counts[i]:
// how many before i) there are.
size_t Count(const std::vector<size_t>& Counts, size_t Begin, size_t End)
{
    return Counts[End] - Counts[Begin];
}

// A level read wrong in MCU p of row r, column c, shifts every later block:
// the step up from the row before is the shift along row r from c to its end,
// and again along row r + 1 up to c, and nothing elsewhere. So each MCU's step
// is taken less the step above it, which leaves the shift where it is and the
// photo's own gradients out; the shift shows as the same value all along both
// sides of that seam, halves of two rows that no edge of a photo pairs (an
// edge across row r shows in row r + 1 as the opposite). How far each side
// stands from 0, the weaker of them when they agree in sign, is its evidence;
// 0 where the rows needed are not there, or where the seam is a whole row.
//
// Evidence below Least is given as 0. Taking the medians of both sides at
// every MCU costs a row's worth of work per MCU; but a side can stand Least
// from 0 only when its median does, Least x the floor at least, and so at
// least half its values: counting those, from running counts, tells most
// MCUs apart before any median is taken.
std::vector<double> SeamEvidence(const DamageStart::TComponentLevels& Component, const std::vector<int64_t>& Steps,
                                 size_t MCUsPerRow, size_t MCURows, double Least)
{
    std::vector<double> seam(Steps.size(), 0.0);
    if (MCURows < 3 || MCUsPerRow < 2)
        return seam;
    std::vector<int64_t> change(Steps.size(), 0);
    for (size_t at = 2 * MCUsPerRow; at < Steps.size(); ++at)
        change[at] = Steps[at] - Steps[at - MCUsPerRow];
    const double floor = double(Component.Quantum) * double(Component.H);
    std::vector<size_t> above(change.size() + 1, 0), below(change.size() + 1, 0);
    for (size_t at = 0; at < change.size(); ++at) {
        above[at + 1] = above[at] + (double(change[at]) >= Least * floor);
        below[at + 1] = below[at] + (double(change[at]) <= -Least * floor);
    }
    // Whether the median (the value at n / 2 in order) of n values of which
    // Over are at least the bound can be too; of which Under are at most the
    // bound's opposite, whether it can be that.
    auto medianAbove = [](size_t Over, size_t n) { return Over >= n - n / 2; };
    auto medianBelow = [](size_t Under, size_t n) { return Under >= n / 2 + 1; };
    std::vector<int64_t> after, before;
    for (size_t row = 2; row + 1 < MCURows; ++row)
        for (size_t column = 1; column < MCUsPerRow; ++column) {
            const size_t seamAt = row * MCUsPerRow + column, rowEnd = (row + 1) * MCUsPerRow;
            const bool rises = medianAbove(Count(above, seamAt, rowEnd), rowEnd - seamAt)
                && medianAbove(Count(above, rowEnd, rowEnd + column), column);
            const bool falls = medianBelow(Count(below, seamAt, rowEnd), rowEnd - seamAt)
                && medianBelow(Count(below, rowEnd, rowEnd + column), column);
            if (!rises && !falls)
                continue;
            after.assign(change.begin() + long(seamAt), change.begin() + long(rowEnd));
            before.assign(change.begin() + long(rowEnd), change.begin() + long(rowEnd + column));
            const double a = Standing(after, floor), b = Standing(before, floor);
            if ((a > 0) == (b > 0) && std::min(std::abs(a), std::abs(b)) >= Least)
                seam[seamAt] = std::min(std::abs(a), std::abs(b));
        }
    return seam;
}

// The MCU where a seam of one component's levels shows clearly; MCURows x
// MCUsPerRow when none does. Both sides' medians hold the shift from as much
// as half a row before the seam, and the seam is strongest, give or take an
// MCU that the photo's texture favours: so of the half row from the first
// clear MCU, the first with half the evidence of the strongest, less one for
// the texture of the few MCUs at the end of a row, which may hide it. The next
// row holds the seam's mirror image (the step back, taken less the shift
// above it), which that half row never reaches.
size_t FirstSeamMCU(const std::vector<DamageStart::TComponentLevels>& Components, size_t MCUsPerRow, size_t MCURows)
{
    // Four times its spread clear of 0: the texture of a photo's own rows
    // rarely stands that far out, a wrong level that rises above it does.
    constexpr double Clear = 4.0;
    size_t first = MCUsPerRow * MCURows;
    for (const DamageStart::TComponentLevels& component : Components) {
        // Evidence of less than half of Clear is less than half of the strongest
        // in any rise, which is all that is asked of it below.
        const std::vector<double> seam =
            SeamEvidence(component, Steps(component, MCUsPerRow, MCURows), MCUsPerRow, MCURows, Clear / 2);
        const auto rise = std::find_if(seam.begin(), seam.end(), [](double e) { return e >= Clear; });
        if (rise == seam.end())
            continue;
        const auto riseEnd = rise + long(std::min(MCUsPerRow / 2 + 1, size_t(seam.end() - rise)));
        const double strongest = *std::max_element(rise, riseEnd);
        size_t found = size_t(std::find_if(rise, riseEnd, [&](double e) { return 2 * e >= strongest; }) - seam.begin());
        found = found > 0 ? found - 1 : 0;
        // A seam at the very start of a row has next to nothing on its other
        // side: it may be the mirror image of levels shifted from the start
        // of the row before, a seam of a whole row, which shows no other way.
        if (found % MCUsPerRow <= 1)
            found = found > MCUsPerRow ? found - MCUsPerRow : 0;
        first = std::min(first, found);
    }
    return first;
}

// How far the top row of samples of the block at Below in Component's
// blocks is from the bottom row of the block at Above: the sum of the squared
// differences of their DCT coefficients.
int64_t Mismatch(const DamageStart::TComponentLevels& Component, size_t Below, size_t Above)
{
    constexpr size_t n = DamageStart::EdgeLength;
    const int32_t* top = Component.Edges.data() + Below * 2 * n;
    const int32_t* bottom = Component.Edges.data() + Above * 2 * n + n;
    int64_t sum = 0;
    for (size_t u = 0; u < n; ++u) {
        const int64_t d = int64_t(top[u]) - bottom[u];
        sum += d * d;
    }
    return sum;
}

// For each MCU below the top row, how much better its top row of blocks
// meets the blocks above it Offset MCUs along than those straight above
// (Gain: the mismatch straight above less that along), and the scale of
// that (Scale: both mismatches and the quantization's share); 0 where the
// blocks Offset MCUs along lie beyond the row.
void SlipTerms(const std::vector<DamageStart::TComponentLevels>& Components, size_t MCUsPerRow, size_t MCURows,
               ptrdiff_t Offset, std::vector<double>& Gain, std::vector<double>& Scale)
{
    Gain.assign(MCUsPerRow * MCURows, 0.0);
    Scale.assign(MCUsPerRow * MCURows, 0.0);
    for (const DamageStart::TComponentLevels& component : Components) {
        const size_t width = component.Width, v = size_t(component.V), h = size_t(component.H);
        if (component.Edges.size() != component.Levels.size() * 2 * DamageStart::EdgeLength || MCUsPerRow * h > width)
            continue;
        for (size_t row = 1; row < MCURows; ++row) {
            const size_t top = row * v * width;
            if (top + width > component.Levels.size())
                break;
            for (size_t column = 0; column < MCUsPerRow; ++column) {
                const ptrdiff_t above = ptrdiff_t(column) + Offset;
                if (above < 0 || above >= ptrdiff_t(MCUsPerRow))
                    continue;
                const size_t at = row * MCUsPerRow + column;
                for (size_t x = 0; x < h; ++x) {
                    const double straight = double(Mismatch(component, top + column * h + x, top - width + column * h + x));
                    const double along = double(Mismatch(component, top + column * h + x, top - width + size_t(above) * h + x));
                    Gain[at] += straight - along;
                    Scale[at] += straight + along + double(DamageStart::EdgeLength) * component.Quantum * component.Quantum;
                }
            }
        }
    }
}

// A slip Offset MCUs along from MCU c of row r leaves a seam: the rest of
// row r, and row r + 1 up to c, meet the blocks above them Offset MCUs along
// better than those straight above (taken together, weighted by how much
// the blocks show), and the other halves of both rows do not. Where the
// picture is flat, neither way of meeting is better, and the seam there
// leaves the ratio to the parts that show something. Returns the first MCU
// of the first row where the seam stands out by Clear, seeking each column
// in turn.
size_t FirstSlipAt(const std::vector<double>& Gain, const std::vector<double>& Scale, size_t MCUsPerRow, size_t MCURows,
                   double Clear)
{
    for (size_t row = 0; row + 1 < MCURows; ++row) {
        // The seam from column 0 is row r whole; the other halves, row r + 1 whole.
        double seamGain = 0, seamScale = 0, otherGain = 0, otherScale = 0;
        for (size_t column = 0; column < MCUsPerRow; ++column) {
            seamGain += Gain[row * MCUsPerRow + column];
            seamScale += Scale[row * MCUsPerRow + column];
            otherGain += Gain[(row + 1) * MCUsPerRow + column];
            otherScale += Scale[(row + 1) * MCUsPerRow + column];
        }
        for (size_t column = 0; column < MCUsPerRow; ++column) {
            const double other = std::max(0.0, otherGain / (otherScale + 1));
            if (seamGain / (seamScale + 1) - other >= Clear)
                return row * MCUsPerRow + column;
            const size_t at = row * MCUsPerRow + column, below = at + MCUsPerRow;
            seamGain += Gain[below] - Gain[at];
            seamScale += Scale[below] - Scale[at];
            otherGain += Gain[at] - Gain[below];
            otherScale += Scale[at] - Scale[below];
        }
    }
    return MCUsPerRow * MCURows;
}

// The MCU where a clear slip of the levels begins, a whole number of MCUs
// along their row; MCURows x MCUsPerRow when none shows.
size_t FirstSlippedMCU(const std::vector<DamageStart::TComponentLevels>& Components, size_t MCUsPerRow, size_t MCURows)
{
    // Most photos' own edges meet the blocks above them beside the ones
    // straight above only now and then; a slip's seam, along a whole row's
    // worth of blocks, does so more than half the time.
    constexpr double Clear = 0.6;
    constexpr ptrdiff_t MostOffset = 8;
    size_t first = MCUsPerRow * MCURows;
    std::vector<double> gain, scale;
    for (ptrdiff_t offset = -MostOffset; offset <= MostOffset; ++offset) {
        if (offset == 0)
            continue;
        SlipTerms(Components, MCUsPerRow, MCURows, offset, gain, scale);
        first = std::min(first, FirstSlipAt(gain, scale, MCUsPerRow, std::min(MCURows, first / MCUsPerRow + 2), Clear));
    }
    return first;
}

} // namespace

namespace DamageStart {

void AddEdges(const int16_t* Coefficients, const uint16_t* Quanta, std::vector<int32_t>& Edges)
{
    // 1024 x c(v) cos(v pi / 16), c(0) = 1 / sqrt 2: the weight of the
    // coefficients of row v in the top row of samples; in the bottom row,
    // those of odd v change sign.
    static constexpr int32_t Weight[8] = {724, 1004, 946, 851, 724, 569, 392, 200};
    int64_t top[EdgeLength] = {}, bottom[EdgeLength] = {};
    for (size_t v = 0; v < 8; ++v)
        for (size_t u = 0; u < EdgeLength; ++u) {
            const int64_t term = int64_t(Coefficients[v * 8 + u]) * Quanta[v * 8 + u] * Weight[v];
            top[u] += term;
            bottom[u] += v % 2 == 0 ? term : -term;
        }
    for (size_t u = 0; u < EdgeLength; ++u)
        Edges.push_back(int32_t(top[u] / 1024));
    for (size_t u = 0; u < EdgeLength; ++u)
        Edges.push_back(int32_t(bottom[u] / 1024));
}

// The strongest shift may be an edge of the photo further down, or a later
// misreading; so the first MCU with evidence of a quarter of the strongest
// begins the rise of the earliest clear break. A shift's evidence rises over
// the row's worth of MCUs before it to its top at the shift, half a row after
// a rise that reaches a quarter of the strongest at the latest.
TBreak FirstBrokenMCU(const std::vector<TComponentLevels>& Components, size_t MCUsPerRow, size_t MCURows)
{
    const size_t mcus = MCUsPerRow * MCURows;
    if (mcus == 0)
        return {};
    std::vector<double> evidence(mcus, 0.0);
    for (const TComponentLevels& component : Components) {
        const std::vector<double> shift = ShiftEvidence(Steps(component, MCUsPerRow, MCURows), MCUsPerRow);
        for (size_t i = 0; i < mcus; ++i)
            evidence[i] += shift[i];
    }
    const double strongest = *std::max_element(evidence.begin(), evidence.end());
    const auto rise = std::find_if(evidence.begin(), evidence.end(), [&](double e) { return 6 * e >= strongest; });
    const auto riseEnd = rise + long(std::min(MCUsPerRow + 1, size_t(evidence.end() - rise)));
    const size_t shifted = size_t(std::max_element(rise, riseEnd) - evidence.begin());
    const size_t seam = FirstSeamMCU(Components, MCUsPerRow, MCURows);
    const size_t sure[] = {FirstImpossibleMCU(Components, MCUsPerRow, MCURows), FirstSlippedMCU(Components, MCUsPerRow, MCURows),
                           // A seam with next to nothing on one side, by either end of a row, is
                           // also what an edge of the photo along a row of MCUs leaves.
                           seam % MCUsPerRow >= 2 && seam % MCUsPerRow + 3 <= MCUsPerRow ? seam : mcus};
    TBreak found;
    found.MCU = std::min({shifted, seam, *std::min_element(std::begin(sure), std::end(sure))});
    // Every sign lies at the break or after it.
    found.Confirmed = std::any_of(std::begin(sure), std::end(sure),
                                  [&](size_t at) { return at < mcus && at - found.MCU <= 2 * MCUsPerRow; });
    return found;
}

} // namespace DamageStart
