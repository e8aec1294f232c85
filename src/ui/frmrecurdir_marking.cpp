// The "&Marking" menu: re-running the verification that marks bad files,
// choosing the action, and carrying it out in the background. The action runs
// as a marker pass in the pipeline's turn order; its completion re-sorts, and
// the pipeline refreshes and re-verifies from there.
//
// The question before the action names how many files it takes and the first
// of them, so that a list read the wrong way (every photo "bad") shows before
// anything happens; when every examined file differs from its line the window
// asks a second time, naming that.
#include "ui/frmrecurdir.h"

#include "lists/markfiles.h"
#include "ui/models/runsummary.h"
#include "workers/passes/markerthread.h"
#include "workers/passes/pipeline.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace {

// The question for each TMarkAction, in tag order.
const char* const MarkQuestions[maTrash + 1] = {
    "Rename marked (other than unknown) files to *.BAD",
    "Add '.BAD' to marked (other than unknown) files' names",
    "Delete all marked (other than unknown) files",
    "Move all marked (other than unknown) files to the Trash",
};

// What follows the question for an action that removes files: where they go.
const char* const RemovalNotes[maTrash + 1] = {
    nullptr,
    nullptr,
    "They are removed for good: they do not go to the Trash.",
    "The desktop's file manager can restore them from there.",
};

// The files named in a question; the rest are counted.
constexpr int NamedFiles = 5;

// "3 files: a.jpg, b.jpg, c.jpg", "7 files: a.jpg, ..., e.jpg and 2 more",
// or that none is marked.
QString FilesNamed(const TFileList& files)
{
    QStringList names;
    int count = 0;
    for (const auto& entry : files) {
        if (!IsBadStatus(entry->Status))
            continue;
        if (++count <= NamedFiles)
            names << QFile::decodeName(QByteArray::fromStdString(entry->Name));
    }
    if (count == 0)
        return QStringLiteral("No file is marked.");
    QString text = count == 1 ? QStringLiteral("1 file: ") : QStringLiteral("%1 files: ").arg(count);
    text += names.join(QStringLiteral(", "));
    if (count > NamedFiles)
        text += QStringLiteral(" and %1 more").arg(count - NamedFiles);
    return text;
}

} // namespace

void TFrmRecurDir::ConnectMarkingCommands()
{
    connect(MiMarkBadFiles, &QAction::triggered, this, &TFrmRecurDir::MiMarkBadFilesClick);
    for (QAction* item : {MiRenameToBAD, MiAddBADToName, MiDeleteBadFiles, MiMoveToTrash})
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

// The command is disabled while a pass runs, so the lists can be read here.
void TFrmRecurDir::MiExecuteMarkingOptionClick()
{
    QString question = QLatin1String(MarkQuestions[FMarkAction]) + QStringLiteral("\n\n") + FilesNamed(FFileList);
    if (RemovalNotes[FMarkAction])
        question += QStringLiteral("\n") + QLatin1String(RemovalNotes[FMarkAction]);
    if (!Dialogs.Show(this, TMessageDialogs::mdConfirmation, question))
        return;
    if (const int64_t suspect = WholeListMismatch(FFileList)) {
        const QString again = QStringLiteral("All %1 examined files with a line differ from it. The list may be of "
                                             "another kind or layout, and the photos intact.\n\n"
                                             "Act on all %1 files anyway?")
                                  .arg(suspect);
        if (!Dialogs.Show(this, TMessageDialogs::mdConfirmation, again))
            return;
    }
    FMarkOutcomes.clear();
    FRunClock.start();
    FPipeline->StartMarkingRun(
        std::make_unique<TMarkerThread>(FFileList, FCheckList, FMarkAction, FListCheckKind, FMarkOutcomes));
    // Queued behind the marker, so its outcomes are complete when this runs.
    RunWhenIdle([this, action = FMarkAction] {
        FMarkingSummary = RunSummary::MarkingText(action, FMarkOutcomes);
        // Told outside the turn: the passes that follow need not wait on the message.
        QTimer::singleShot(0, this, [this, text = FMarkingSummary] {
            Dialogs.Show(this, TMessageDialogs::mdInformation, text);
        });
    });
}
