// Reads a text file line by line through a fixed buffer. Lines end at CR LF,
// LF or CR, and a last line without an end counts. The file is never held in
// memory as a whole: a list of ten million lines costs one line at a time.
// What makes it fiddly is a CR at the very end of one buffer fill whose LF
// arrives with the next, and lines longer than any sane list line: those are
// skipped whole (up to their end) instead of growing without bound.
#pragma once

#include "platform/ioresult.h"

#include <cstddef>
#include <string>
#include <vector>

class TLineReader final {
public:
    // Lines longer than maxLineLength bytes are skipped, not returned.
    explicit TLineReader(size_t maxLineLength);
    ~TLineReader();
    TLineReader(const TLineReader&) = delete;
    TLineReader& operator=(const TLineReader&) = delete;

    // Opens path for reading; the result carries the system's error on failure.
    // Anything but a regular file is refused (RequireRegularFile) without
    // waiting or reading, and nothing stays open then.
    TIoResult Open(const std::string& path);
    // Stores the next line (without its end) in line and returns true; returns
    // false at the end of the file or on a read error, which Result() then holds.
    bool Next(std::string& line);
    const TIoResult& Result() const { return m_result; }

private:
    // Refills the buffer; false at the end of the file or on an error.
    bool Fill();

    size_t m_maxLineLength;
    int m_fd = -1;
    std::vector<char> m_buffer;
    size_t m_position = 0;
    size_t m_end = 0;
    bool m_afterCr = false;  // the last line ended with CR: an LF right after it belongs to it
    TIoResult m_result;
};
