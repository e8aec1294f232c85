// TIndexReader: reads a check's files side by side, one thread per processor,
// each through its own buffer and SHA-256 context, as the examination does.
// The files come in batches, so that the check writes each batch to the index
// in one transaction while no read is in flight: what a kill leaves behind is
// always whole batches.
#pragma once

#include "index/changeclassifier.h"

#include "analysis/readbuffer.h"
#include "analysis/streamhashes.h"
#include "workers/byteprogress.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TReadJob {
    std::string Path;      // the path to open
    TFileIdentity Listed;  // the file as the search found it
    bool Decode = false;   // also decode its image data
};

struct TReadResult {
    bool Done = false;  // false: the stop came before this file
    TReadOutcome Outcome;
};

class TIndexReader final {
public:
    explicit TIndexReader(unsigned Readers);
    ~TIndexReader();
    TIndexReader(const TIndexReader&) = delete;
    TIndexReader& operator=(const TIndexReader&) = delete;

    // Reads Jobs into Results (same order), adding each file's listed size to
    // Progress. No file is begun once Stop() is true, so a stop ends the batch
    // within one file per reader. Tick runs on the calling thread between its
    // own files, for a display that must be drawn from there.
    void Read(const std::vector<TReadJob>& Jobs, std::vector<TReadResult>& Results,
              const std::function<bool()>& Stop, const std::function<void()>& Tick, TByteProgress& Progress);

private:
    struct TReader {
        TReadBuffer Buffer;
        TStreamHashes Hashes{HashKindBit(hkSHA256)};
    };
    std::vector<std::unique_ptr<TReader>> m_readers;
};
