/*
 * Serves the grid's cells from the TGridRows a refill leaves behind, and formats each cell's text
 * only when CellText is asked for it. A refill runs BeginRefill (model reset begun, rows and typed
 * text cleared, list kind and locale captured), then the caller's filling of the returned rows,
 * then EndRefill. Updates in place go through EditRow and RowsChanged instead. Text typed into
 * comment cells lives apart in m_typedDescriptions, keyed by row, and both CellText and
 * Description prefer it to the row's own bytes.
 */
#include "ui/models/filegridmodel.h"

#include "ui/models/gridtext.h"

#include <QFile>

namespace {

QByteArray RawBytes(std::string_view text)
{
    // Wraps the bytes without copying, so the result must not outlive the text it views; each
    // caller converts it at once.
    return QByteArray::fromRawData(text.data(), qsizetype(text.size()));
}

} // namespace

TFileGridModel::TFileGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int TFileGridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // Reports at least one row even when empty, so the grid keeps a row under its headings; that
    // placeholder row shows blank cells.
    return std::max(1, m_rows.Count());
}

int TFileGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : gcColumnCount;
}

QVariant TFileGridModel::data(const QModelIndex& index, int role) const
{
    if (!hasIndex(index.row(), index.column(), index.parent()))
        return {};
    const int row = index.row();
    // Only the placeholder row of an empty grid lacks a TGridRows row; its roles report 0 or
    // StatusNone.
    const bool hasRow = row < m_rows.Count();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return CellText(row, index.column());
    case RowReferenceRole:
        return hasRow ? m_rows.Row(row).Reference : 0;
    case StatusRole:
        return int(hasRow ? m_rows.Row(row).Status : TGridRows::StatusNone);
    case DuplicateFlagsRole:
        return hasRow ? m_rows.Row(row).DuplicateFlags : 0;
    default:
        return {};
    }
}

QString TFileGridModel::CellText(int row, int column) const
{
    // Typed text is checked before the row bound, so a comment typed into the placeholder row of
    // an empty grid still shows.
    if (column == gcComment) {
        auto typed = m_typedDescriptions.constFind(row);
        if (typed != m_typedDescriptions.constEnd())
            return *typed;
    }
    if (row >= m_rows.Count())
        return {};
    const TGridRows::TRow& r = m_rows.Row(row);
    switch (column) {
    case gcFileName:
        return QFile::decodeName(RawBytes(m_rows.Name(row)));
    case gcDimension:
        switch (r.Dimension) {
        case TGridRows::dsWidthHeight:
            return GridText::DimensionText(r.DimensionA, r.DimensionB);
        case TGridRows::dsDensity:
            return GridText::DensityText(r.DimensionA, r.DimensionB, r.DensityUnits);
        default:
            return QStringLiteral("---");
        }
    case gcSize:
        return GridText::SizeText(r.Size, m_locale);
    case gcCheckFigure:
        // A row whose dimension is unknown has no figure to show, so its check figure column shows
        // "---", as the dimension column does.
        return r.Dimension == TGridRows::dsUnknown ? QStringLiteral("---")
                                                   : GridText::CheckFigureText(r.CheckFigure);
    case gcError:
        // StatusMissing is spelled out here. Every other status comes from GridText::StatusText,
        // which takes the list's kind to name a differing check figure.
        if (r.Status == TGridRows::StatusMissing)
            return QStringLiteral("missing");
        return QLatin1String(GridText::StatusText(r.Status, m_listCheckKind));
    case gcComment:
        return QString::fromUtf8(RawBytes(m_rows.Description(row)));
    default:
        return {};
    }
}

bool TFileGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !hasIndex(index.row(), index.column(), index.parent())
        || !SgFilesSelectCell(index.column()))
        return false;
    // Typed text replaces any earlier text for that row and stays until the next BeginRefill; the
    // row's own description is left untouched.
    m_typedDescriptions.insert(index.row(), value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags TFileGridModel::flags(const QModelIndex& index) const
{
    if (!hasIndex(index.row(), index.column(), index.parent()))
        return Qt::NoItemFlags;
    if (SgFilesSelectCell(index.column()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    return Qt::ItemIsEnabled;
}

QVariant TFileGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= gcColumnCount)
        return {};
    return m_headings[size_t(section)];
}

QStringList TFileGridModel::Headings(int column)
{
    switch (column) {
    case gcFileName:
        return {QStringLiteral("filename")};
    case gcDimension:
        return {QStringLiteral("dimension"), QStringLiteral("resolution")};
    case gcSize:
        return {QStringLiteral("size")};
    case gcCheckFigure:
        return {QStringLiteral("CRC-32"), QStringLiteral("checksum"), QStringLiteral("32K checksum")};
    case gcError:
        return {QStringLiteral("error")};
    case gcComment:
        return {QStringLiteral("comment")};
    default:
        return {};
    }
}

QString TFileGridModel::Heading(int column) const
{
    if (column < 0 || column >= gcColumnCount)
        return {};
    return m_headings[size_t(column)];
}

void TFileGridModel::SetHeading(int column, const QString& text)
{
    // Unchanged text emits nothing, so setting the same heading again does not repaint the header.
    if (column < 0 || column >= gcColumnCount || m_headings[size_t(column)] == text)
        return;
    m_headings[size_t(column)] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

TGridRows& TFileGridModel::BeginRefill(TListCheckKind listCheckKind)
{
    beginResetModel();
    m_rows.Clear();
    m_typedDescriptions.clear();
    m_listCheckKind = listCheckKind;
    // The locale is captured once per refill, so every row's size uses the same format until the
    // next refill.
    m_locale = TLocaleFormat::Current();
    return m_rows;
}

void TFileGridModel::RowsChanged(int first, int last)
{
    emit dataChanged(index(first, 0), index(last, gcColumnCount - 1));
}

void TFileGridModel::EndRefill()
{
    endResetModel();
}

std::string TFileGridModel::Description(int row) const
{
    auto typed = m_typedDescriptions.constFind(row);
    if (typed != m_typedDescriptions.constEnd())
        return typed->toUtf8().toStdString();
    if (row < 0 || row >= m_rows.Count())
        return {};
    return std::string(m_rows.Description(row));
}
