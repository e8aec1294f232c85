// Creation, layout and destruction of the main window. The layout follows the
// window's design sizes: a band of 130 pixels across the top with the
// directory list and, on its right, the file pattern and the progress gauge;
// the grid filling the rest; a status line of seven panels at the bottom. The
// widths of the grid's columns, of the panels and of the window are fitted to
// the font once everything is built (frmrecurdir_fit.cpp).
#include "ui/frmrecurdir.h"

#include "model/lists.h"
#include "ui/windowhost.h"
#include "workers/passes/pipeline.h"
#include "ui/models/filegridmodel.h"
#include "ui/filegridview.h"
#include "ui/models/fontscale.h"
#include "ui/models/statuscounters.h"
#include "ui/statuspanels.h"
#include "ui/trkgauge.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

TFrmRecurDir::TFrmRecurDir(QWidget* parent)
    : QMainWindow(parent)
{
    BuildLayout();
    BuildMenus();
    BuildGridPopup();
    BuildDirectoryPopup();
    ConnectCommands();
    ConnectGridCommands();
    ConnectGridDrawing();
    ConnectPipelineCommands();
    ConnectMarkingCommands();
    ConnectListEditCommands();
    ConnectIndexCommands();
    ConnectListCommands();
    ConnectDetailsPane();
    FormCreate();
    FitToFont();
}

TFrmRecurDir::~TFrmRecurDir()
{
    // The grid and the directory list outlive this body: closing the grid
    // commits an open comment editor, and the list's model resets as it goes;
    // their signals must not reach a window already half destroyed.
    disconnect(SgFilesModel, nullptr, this, nullptr);
    disconnect(SgFiles->selectionModel(), nullptr, this, nullptr);
    disconnect(LbPaths->model(), nullptr, this, nullptr);
    FormDestroy();
}

void TFrmRecurDir::BuildLayout()
{
    // Fixed sizes are the design's, grown with the window's font.
    const TFontScale scale(font());
    // Files dropped anywhere on the window add their directories.
    setAcceptDrops(true);

    auto* central = new QWidget(this);
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);

    Panel2 = new QWidget(central);
    Panel2->setFixedHeight(scale.Height(130));
    auto* topLayout = new QHBoxLayout(Panel2);
    topLayout->setContentsMargins(4, 4, 4, 4);
    topLayout->setSpacing(0);

    LbPaths = new QListWidget(Panel2);
    LbPaths->setObjectName(QStringLiteral("LbPaths"));
    LbPaths->setToolTip(QStringLiteral("drop a file from a directory you would like to list"));
    LbPaths->setUniformItemSizes(true);
    LbPaths->setSelectionMode(QAbstractItemView::SingleSelection);
    topLayout->addWidget(LbPaths, 1);

    Panel3 = new QWidget(Panel2);
    Panel3->setFixedWidth(scale.Width(147));
    auto* sideLayout = new QVBoxLayout(Panel3);
    sideLayout->setContentsMargins(10, 10, 10, 10);
    sideLayout->setSpacing(4);
    Label1 = new QLabel(QStringLiteral("File pattern:"), Panel3);
    EdName = new QLineEdit(QStringLiteral("*.JPG*"), Panel3);
    EdName->setObjectName(QStringLiteral("EdName"));
    EdName->setToolTip(QStringLiteral("determines which files get listed"));
    // A file dropped onto the pattern field adds its directory like anywhere
    // else on the window, instead of pasting its address into the pattern.
    EdName->setAcceptDrops(false);
    sideLayout->addWidget(Label1);
    sideLayout->addWidget(EdName);
    sideLayout->addStretch(1);
    GgCRC = new TrkGauge(Panel3);
    GgCRC->setObjectName(QStringLiteral("GgCRC"));
    GgCRC->setFixedHeight(scale.Height(26));
    GgCRC->SetBevel(TBevelShape::bvFrame);
    GgCRC->SetBevelMargin(3);
    GgCRC->SetForeColor(QColor(255, 255, 0));
    GgCRC->SetBackColor(QColor(0, 0, 128));
    GgCRC->setVisible(false);
    sideLayout->addWidget(GgCRC);
    topLayout->addWidget(Panel3);

    Panel1 = new QWidget(central);
    auto* gridLayout = new QVBoxLayout(Panel1);
    gridLayout->setContentsMargins(4, 4, 4, 4);
    SgFilesModel = new TFileGridModel(this);
    SgFiles = new TFileGridView(Panel1);
    SgFiles->setObjectName(QStringLiteral("SgFiles"));
    SgFiles->setModel(SgFilesModel);
    SgFiles->setShowGrid(true);
    SgFiles->setWordWrap(false);
    SgFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    SgFiles->setSelectionBehavior(QAbstractItemView::SelectItems);
    SgFiles->setEditTriggers(QAbstractItemView::AllEditTriggers);
    SgFiles->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    SgFiles->verticalScrollBar()->setTracking(true);
    SgFiles->verticalHeader()->hide();
    SgFiles->verticalHeader()->setMinimumSectionSize(1);
    SgFiles->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SgFiles->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    SgFiles->horizontalHeader()->setHighlightSections(false);
    gridLayout->addWidget(SgFiles);

    centralLayout->addWidget(Panel2);
    centralLayout->addWidget(Panel1, 1);
    setCentralWidget(central);

    // Panel widths, like the column widths, are fitted to the font by FitToFont.
    SbStatus = new TStatusPanels(std::vector<int>(7, 0), this);
    SbStatus->setObjectName(QStringLiteral("SbStatus"));
    SbStatus->setFixedHeight(scale.Height(19));
    setStatusBar(SbStatus);
    SbStatus->SetText(0, QLatin1String(FixedStatusCaption));
    for (int panel = StatusCounters::FirstPanel; panel <= StatusCounters::LastPanel; ++panel)
        SbStatus->SetText(panel, StatusCounters::StartText(panel));
    LbUnreadable = new QLabel(SbStatus);
    LbUnreadable->setObjectName(QStringLiteral("LbUnreadable"));
    LbUnreadable->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    LbUnreadable->setToolTip(QStringLiteral(
        "files that could not be read, or that another file fits the same line as well: their hint says which; "
        "files a stopped examination did not reach, which have no figures and are left out of generated lists"));
    LbUnreadable->hide();
    SbStatus->addPermanentWidget(LbUnreadable);
    LbListSuspect = new QLabel(SbStatus);
    LbListSuspect->setObjectName(QStringLiteral("LbListSuspect"));
    LbListSuspect->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    LbListSuspect->setToolTip(QStringLiteral("every examined file with a line differs from it: the list may be of "
                                             "another kind or layout; marking asks again before it acts"));
    LbListSuspect->hide();
    SbStatus->addPermanentWidget(LbListSuspect);
    LbSummary = new QLabel(SbStatus);
    LbSummary->setObjectName(QStringLiteral("LbSummary"));
    // Room for a summary of the usual kind; a longer one is cut, whole in the hint.
    LbSummary->setMaximumWidth(scale.Width(260));
    LbSummary->hide();
    SbStatus->addPermanentWidget(LbSummary);
}

void TFrmRecurDir::FormCreate()
{
    setWindowTitle(QLatin1String(WindowCaption));
    CreateWorkers();

    FFileList.clear();
    FCheckList.Clear();

    FListCheckKind = lkNone;
    FMarkAction = maRenameToBad;
    FRecurse = MiRecurseSubdirectories->isChecked();
    FCheckSizes = MiCheckFilesizes->isChecked();
    FDecodeImages = MiDecodeImageData->isChecked();
    FPipeline->SetDecodeImages(FDecodeImages);
    FShowUnlisted = MiShowUnlistedFiles->isChecked();
    FShowOnlyBad = MiShowOnlyBadFiles->isChecked();
    FIncludeSize = MiIncludeFilesize->isChecked();
    FIncludeDimension = MiIncludeDimension->isChecked();
    FIncludeDescriptions = MiIncludeDescriptions->isChecked();
    FIncludeImageCRC = MiIncludeImageCRC->isChecked();
    FListHasDimensions = MiListHasDimensions->isChecked();
    FListHasCheckFigure = MiListHasCheckFigure->isChecked();
    FAllowSpacedNames = MiAllowForSpacedNames->isChecked();
    FPathDisplay = pdHideCommonParts;
    FListFormat = lfText;

    if (!MiGenerateHTML->isChecked()) {
        MiHTMLTables->setEnabled(false);
        MiHTMLTables->setChecked(false);
    }

    FShownCheckKind = sfCRC32;
    FSortOrder = soFullPath;

    // The grid's two rows at start are its headings and the model's empty row.
    for (int column = 0; column < TFileGridModel::gcColumnCount; ++column)
        SgFilesModel->SetHeading(column, TFileGridModel::Headings(column).constFirst());
}

void TFrmRecurDir::FormDestroy()
{
    StopWorkers();
    ClearFileList(FFileList, FCheckList);
    ClearCheckList(FFileList, FCheckList);
}
