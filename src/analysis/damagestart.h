// Where damage in a picture's entropy-coded data begins, read from the
// coefficients the decoder took from it.
//
// A decoder notices corrupt data late: after a flipped bit it reads a few
// codes out of step, finds its step again, and reads on until the end of the
// data or a code it cannot read gives the loss away, often many rows further
// down. What the misread codes leave behind is a break in the blocks' levels:
// a block's level (its DC coefficient) is coded as its difference from the
// level of the block before, so one difference read wrong shifts the level of
// every later block of that component by the same amount, and a stretch read
// out of step makes them wander. In the picture that is a step between each
// block and the block above it along one row of MCUs from the damaged one on,
// the same step all along, in blocks that elsewhere follow their neighbours
// above; a photo's own edges rarely run exactly one row wide from a given
// MCU to the same MCU of the next row. Where the decoder stays in step after
// one level read wrong, that step is the same in every block of the seam it
// leaves, however faint it is beside the photo's own edges, which no edge
// keeps up along both halves of two rows.
//
// A decoder that finds its step again a whole number of MCUs off reads on
// in step to the end of the data, and only there finds it short or long:
// from the slip on each block holds what belongs some MCUs further along
// (or back), the picture moved along its rows, often with little change of
// level. The rows above it then meet it better that many MCUs along than
// straight above, which the samples along the blocks' top and bottom edges
// show wherever the picture is not flat: the seam of a slip.
//
// The answer must never claim too much. The break is sought as the earliest
// clear one, so that an edge of the photo itself can only make it early, and
// the caller keeps a margin and says that the damage may start earlier. A
// break seen only as a shift of the levels is weak evidence: a DC value read
// wrong in a flat sky shifts it by a few steps, less than the horizon below
// does, and a slip there changes nothing else. So the answer says whether a
// surer sign confirms the break, and the caller, where it has reason to
// expect such faint damage, trusts no row above an unconfirmed one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace DamageStart {

// The levels of one component's blocks, row by row, Width blocks a row; each
// MCU holds H x V of them.
struct TComponentLevels {
    int H = 1, V = 1;
    size_t Width = 0;
    std::vector<int32_t> Levels;  // DC coefficients times Quantum: 8 times the mean sample less 128
    int32_t Quantum = 1;          // the DC coefficient's quantization step
    std::vector<uint8_t> Filled;  // 1 where every AC coefficient of the block is set
    // For each block, its top and bottom rows of samples, each as the
    // EdgeLength coefficients of its 1-D DCT (AddEdges): what the block
    // shows to the blocks above and below it.
    std::vector<int32_t> Edges;
};

constexpr size_t EdgeLength = 8;

// Appends to Edges the top and bottom rows of samples of the block whose
// coefficients, in natural order, are Coefficients times Quanta.
void AddEdges(const int16_t* Coefficients, const uint16_t* Quanta, std::vector<int32_t>& Edges);

// Where the levels break, and how far that can be trusted.
struct TBreak {
    size_t MCU = 0;  // the index, in decoding order, of the first MCU that breaks clearly
    // Whether a sign that no photo's own edge gives (a seam, a slip, a block
    // no picture makes) lies within two rows of MCUs of it. Without one, the
    // break rests on a shift of the levels alone, which a photo's horizon
    // gives as well, and a fainter break may lie above it unseen.
    bool Confirmed = false;
};

// Where the levels of the first MCURows x MCUsPerRow MCUs first break
// clearly; MCU 0 for no MCU.
TBreak FirstBrokenMCU(const std::vector<TComponentLevels>& Components, size_t MCUsPerRow, size_t MCURows);

} // namespace DamageStart
