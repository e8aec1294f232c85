// Where damage in a picture's entropy-coded data begins, read from the
// decoded picture itself.
//
// A decoder notices corrupt data late: after a flipped bit it reads on out of
// step, making blocks of noise or a picture shifted in brightness, until a
// code it cannot read, or the end of the data, gives it away, often many rows
// further down. What it decoded in between still shows where the break is.
// Neighbouring blocks of a photo have nearly the same level (the DC value of
// each 8 x 8 block); from the first corrupt block on, a block's level departs
// from the block above it far more often and further. So the levels are read
// in decoding order, each as its distance from the one above, and the point
// is sought where these distances turn from small to large for good: the one
// change point of a cumulative sum (CUSUM). Its row is where the damage was
// seen to begin.
//
// What makes it hard is that the answer must never claim too much. The change
// point falls at the first block that looks broken, which can come some
// blocks after the first that is, so the caller takes it as an estimate, keeps
// a margin, and says that the damage may start earlier.
#pragma once

#include <cstddef>
#include <cstdint>

namespace DamageStart {

// Levels holds Rows rows of Width block levels, top row first, as decoded up
// to where the damage was noticed. Returns the row of the first block whose
// level breaks away from the rows above for good (0 .. Rows - 1); 0 when no
// clear break shows (the picture may be broken from its top) and for an
// empty picture.
size_t FirstBrokenRow(const uint8_t* Levels, size_t Width, size_t Rows);

} // namespace DamageStart
