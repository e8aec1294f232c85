// TIndexReader: reads a check's files side by side, one thread per processor,
// each through its own buffer and SHA-256 context, with the read-ahead of the
// examination keeping the device busy (workers/io/readahead.h). The calling
// thread reads nothing itself: it takes the results in batches, in the order
// of the jobs, while the readers go on, so that the check writes each batch
// to the index in one transaction without holding the reads up.
#pragma once

#include "index/changeclassifier.h"

#include "workers/passes/byteprogress.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct TReadJob {
    std::string Path;      // the path to open
    TFileIdentity Listed;  // the file as the search found it
    bool Decode = false;   // also decode its image data
    // Also take the SHA-256. A re-read of a file that looks unchanged leaves
    // it out: its 32-bit figures tell whether the recorded content is still
    // there, and only a file where they do not is read again for the hash.
    bool Hash = true;
};

struct TReadResult {
    bool Done = false;  // false: the stop came before this file
    TReadOutcome Outcome;
};

struct TReadSettings {
    unsigned Readers = 1;
    size_t Depth = 0;                   // files the read-ahead may hint ahead; 0: none
    bool ReadsEndOnlyAtTheEnd = false;  // a local file system: a small file is read in one call
    size_t BatchFiles = 256;            // results handed over at a time
};

// Positions of the jobs read, each batch in job order, and all results.
using TTakeBatch = std::function<void(const std::vector<size_t>& Positions, std::vector<TReadResult>& Results)>;

// Reads Jobs, adding each file's listed size to Progress, and hands every
// file read to Take on the calling thread, a batch at a time: the jobs from
// the first one not handed over on, once BatchFiles of them are read, and at
// the end whatever was read. No file is begun once Stop() is true, so a stop
// ends the reading within one file per reader. Show runs on the calling
// thread a few times a second, for a display of Progress.
// One file read as the readers read it, on the calling thread.
TReadOutcome ReadOneForIndex(const TReadJob& Job, const TReadSettings& Settings);

void ReadForIndex(const std::vector<TReadJob>& Jobs, const TReadSettings& Settings,
                  const std::function<bool()>& Stop, TByteProgress& Progress, const TTakeBatch& Take,
                  const std::function<void()>& Show);
