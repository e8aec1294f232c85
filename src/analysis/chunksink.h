// TChunkSink: one consumer of a file's bytes as the file reader passes them,
// chunk after chunk in file order, while each chunk is still in cache
// (analysis/filemapping.h). The check figures, the image-data CRC and the
// strong hashes are each one, so a file is read once whatever is asked of it.
#pragma once

#include <cstddef>
#include <cstdint>

class TChunkSink {
public:
    // Starts a new file, forgetting any bytes taken before.
    virtual void Begin() = 0;
    // Takes the next Length bytes of the file, at most TReadBuffer::ChunkSize.
    // Every chunk but the last holds a whole number of CheckFigures::MarkerFlagBlock
    // bytes, so each starts on a block (and a word) of the file.
    virtual void Update(const uint8_t* Data, size_t Length) = 0;

protected:
    // Sinks are owned and destroyed as what they are, never through this.
    ~TChunkSink() = default;
};
