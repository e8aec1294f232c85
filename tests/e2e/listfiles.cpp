/*
 * Builds verification-list files in four layouts from TListLine rows and reads files back as raw
 * bytes. Write turns each row into one line, using shared helpers for the hex check figure and the
 * dimension. Save puts Write's bytes on disk. Load returns a file's bytes so a scenario can
 * compare them before and after a command.
 */
#include "listfiles.h"

#include <QFile>

namespace {

// Zero-padded to eight digits and upper-cased: 0xABCDEF gives "00ABCDEF".
QString Hex8(uint32_t figure)
{
    return QStringLiteral("%1").arg(figure, 8, 16, QLatin1Char('0')).toUpper();
}

QString Dimension(const TListLine& line)
{
    return QStringLiteral("%1 x %2").arg(line.Width).arg(line.Height);
}

} // namespace

QByteArray ListFiles::Write(TLayout layout, const std::vector<TListLine>& lines)
{
    QStringList out;
    switch (layout) {
    case lfText:
        // The text layout has a title, a blank line and column heads before the rows, and a count
        // line after them. A width of -12 pads the name on the right, while 8 and 11 pad size and
        // dimension on the left.
        out << QStringLiteral("My photos, checked by hand") << QString()
            << QStringLiteral("Name        Size    W x H   CRC       Notes");
        for (const TListLine& l : lines)
            out << QStringLiteral("%1  %2  %3  %4  %5")
                       .arg(l.Name, -12).arg(l.Size, 8).arg(Dimension(l), 11).arg(Hex8(l.Figure), l.Description);
        out << QStringLiteral("Count of files: %1").arg(lines.size());
        break;
    case lfHtmlTable:
        out << QStringLiteral("<html><body><table>")
            << QStringLiteral("<tr><th>Name</th><th>Size</th><th>W x H</th><th>CRC</th><th>Notes</th></tr>");
        // Name and notes are HTML-escaped, so an & or < in them stays text inside the cell.
        for (const TListLine& l : lines)
            out << QStringLiteral("  <tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>")
                       .arg(l.Name.toHtmlEscaped())
                       .arg(l.Size)
                       .arg(Dimension(l), Hex8(l.Figure), l.Description.toHtmlEscaped());
        out << QStringLiteral("</table></body></html>");
        break;
    case lfCsv:
        // CSV quotes the three text fields and leaves size and check figure bare.
        out << QStringLiteral("\"Name\",\"Size\",\"Dimension\",\"CRC\",\"Notes\"");
        for (const TListLine& l : lines)
            out << QStringLiteral("\"%1\", %2, \"%3\", %4, \"%5\"")
                       .arg(l.Name).arg(l.Size).arg(Dimension(l), Hex8(l.Figure), l.Description);
        break;
    case lfTabDelimited:
        out << QStringLiteral("Name\tSize\tDimension\tCRC\tNotes");
        for (const TListLine& l : lines)
            out << QStringLiteral("%1\t%2\t%3\t%4\t%5")
                       .arg(l.Name).arg(l.Size).arg(Dimension(l), Hex8(l.Figure), l.Description);
        break;
    }
    // Every line ends in CRLF, the last one included, so even an empty rows vector gives a file
    // ending in a line break.
    return out.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

bool ListFiles::Save(const QString& path, TLayout layout, const std::vector<TListLine>& lines)
{
    QFile file(path);
    // Truncate drops the tail of an older, longer file; a failed open or a write returning -1
    // gives false.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(Write(layout, lines)) >= 0;
}

QByteArray ListFiles::Load(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}
