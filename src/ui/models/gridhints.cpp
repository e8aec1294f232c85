// Hint texts of the file grid.
#include "ui/models/gridhints.h"

#include "ui/models/gridtext.h"

#include "lists/checklistedit.h"
#include "lists/renametolist.h"

#include <QFile>

namespace GridHints {

namespace {

// The same position as gcComment in TFileGridModel's columns; cells in this column always get the
// resizeable hint.
constexpr int CommentColumn = 5;
// The last entry also serves every code outside 0..3, so DensityUnitName never indexes out of
// range.
constexpr const char* DensityUnitNames[] = {"unknown", "inch", "cm", "error"};

TGridHint Resizeable() { return {QString::fromLatin1(ResizeableHint)}; }

}  // namespace

const char* DensityUnitName(int32_t DensityUnits)
{
    return DensityUnits >= 0 && DensityUnits <= 3 ? DensityUnitNames[DensityUnits] : DensityUnitNames[3];
}

QString FileHint(const TFileEntry& Entry)
{
    const QString name = QFile::decodeName(QByteArray::fromStdString(Entry.Name));
    // An entry without a header has not been examined, so its hint is just its name.
    if (!Entry.Header)
        return name;
    const TJFIFHeader& header = *Entry.Header;
    // A file that could not be read has no header to describe: the cause is
    // all there is to say.
    if (header.FUnreadable)
        return QStringLiteral("%1: %2").arg(name, QFile::decodeName(QByteArray::fromStdString(header.FReadError)));
    // The density line follows CR LF. For example, 72 by 72 with units 1 reads "density is X = 72
    // by Y = 72 dots per inch".
    QString hint = QStringLiteral("%1: %2\r\ndensity is X = %3 by Y = %4 dots per %5")
                       .arg(name, QString::fromLatin1(header.StatusText()))
                       .arg(header.FXDensity)
                       .arg(header.FYDensity)
                       .arg(QString::fromLatin1(DensityUnitName(header.FDensityUnits)));
    if (header.FDecoded)
        hint += DecodeHint(header);
    return hint;
}

QString ListedAsHint(const TFileEntry& Entry, const TCheckList& Lines)
{
    const bool ambiguous = Entry.Status == fsAmbiguous;
    // Only reconciled or ambiguous files have a line to name, and only while ListIndex is still
    // valid for Lines; anything else yields empty text, which appends nothing.
    if ((!IsReconciledStatus(Entry.Status) && !ambiguous) || !Lines.ValidIndex(Entry.ListIndex))
        return {};
    const QString line = QFile::decodeName(QByteArray::fromStdString(Lines.Name(Entry.ListIndex)));
    if (ambiguous)
        return QStringLiteral("\r\nanother file fits the line %1 as well as this one: which is its photo "
                              "cannot be told, so neither is judged against it")
            .arg(line);
    return QStringLiteral("\r\nlisted as %1").arg(line);
}

QString DecodeHint(const TJFIFHeader& Header)
{
    QString text = QStringLiteral("\r\nimage data %1").arg(QString::fromStdString(Header.FDecode.Summary()));
    // The decoder's messages are ASCII; a message of a clean file is empty.
    if (!Header.FDecode.Message.empty())
        text += QStringLiteral(": %1").arg(QString::fromLatin1(Header.FDecode.Message.c_str()));
    if (Header.FHasImageCRC)
        text += QStringLiteral("\r\nimage data CRC-32 %1").arg(GridText::CheckFigureText(Header.FImageCRC32));
    return text;
}

TGridHint HintFor(int Column, bool Heading, int32_t Reference, const TFileList& Files, bool FilesReadable,
                  const TCheckList& Lines, bool LinesReadable)
{
    // Heading cells, the placeholder row (Reference 0) and the comment column all get the
    // resizeable hint.
    if (Heading || Reference == 0 || Column == CommentColumn)
        return Resizeable();
    if (Reference < 0) {
        const int64_t line = -int64_t(Reference) - 1;
        if (LinesReadable && line < Lines.Count())
            return {QString::fromLatin1(ListLineHint)};
        return Resizeable();
    }
    const int64_t index = int64_t(Reference) - 1;
    // A reference past the end names an entry gone since the grid was filled, so it gets the
    // resizeable hint instead of a read.
    if (!FilesReadable || index >= int64_t(Files.size()))
        return Resizeable();
    const TFileEntry& entry = *Files[size_t(index)];
    TGridHint hint{FileHint(entry)};
    // A link is read only while the lines may be.
    if (LinesReadable)
        hint.Text += ListedAsHint(entry, Lines);
    // Add needs an unlisted file and Force needs a list mismatch. Update and Rename stay off while
    // the lines may not be read, because both look up lines.
    hint.AddToListEnabled = entry.Status == fsUnlisted;
    hint.ForceToListEnabled = IsListMismatch(entry.Status);
    if (LinesReadable) {
        hint.UpdateListEnabled = !CheckListEdit::PairedFiles(Files, Lines, int32_t(index)).empty();
        hint.RenameToListNameEnabled = !FilesToRenameToList(Files, Lines, int32_t(index)).empty();
    }
    // The tag is the zero-based entry index, for example 4 for Reference 5; only file rows set it.
    hint.Tag = int32_t(index);
    return hint;
}

}  // namespace GridHints
