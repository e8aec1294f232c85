// Cell drawing and hints of the file grid: the delegate that colours the
// rows, bold headings, the three colour options of the popup menu, and what
// moving the mouse over the grid does (the hint text, the popup menu offered
// or not, its list commands and its tag).
#include "ui/frmrecurdir.h"

#include "ui/models/filegridmodel.h"
#include "ui/gridcelldelegate.h"
#include "ui/models/gridhints.h"
#include "ui/gridmousewatcher.h"
#include "ui/models/indexhints.h"

#include <QAction>
#include <QHeaderView>
#include <QTableView>
#include <QToolTip>

void TFrmRecurDir::ConnectGridDrawing()
{
    SgFiles->setItemDelegate(new TGridCellDelegate(MiUseColors, MiUseBoldFonts, MiUseBackground, SgFiles));
    QFont headingFont = SgFiles->horizontalHeader()->font();
    headingFont.setBold(true);
    SgFiles->horizontalHeader()->setFont(headingFont);

    new TGridMouseWatcher(
        SgFiles, [this](int Column, int Row) { SgFilesMouseMove(Column, Row); }, [this] { return SgFilesHint; });

    connect(MiUseColors, &QAction::triggered, this, &TFrmRecurDir::MiUseColorsClick);
    connect(MiUseBoldFonts, &QAction::triggered, this, &TFrmRecurDir::MiUseBoldFontsClick);
    connect(MiUseBackground, &QAction::triggered, this, &TFrmRecurDir::MiUseBackgroundClick);
}

void TFrmRecurDir::SgFilesMouseMove(int Column, int Row)
{
    // The comment column has its own editor and no popup; the headings offer
    // the popup like the cells below them.
    const Qt::ContextMenuPolicy popup =
        Column == TFileGridModel::gcComment ? Qt::NoContextMenu : Qt::CustomContextMenu;
    SgFiles->setContextMenuPolicy(popup);
    SgFiles->horizontalHeader()->setContextMenuPolicy(popup);
    for (QAction* item : {MiAddToList, MiForceToList, MiRenameFileToListName, MiUpdateListForFile})
        item->setEnabled(false);
    if (Column < 0 || Row < 0)
        return;
    if (QPoint(Column, Row) != LastHintCell) {
        QToolTip::hideText();
        LastHintCell = QPoint(Column, Row);
    }
    const bool heading = Row == 0;
    const int32_t reference =
        heading ? 0 : SgFilesModel->index(Row - 1, 0).data(TFileGridModel::RowReferenceRole).toInt();
    // The busy flag alone does not cover every pass: a re-sort after a
    // sort-order change, or a verification started by a command, runs with it
    // off and moves or rewrites entries meanwhile. Until the pipeline is at
    // rest, the entries are not read at all (the row's own copy still draws it).
    const bool filesReadable = AtRest();
    const TGridHint hint =
        GridHints::HintFor(Column, heading, reference, FFileList, filesReadable, FCheckList, !FCheckListBusy);
    MiAddToList->setEnabled(hint.AddToListEnabled);
    MiForceToList->setEnabled(hint.ForceToListEnabled);
    MiRenameFileToListName->setEnabled(hint.RenameToListNameEnabled);
    MiUpdateListForFile->setEnabled(hint.UpdateListEnabled);
    if (hint.Tag >= 0)
        PmGridTag = hint.Tag;
    SgFilesHint = CutCellText(Column, Row) + hint.Text;
    // What the index says of the file: the entry may be read only at rest.
    if (filesReadable && reference > 0 && size_t(reference) <= FFileList.size()) {
        const QString history = IndexHints::HistoryText(FIndex.get(), FFileList[size_t(reference) - 1]->FullPath());
        if (!history.isEmpty())
            SgFilesHint += QStringLiteral("\r\n") + history;
    }
}

QString TFrmRecurDir::CutCellText(int Column, int Row) const
{
    if (Row < 1 || Column == TFileGridModel::gcComment)
        return {};
    const QModelIndex cell = SgFilesModel->index(Row - 1, Column);
    const QString text = cell.data().toString();
    // Measured in bold, as coloured rows are drawn: cut in either weight.
    QFont font = SgFiles->font();
    font.setBold(true);
    if (TGridCellDelegate::ShownText(Column, text, QFontMetrics(font), SgFiles->visualRect(cell)) == text)
        return {};
    return text + QStringLiteral("\r\n");
}

void TFrmRecurDir::MiUseColorsClick()
{
    // The item's check mark has already been toggled by the click.
    MiUseBoldFonts->setEnabled(MiUseColors->isChecked());
    MiUseBackground->setEnabled(MiUseColors->isChecked());
    SgFiles->viewport()->update();
}

void TFrmRecurDir::MiUseBoldFontsClick() { SgFiles->viewport()->update(); }

void TFrmRecurDir::MiUseBackgroundClick() { SgFiles->viewport()->update(); }
