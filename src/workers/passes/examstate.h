// Where the examination of the current file list stands. The pipeline moves it
// on; it decides whether a verification compares check figures and whether the
// end of a pass ends the busy state.
#pragma once

#include <cstdint>

enum TExamState : uint8_t {
    esNotStarted = 0,  // no examination since the last file search
    esRunning = 1,     // the examination pass has been started
    esDone = 2,        // every entry has its examination result
};
