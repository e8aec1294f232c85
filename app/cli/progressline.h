// TProgressLine: the examination's bytes, speed and time left as one line on
// standard error, redrawn in place with a carriage return, for a user who
// watches a terminal. It draws only when standard error is a terminal, so a
// log file or a pipe never receives a byte of it, and at most a few times a
// second however often it is asked.
#pragma once

#include "workers/passes/byteprogresstext.h"

#include <chrono>
#include <cstddef>

class TProgressLine final {
public:
    // Draws only when standard error is a terminal now.
    TProgressLine();
    // Takes the line away, so nothing after it is printed behind a bar.
    ~TProgressLine() { Clear(); }
    TProgressLine(const TProgressLine&) = delete;
    TProgressLine& operator=(const TProgressLine&) = delete;

    // Redraws the line for bytes when a pass runs and the last draw is old
    // enough; takes it away when no pass runs.
    void Show(const TByteSnapshot& bytes);
    // Erases a line drawn, leaving the cursor at the start of its row.
    void Clear();

private:
    bool m_enabled;
    bool m_drawn = false;
    std::chrono::steady_clock::time_point m_lastDraw{};
};
