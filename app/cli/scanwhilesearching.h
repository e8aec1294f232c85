// The scan of a plain search (no duplicates to mark, storage that may be read
// as listed): the files are examined while the search still lists them, and
// each line is printed as soon as the files before it in the list order are
// done, so the first lines show while the rest is read (searchexamination.h).
// The lines, the summary and the exit code are those of the scan through the
// whole pipeline.
#pragma once

#include "entrylines.h"
#include "interruption.h"

#include "workers/io/filesearch.h"
#include "workers/io/readplan.h"
#include "workers/algorithms/sortorder.h"

#include "model/fileentry.h"
#include "model/filehashes.h"

struct TScanWhileSearching {
    TSearchRequest Search;
    TSortOrder Order = soFullPath;
    bool Decode = false;
    THashKinds Hashes = 0;
};

// Searches and examines into Files (empty), printing as it goes; returns the
// exit code. Files holds the entries in walk order at the end.
int ScanWhileSearching(const TScanWhileSearching& Scan, const TReadPlan& Plan, const TInterruption& Interruption,
                       const TAppendEntryLine& AppendLine, TFileList& Files);

// Whether an examined entry makes a scan end with "needs attention":
// unreadable, damaged, or found damaged or no JPEG by the deep check.
bool ScanNeedsAttention(const TFileEntry& Entry);
