// The deep check: decodes a file's image data with libjpeg and tells whether
// it is whole (TDecodeResult, model/jfifheader.h). The library's warnings are
// caught by an error manager of our own, classified by their code, and never
// printed; its fatal errors end the decode instead of the process.
#pragma once

#include "model/jfifheader.h"

#include <cstddef>
#include <cstdint>

// Where the decoder takes the file's bytes from, piece by piece, in order.
class TJPEGByteSource {
public:
    virtual ~TJPEGByteSource() = default;
    // The next piece of the file and its length; null (or Length 0) at the end.
    // A piece stays valid until the next call. A read that fails may raise:
    // the decode then ends and the exception goes on to the caller.
    virtual const uint8_t* Next(size_t& Length) = 0;
    // Starts the pieces over from the file's first byte, for a second reading
    // of a damaged file; false where they cannot be had again.
    virtual bool Rewind() { return false; }
};

namespace JPEGDecodeCheck {

// Most memory one decode may take (the coefficients of a progressive file
// are held whole): a file needing more is "not decodable", never a failed
// allocation of the process.
inline constexpr long MaxMemory = 512L * 1024 * 1024;
// More scans than any encoder writes; a file with more is damaged rather than
// a way to keep the decoder busy for ever.
inline constexpr int MaxScans = 1000;

// The output scale the check decodes at: 1/8 reads every coefficient as the
// full size does, and gives the same verdicts, at a fraction of the time.
inline constexpr unsigned CheckScaleDenom = 8;

// Decodes the bytes Source gives at 1/ScaleDenom of the size (1, 2, 4 or 8).
// Never fails for any content: every input ends in a verdict. Only an
// exception from Source leaves it.
TDecodeResult Decode(TJPEGByteSource& Source, unsigned ScaleDenom = CheckScaleDenom);
// The same over Length bytes at Data.
TDecodeResult Decode(const uint8_t* Data, size_t Length, unsigned ScaleDenom = CheckScaleDenom);

} // namespace JPEGDecodeCheck
