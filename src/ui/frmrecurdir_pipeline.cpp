// The window's side of the work pipeline: the creation and shutdown of the
// background threads, "&Perform filesearch", the commands that start passes
// (sort orders, duplicate modes, "&Check filesizes"), the handler of the
// workers' reports and the entry points the other commands call. Each is a
// thin step into TPipeline (workers/), which holds the chain's steps and
// reaches the window back through TWindowHost; the window only shows.
#include "ui/frmrecurdir.h"

#include "ui/models/filegridmodel.h"
#include "ui/windowhost.h"
#include "ui/models/statuscounters.h"
#include "ui/statuspanels.h"
#include "workers/passes/byteprogresstext.h"
#include "workers/algorithms/duplicatefinder.h"
#include "workers/passes/pipeline.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace {

// Often enough that the speed and the time left look alive, seldom enough
// that the panel costs nothing beside the examination.
constexpr int BytesInterval = 250;  // milliseconds

} // namespace

void TFrmRecurDir::CreateWorkers()
{
    FHost = std::make_unique<TWindowHost>(*this);
    FPipeline = std::make_unique<TPipeline>(*FHost, FFileList, FCheckList);
}

void TFrmRecurDir::RunPostedCall()
{
    if (FHost)
        FHost->RunPostedCall();
}

void TFrmRecurDir::MiStopClick()
{
    FPipeline->Stop();
    FArchiveStop = true;
}

void TFrmRecurDir::ShowRestCaption()
{
    // Without a list no verification refreshes the counts after this.
    ShowRunSummary();
    NotifyRunEnd();
    if (!FPipeline->Stopped()) {
        SbStatus->SetText(0, QLatin1String(FixedStatusCaption));
        return;
    }
    // The examiners may still be finishing the entries they had begun.
    RunWhenIdle([this] {
        if (!FPipeline->Stopped())
            return;  // a new search has begun since
        const auto total = int64_t(FFileList.size());
        const QString text = StatusCounters::StoppedText(total - NotExaminedCount(), total);
        WidenCaptionPanel(text);
        SbStatus->SetText(0, text);
    });
}

void TFrmRecurDir::ShowRunSummary()
{
    // While a search chain works the counts are not final; after a stop panel 0
    // says how far it got, and a summary would read like a finished run.
    const bool ended = !Busy() && ExamState() == esDone && !FPipeline->Stopped();
    QString text;
    if (ended)
        text = FMarkingSummary.isEmpty() ? FCountsSummary : FMarkingSummary + QStringLiteral("; ") + FCountsSummary;
    LbSummary->setToolTip(text);
    LbSummary->setText(LbSummary->fontMetrics().elidedText(text, Qt::ElideRight, LbSummary->maximumWidth()));
    LbSummary->setVisible(!text.isEmpty());
}

int64_t TFrmRecurDir::NotExaminedCount() const
{
    if (!FPipeline->Stopped())
        return 0;
    return std::count_if(FFileList.begin(), FFileList.end(), [](const auto& entry) { return !entry->Header; });
}

void TFrmRecurDir::FollowExaminationBytes(bool Visible)
{
    if (!FBytesTimer) {
        FBytesTimer = new QTimer(this);
        FBytesTimer->setInterval(BytesInterval);
        connect(FBytesTimer, &QTimer::timeout, this, &TFrmRecurDir::ShowExaminationBytes);
    }
    // Called on every gauge step too: only a change of visibility counts.
    if (Visible && !FBytesTimer->isActive()) {
        ShowExaminationBytes();
        FBytesTimer->start();
    } else if (!Visible) {
        FBytesTimer->stop();
        FitCaptionPanel();
    }
}

void TFrmRecurDir::ShowExaminationBytes()
{
    // After a stop, or once the pass has ended, panel 0 is the pipeline's again.
    if (FPipeline->ExamState() != esRunning)
        return;
    // The rows fill in with the text, at the same pace.
    ShowExaminedRows(FPipeline->TakeExamined());
    const TByteSnapshot bytes = FPipeline->ExaminationBytes();
    // Panel 0 keeps its width, so the counters beside it stay where they are;
    // a text too long for it is elided, whole in its hint.
    if (bytes.Running)
        SbStatus->SetText(0, QString::fromStdString(ByteProgress::Text(bytes)));
}

void TFrmRecurDir::StopWorkers()
{
    // Every thread ends before the lists are freed; none waits on the window meanwhile.
    StopArchiveCheck();
    if (FPipeline)
        FPipeline->Shutdown();
}

void TFrmRecurDir::MiPerformFileSearchClick()
{
    FRunClock.start();
    // A new search ends what was said of the last one.
    FMarkingSummary.clear();
    FCountsSummary.clear();
    ShowRunSummary();
    LoadIndexOf(DirectoryLines());
    FPipeline->MiPerformFileSearchClick(DirectoryLines(), QFile::encodeName(EdName->text()).toStdString());
}

void TFrmRecurDir::WMWorkerDone(int Kind, TPassGeneration Generation)
{
    // The pipeline takes the chain's next step; what it changes on the
    // window comes back through TWindowHost.
    FPipeline->WMWorkerDone(Kind, Generation);
}

void TFrmRecurDir::StartVerification()
{
    FPipeline->StartVerification();
}

void TFrmRecurDir::RunWhenIdle(std::function<void()> Job)
{
    FPipeline->RunExclusive(std::move(Job));
}

bool TFrmRecurDir::AtRest() const
{
    return FPipeline->AtRest();
}

bool TFrmRecurDir::Busy() const
{
    return FPipeline->Busy();
}

TExamState TFrmRecurDir::ExamState() const
{
    return FPipeline->ExamState();
}

// Qt has toggled the check mark by the time this runs.
void TFrmRecurDir::MiCheckFilesizesClick()
{
    FCheckSizes = MiCheckFilesizes->isChecked();
    FPipeline->CheckFilesizesChanged();
}

// Qt has toggled the check mark by the time this runs. An examination copies
// the setting when it starts, so it takes effect at the next file search.
void TFrmRecurDir::MiDecodeImageDataClick()
{
    FDecodeImages = MiDecodeImageData->isChecked();
    FPipeline->SetDecodeImages(FDecodeImages);
}

void TFrmRecurDir::MiSortNameClick(QAction* Sender)
{
    Sender->setChecked(true);
    const std::optional<TSortOrder> order = SortOrderFromCode(Sender->data().toInt());
    if (!order)
        return;
    const TSortOrder oldOrder = FSortOrder;
    FSortOrder = *order;
    FPipeline->SortOrderChosen(oldOrder, FSortOrder);
}

// A heading sorts as its sorting option does, so the menu's radio mark
// follows; a second click on the same heading sorts the other way round:
// the name column between full path and name, the size column between
// ascending and descending. The status column has one order, problems
// first; the other columns have none.
void TFrmRecurDir::SgFilesHeadingClick(int Column)
{
    QAction* item = nullptr;
    if (Column == TFileGridModel::gcFileName)
        item = FSortOrder == soFullPath ? MiSortName : MiSortPath;
    else if (Column == TFileGridModel::gcSize)
        item = FSortOrder == soSizeAscending ? MiSortSizeDesc : MiSortSizeAsc;
    else if (Column == TFileGridModel::gcError)
        item = MiSortStatus;
    // Disabled while a pass works on the list, like the menu items.
    if (item && item->isEnabled())
        item->trigger();
}

void TFrmRecurDir::MiDuplicateNoneClick()
{
    MiDuplicateNone->setChecked(true);
    FPipeline->DuplicateModeChosen(dmNone);
}

void TFrmRecurDir::MiDuplicateByNameClick()
{
    MiDuplicateByName->setChecked(true);
    FPipeline->DuplicateModeChosen(dmByName);
}

void TFrmRecurDir::MiDuplicateBySizeClick()
{
    MiDuplicateBySize->setChecked(true);
    FPipeline->DuplicateModeChosen(dmBySize);
}

void TFrmRecurDir::ConnectPipelineCommands()
{
    connect(MiPerformFileSearch, &QAction::triggered, this, &TFrmRecurDir::MiPerformFileSearchClick);
    connect(MiStop, &QAction::triggered, this, &TFrmRecurDir::MiStopClick);
    connect(MiCheckFilesizes, &QAction::triggered, this, &TFrmRecurDir::MiCheckFilesizesClick);
    connect(MiDecodeImageData, &QAction::triggered, this, &TFrmRecurDir::MiDecodeImageDataClick);
    for (QAction* item : {MiSortName, MiSortPath, MiSortSizeAsc, MiSortSizeDesc, MiSortStatus})
        connect(item, &QAction::triggered, this, [this, item] { MiSortNameClick(item); });
    connect(SgFiles->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrmRecurDir::SgFilesHeadingClick);
    connect(MiDuplicateNone, &QAction::triggered, this, &TFrmRecurDir::MiDuplicateNoneClick);
    connect(MiDuplicateByName, &QAction::triggered, this, &TFrmRecurDir::MiDuplicateByNameClick);
    connect(MiDuplicateBySize, &QAction::triggered, this, &TFrmRecurDir::MiDuplicateBySizeClick);
}
