// The details pane beside the grid and the file commands for the grid's
// current row ("Open containing folder", "Open with the default viewer",
// "Copy path").
//
// The pane follows the current row, the rows a refresh rewrites and the
// figures a pass fills in. A pass moves and rewrites the entries while it
// runs, so the facts are read only when the pipeline is at rest, as the
// grid's hints are; until then the pane keeps what it shows and looks again
// a few times a second, while it is shown at all.
#include "ui/frmrecurdir.h"

#include "ui/models/detailfacts.h"
#include "ui/detailspane.h"
#include "ui/models/filegridmodel.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QSplitter>
#include <QTableView>
#include <QTimer>

namespace {

constexpr int RestPollMs = 250;

}  // namespace

void TFrmRecurDir::ConnectDetailsPane()
{
    PnDetails = new TDetailsPane(FileActions, Panel1);
    PnDetails->setObjectName(QStringLiteral("PnDetails"));
    PnDetails->hide();
    auto* splitter = new QSplitter(Qt::Horizontal, Panel1);
    splitter->setObjectName(QStringLiteral("SpDetails"));
    splitter->setChildrenCollapsible(false);
    delete Panel1->layout()->replaceWidget(SgFiles, splitter);
    splitter->addWidget(SgFiles);
    splitter->addWidget(PnDetails);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    FDetailsTimer = new QTimer(this);
    FDetailsTimer->setSingleShot(true);
    FDetailsTimer->setInterval(RestPollMs);
    connect(FDetailsTimer, &QTimer::timeout, this, &TFrmRecurDir::ShowCurrentDetails);
    connect(MiShowDetails, &QAction::triggered, this, &TFrmRecurDir::MiShowDetailsClick);
    connect(SgFiles->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFrmRecurDir::ShowCurrentDetails);
    connect(SgFilesModel, &QAbstractItemModel::modelReset, this, &TFrmRecurDir::ShowCurrentDetails);
    connect(SgFilesModel, &QAbstractItemModel::dataChanged, this, &TFrmRecurDir::ShowCurrentDetails);

    // The grid's popup acts on the row it was opened on, which a click of
    // either button makes the current one.
    connect(PmGrid, &QMenu::aboutToShow, this, [this] {
        const bool file = CurrentRowReference() > 0 && AtRest();
        for (QAction* item : {MiOpenContainingFolder, MiOpenWithViewer, MiCopyPath})
            item->setEnabled(file);
    });
    auto currentPath = [this] {
        return DetailFacts::For(CurrentRowReference(), FFileList, AtRest(), FCheckList, !FCheckListBusy,
                                FListCheckKind)
            .FilePath;
    };
    connect(MiOpenContainingFolder, &QAction::triggered, this,
            [this, currentPath] { FileActions.OpenContainingFolder(currentPath()); });
    connect(MiOpenWithViewer, &QAction::triggered, this,
            [this, currentPath] { FileActions.OpenWithViewer(currentPath()); });
    connect(MiCopyPath, &QAction::triggered, this, [currentPath] { TFileActions::CopyPath(currentPath()); });
}

int32_t TFrmRecurDir::CurrentRowReference() const
{
    const QModelIndex current = SgFiles->currentIndex();
    if (!current.isValid())
        return 0;
    return SgFilesModel->index(current.row(), 0).data(TFileGridModel::RowReferenceRole).toInt();
}

void TFrmRecurDir::ShowCurrentDetails()
{
    if (!PnDetails->isVisible())
        return;
    if (!AtRest()) {
        FDetailsTimer->start();
        return;
    }
    PnDetails->Show(DetailFacts::For(CurrentRowReference(), FFileList, true, FCheckList, !FCheckListBusy,
                                     FListCheckKind, FIndex.get()));
}

void TFrmRecurDir::MiShowDetailsClick()
{
    PnDetails->setVisible(MiShowDetails->isChecked());
    if (PnDetails->isVisible())
        ShowCurrentDetails();
    else
        PnDetails->Clear();
}
