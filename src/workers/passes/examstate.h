// Where the examination of the current file list stands. The pipeline's steps
// move it on; it decides whether a verification compares check figures,
// whether its statuses may sort the list again, and whether a stop finds the
// list sorted.
#pragma once

#include <cstdint>

enum TExamState : uint8_t {
    esNotStarted = 0,  // no examination since the last file search
    esRunning = 1,     // the examination pass has been started
    esDone = 2,        // every entry has its examination result
};
