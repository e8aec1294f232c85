/*
 * Draws the examination's byte progress as one line on standard error, only when that is a
 * terminal and at most every 250 milliseconds; Clear erases it and does nothing when no line is
 * drawn.
 */
#include "progressline.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(250);
constexpr int BarWidth = 20;
// Carriage return, then erase to the end of the row (ECMA-48 EL).
constexpr const char* EraseRow = "\r\033[K";

} // namespace

TProgressLine::TProgressLine() : m_enabled(isatty(STDERR_FILENO) == 1) {}

void TProgressLine::Show(const TByteSnapshot& bytes)
{
    if (!m_enabled)
        return;
    if (!bytes.Running) {
        Clear();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // The first draw is never held back.
    if (m_drawn && now - m_lastDraw < RedrawInterval)
        return;
    m_lastDraw = now;
    const std::string line = EraseRow + ByteProgress::Bar(bytes, BarWidth) + ' ' + ByteProgress::Text(bytes);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    m_drawn = true;
}

void TProgressLine::Clear()
{
    if (!m_drawn)
        return;
    std::fputs(EraseRow, stderr);
    std::fflush(stderr);
    m_drawn = false;
}
