// How the window tells what the integrity index says of a file: when it was
// last verified (last found good) and the last change a check named, in the
// local time zone. The grid's hint and the details pane show the same text.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

class TIndexSnapshot;

namespace IndexHints {

// "last verified 2026-12-16 05:30, last change: edited 2026-12-15 22:10";
// "never verified" for a file the index has never found good; empty when
// Index is null or does not hold the file at FullPath.
QString HistoryText(const TIndexSnapshot* Index, const std::string& FullPath);
// A time the index stores (nanoseconds since the epoch), to the minute.
QString TimeText(int64_t Ns);

}  // namespace IndexHints
