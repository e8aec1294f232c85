// TFileGridModel: the table behind the file grid SgFiles. It shows the rows a
// refresh copied into it (TGridRows) and formats a cell only when the view
// asks for it, so a refresh of a million rows is one pass over the list and
// one model reset. Row 0 of the model is the first row under the headings;
// with no data rows the model still shows one empty row, as the grid always
// keeps a row under its headings.
//
// Only the comment column can be selected and edited. A typed description
// stays in its cell until the next refill, as text typed into a string grid
// would; list generation and "add to verification list" read it back through
// Description().
#pragma once

#include "lists/localeformat.h"
#include "model/listcheckkind.h"
#include "ui/models/gridrows.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <string>

class TFileGridModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFileGridModel)

public:
    enum TColumn {
        gcFileName,
        gcDimension,
        gcSize,
        gcCheckFigure,
        gcError,
        gcComment,
        gcColumnCount
    };
    // Roles for the cell drawing and hints: what a row stands for.
    enum TRole {
        RowReferenceRole = Qt::UserRole + 1, // int: entry index + 1, -(line index + 1), 0 for none
        StatusRole,                          // int: file status 0..5, or TGridRows::StatusMissing/StatusNone
        DuplicateFlagsRole,                  // int: the entry's duplicate flags
    };
    // Design widths and row height; the window fits the widths to its font.
    static constexpr std::array<int, gcColumnCount> ColumnWidths{177, 77, 65, 79, 64, 310};
    static constexpr int RowHeight = 19;

    // Every heading a column carries at one time or another, the one at start
    // first: column 1 "dimension" or "resolution", column 3 the check figure
    // shown ("CRC-32", "checksum", "32K checksum", in the order of their
    // display items). Empty for no such column.
    static QStringList Headings(int column);

    explicit TFileGridModel(QObject* parent = nullptr);

    // A cell may be selected (and edited) exactly when it is in the comment column.
    static bool SgFilesSelectCell(int column) { return column == gcComment; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QString Heading(int column) const;
    void SetHeading(int column, const QString& text);

    // Starts a refill: resets the model, empties the rows (keeping their
    // memory) and forgets typed descriptions. listCheckKind names the kind of
    // a differing check figure in the status column. Every BeginRefill must be
    // followed by EndRefill, also when the fill stops early.
    TGridRows& BeginRefill(TListCheckKind listCheckKind);
    void EndRefill();

    const TGridRows& Rows() const { return m_rows; }
    // Model row `row` for an update in place, without a refill; the caller
    // then tells the views with RowsChanged.
    TGridRows::TRow& EditRow(int row) { return m_rows.Row(row); }
    // Rows first to last (inclusive) show other values now.
    void RowsChanged(int first, int last);
    // The description shown in model row `row`, typed text included, as UTF-8
    // bytes; the row's own bytes when nothing was typed; empty for no such row.
    std::string Description(int row) const;

private:
    QString CellText(int row, int column) const;

    TGridRows m_rows;
    TListCheckKind m_listCheckKind = lkNone;
    TLocaleFormat m_locale;
    QHash<int, QString> m_typedDescriptions;
    std::array<QString, gcColumnCount> m_headings;
};
