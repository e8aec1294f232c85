// The window's side of the work pipeline: the creation and shutdown of the
// background threads, "&Perform filesearch", the commands that start passes
// (sort orders, duplicate modes, "&Check filesizes") and the entry points the
// other commands call. Each is a thin step into TPipeline (workers/), which
// holds the chain's logic and reaches the window back through TWindowHost.
#include "ui/frmrecurdir.h"

#include "ui/windowhost.h"
#include "workers/duplicatefinder.h"
#include "workers/pipeline.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>

void TFrmRecurDir::CreateWorkers()
{
    FHost = std::make_unique<TWindowHost>(*this);
    FPipeline = std::make_unique<TPipeline>(*FHost, FFileList, FCheckList, FExamState, FBusy);
}

void TFrmRecurDir::StopWorkers()
{
    // Every thread ends before the lists are freed; none waits on the window meanwhile.
    if (FPipeline)
        FPipeline->Shutdown();
}

void TFrmRecurDir::MiPerformFileSearchClick()
{
    FPipeline->MiPerformFileSearchClick(DirectoryLines(), QFile::encodeName(EdName->text()).toStdString());
}

void TFrmRecurDir::SortFiles()
{
    FPipeline->SortFiles();
}

void TFrmRecurDir::WMWorkerDone(int Kind)
{
    FPipeline->WMWorkerDone(Kind);
}

void TFrmRecurDir::StartVerification()
{
    FPipeline->StartVerification();
}

void TFrmRecurDir::StartDuplicates(uint8_t Mode)
{
    FPipeline->StartDuplicates(Mode);
}

void TFrmRecurDir::GeneratorDone()
{
    FPipeline->GeneratorDone();
}

void TFrmRecurDir::RunWhenIdle(std::function<void()> Job)
{
    FPipeline->RunExclusive(std::move(Job));
}

bool TFrmRecurDir::PassesIdle() const
{
    return FPipeline->Idle();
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
    const uint8_t oldOrder = FSortOrder;
    FSortOrder = uint8_t(Sender->data().toInt());
    FPipeline->SortOrderChosen(oldOrder, FSortOrder);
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
    connect(MiCheckFilesizes, &QAction::triggered, this, &TFrmRecurDir::MiCheckFilesizesClick);
    connect(MiDecodeImageData, &QAction::triggered, this, &TFrmRecurDir::MiDecodeImageDataClick);
    for (QAction* item : {MiSortName, MiSortPath, MiSortSizeAsc, MiSortSizeDesc})
        connect(item, &QAction::triggered, this, [this, item] { MiSortNameClick(item); });
    connect(MiDuplicateNone, &QAction::triggered, this, &TFrmRecurDir::MiDuplicateNoneClick);
    connect(MiDuplicateByName, &QAction::triggered, this, &TFrmRecurDir::MiDuplicateByNameClick);
    connect(MiDuplicateBySize, &QAction::triggered, this, &TFrmRecurDir::MiDuplicateBySizeClick);
}
