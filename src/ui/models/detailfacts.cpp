#include "ui/models/detailfacts.h"

#include "lists/listoptions.h"
#include "lists/localeformat.h"
#include "ui/models/displayoptions.h"
#include "ui/models/filegridmodel.h"
#include "ui/models/gridhints.h"
#include "ui/models/gridtext.h"
#include "ui/models/indexhints.h"

#include <QFile>

#include <optional>

namespace DetailFacts {

namespace {

QString Decoded(const std::string& bytes)
{
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

QString SizeText(int64_t size)
{
    return QString::fromStdString(FormatThousands(size, TLocaleFormat::Current()));
}

// The name the list's check figure goes by; a list without one is compared
// by nothing, and the file's CRC-32 is shown.
QString FigureLabel(TListCheckKind listCheckKind)
{
    if (const std::optional<THashKind> hash = HashKindOf(listCheckKind))
        return QString::fromLatin1(HashTags[*hash]);
    const QStringList names = TFileGridModel::Headings(TFileGridModel::gcCheckFigure);
    return names.value(ShownFigureOf(listCheckKind).value_or(sfCRC32));
}

void Compare(TDetailField& field, const QString& listed, const QString& found)
{
    field.Listed = listed;
    field.Found = found;
    field.Differs = !listed.isEmpty() && !found.isEmpty() && listed != found;
}

// The line's side of every field; a line without a figure of a kind leaves it empty.
void FillListed(TDetailFacts& facts, const std::string& name, const TCheckEntry& line, TListCheckKind listCheckKind)
{
    facts.Fields[TDetailFacts::dfName].Listed = Decoded(name);
    if (line.Size != SizeNotListed)
        facts.Fields[TDetailFacts::dfSize].Listed = SizeText(line.Size);
    if (line.Width != 0 || line.Height != 0)
        facts.Fields[TDetailFacts::dfDimensions].Listed = GridText::DimensionText(line.Width, line.Height);
    if (HashKindOf(listCheckKind))
        facts.Fields[TDetailFacts::dfCheckFigure].Listed = QString::fromStdString(line.Hash);
    else if (listCheckKind != lkNone)
        facts.Fields[TDetailFacts::dfCheckFigure].Listed = GridText::CheckFigureText(line.CheckFigure);
    if (line.HasImageCRC)
        facts.Fields[TDetailFacts::dfImageCRC].Listed = GridText::CheckFigureText(line.ImageCRC32);
}

// The file's side, in the same spelling, compared with what the line gave.
void FillFound(TDetailFacts& facts, const TFileEntry& entry, const TCheckEntry* line, TListCheckKind listCheckKind)
{
    auto compare = [&facts](TDetailFacts::TField field, const QString& found) {
        Compare(facts.Fields[field], facts.Fields[field].Listed, found);
    };
    compare(TDetailFacts::dfName, Decoded(entry.Name));
    // A line may name the file by its path below the common folder: only
    // the name proper can differ.
    TDetailField& name = facts.Fields[TDetailFacts::dfName];
    name.Differs = !name.Listed.isEmpty() && name.Listed.section(QLatin1Char('/'), -1) != name.Found;
    facts.FullPath = Decoded(entry.FullPath());
    facts.FilePath = entry.FullPath();
    const TJFIFHeader* header = entry.Header.get();
    if (!header || header->FUnreadable) {
        // Nothing of the bytes of a file that could not be read is known,
        // its size included; the search's size is the one there is.
        compare(TDetailFacts::dfSize, header ? QString() : SizeText(entry.Size));
        if (header)
            facts.HeaderMessage = Decoded(header->FReadError);
        return;
    }
    compare(TDetailFacts::dfSize, SizeText(entry.Size));
    compare(TDetailFacts::dfDimensions, GridText::DimensionText(header->FWidth, header->FHeight));
    if (const std::optional<THashKind> hash = HashKindOf(listCheckKind))
        compare(TDetailFacts::dfCheckFigure, QString::fromStdString(header->FHashes.Hex[*hash]));
    else
        compare(TDetailFacts::dfCheckFigure, GridText::CheckFigureText(CheckFigureOf(*header, listCheckKind)));
    if (const std::optional<uint32_t> crc = header->ImageCRC(line && line->HasImageCRC ? line->ImageCRCKind
                                                                                        : uint8_t(icImageData)))
        compare(TDetailFacts::dfImageCRC, GridText::CheckFigureText(*crc));
    facts.HeaderMessage = QString::fromLatin1(header->StatusText());
    facts.Density = QStringLiteral("X = %1 by Y = %2 dots per %3")
                        .arg(header->FXDensity)
                        .arg(header->FYDensity)
                        .arg(QString::fromLatin1(GridHints::DensityUnitName(header->FDensityUnits)));
    if (!header->FDecoded) {
        facts.Decode = QString::fromLatin1(NotDecoded);
        return;
    }
    const TDecodeResult& decode = header->FDecode;
    facts.Decode = QString::fromStdString(decode.Summary());
    // The decoder's messages are ASCII; a clean file has none.
    if (!decode.Message.empty())
        facts.Decode += QStringLiteral(": %1").arg(QString::fromLatin1(decode.Message.c_str()));
    facts.Damaged = header->Damaged();
    facts.IntactRows = decode.IntactRows;
    facts.ImageRows = decode.ImageRows;
}

}  // namespace

TDetailFacts For(int32_t Reference, const TFileList& Files, bool FilesReadable, const TCheckList& Lines,
                 bool LinesReadable, TListCheckKind ListCheckKind, const TIndexSnapshot* Index)
{
    TDetailFacts facts;
    const QStringList labels{QStringLiteral("name"), QStringLiteral("size"), QStringLiteral("dimensions"),
                             FigureLabel(ListCheckKind), QStringLiteral("image data CRC-32")};
    for (int field = 0; field < TDetailFacts::dfFieldCount; ++field)
        facts.Fields[size_t(field)].Label = labels[field];

    if (Reference < 0) {
        const int64_t index = -int64_t(Reference) - 1;
        if (!LinesReadable || index >= Lines.Count())
            return {};
        FillListed(facts, Lines.Name(int(index)), Lines.Entry(int(index)), ListCheckKind);
        facts.Known = true;
        return facts;
    }
    const int64_t index = int64_t(Reference) - 1;
    if (Reference == 0 || !FilesReadable || index >= int64_t(Files.size()))
        return {};
    const TFileEntry& entry = *Files[size_t(index)];
    // The line a file was judged against names it back; a link read while the
    // lines may not be read is left out, as the grid's hint leaves it out.
    const TCheckEntry* line = nullptr;
    if (LinesReadable && entry.Status != fsUnlisted && Lines.ValidIndex(entry.ListIndex)) {
        line = &Lines.Entry(entry.ListIndex);
        FillListed(facts, Lines.Name(entry.ListIndex), *line, ListCheckKind);
    }
    FillFound(facts, entry, line, ListCheckKind);
    facts.IndexHistory = IndexHints::HistoryText(Index, entry.FullPath());
    facts.Known = true;
    return facts;
}

}  // namespace DetailFacts
