// Verification lists written the way other people's tools write them, in the
// four layouts the window reads, from a few lines of figures. The scenarios
// use them to see each layout read and verified; they are built here from
// plain text rules, not with the program's own list writer.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct TListLine {
    QString Name;
    int64_t Size = 0;
    int Width = 0;
    int Height = 0;
    uint32_t Figure = 0;
    QString Description;
};

namespace ListFiles {

enum TLayout {
    lfText,
    lfHtmlTable,
    lfCsv,
    lfTabDelimited,
};

// The whole file, with a heading and a total line that the reader must skip.
QByteArray Write(TLayout layout, const std::vector<TListLine>& lines);
// Writes it to path; false on failure.
bool Save(const QString& path, TLayout layout, const std::vector<TListLine>& lines);
// The whole file at path as it is on disk, to compare before and after a
// command; "<unreadable>" when it cannot be read.
QByteArray Load(const QString& path);

} // namespace ListFiles
