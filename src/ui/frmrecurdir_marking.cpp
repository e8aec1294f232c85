// The "&Marking" menu: re-running the verification that marks bad files,
// choosing the action, and carrying it out in the background. The action runs
// as a marker pass in the pipeline's turn order; its completion re-sorts, and
// the pipeline refreshes and re-verifies from there.
#include "ui/frmrecurdir.h"

#include "lists/markfiles.h"
#include "workers/markerthread.h"
#include "workers/pipeline.h"

#include <QAction>
#include <QGuiApplication>

#include <memory>

namespace {

// The question for each TMarkAction, in tag order.
const char* const MarkQuestions[maDelete + 1] = {
    "Rename marked (other than unknown) files to *.BAD",
    "Add '.BAD' to marked (other than unknown) files' names",
    "Delete all marked (other than unknown) files",
};

} // namespace

void TFrmRecurDir::ConnectMarkingCommands()
{
    connect(MiMarkBadFiles, &QAction::triggered, this, &TFrmRecurDir::MiMarkBadFilesClick);
    for (QAction* item : {MiRenameToBAD, MiAddBADToName, MiDeleteBadFiles})
        connect(item, &QAction::triggered, this, [this, item] { MiRenameToBADClick(item); });
    connect(MiExecuteMarkingOption, &QAction::triggered, this, &TFrmRecurDir::MiExecuteMarkingOptionClick);
}

void TFrmRecurDir::MiMarkBadFilesClick()
{
    // Only the start is under the hourglass; the pass itself shows the busy arrow.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    StartVerification();
    QGuiApplication::restoreOverrideCursor();
}

void TFrmRecurDir::MiRenameToBADClick(QAction* Sender)
{
    Sender->setChecked(true);
    if (const auto action = MarkActionFromCode(Sender->data().toInt()))
        FMarkAction = *action;
}

void TFrmRecurDir::MiExecuteMarkingOptionClick()
{
    if (!Dialogs.Show(this, TMessageDialogs::mdConfirmation, QLatin1String(MarkQuestions[FMarkAction])))
        return;
    FPipeline->StartMarkingRun(
        std::make_unique<TMarkerThread>(FFileList, FCheckList, FMarkAction, FListCheckKind));
}
