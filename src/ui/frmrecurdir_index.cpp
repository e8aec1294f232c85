// The integrity index in the window: what it says of each file (read once per
// search, read-only, on a thread of its own), and "Check archive (index)…",
// which runs the command line's check on a worker thread and draws the photos
// it finds rotten or damaged as bad.
#include "ui/frmrecurdir.h"

#include "index/indexcheck.h"
#include "index/indexsnapshot.h"
#include "ui/archivecheckdialog.h"
#include "ui/statuspanels.h"
#include "workers/passes/byteprogress.h"
#include "workers/passes/pipeline.h"
#include "workers/passes/readerthread.h"

#include <QFile>
#include <QLineEdit>
#include <QMetaObject>
#include <QThread>

#include <unordered_set>

namespace {

QString SummaryText(const TCheckSummary& summary, const std::string& error)
{
    if (!error.empty())
        return QStringLiteral("The archive could not be checked: %1").arg(QFile::decodeName(error.c_str()));
    if (summary.Offline)
        return QStringLiteral("None of the %1 indexed files was found: is the disk mounted? The index is left as "
                              "it was.")
            .arg(summary.Indexed);
    QString text = QStringLiteral("%1 files indexed, %2 read.").arg(summary.Indexed).arg(summary.Reread);
    for (int change = chNew; change < chChangeCount; ++change)
        if (summary.Counts[size_t(change)] > 0)
            text += QStringLiteral("\n%1: %2").arg(QString::fromLatin1(ChangeNames[change])).arg(summary.Counts[size_t(change)]);
    for (const TUnreadableDirectory& folder : summary.UnreadableDirectories)
        text += QStringLiteral("\nnot readable: %1").arg(QFile::decodeName(folder.Dir.c_str()));
    if (summary.Stopped)
        text += QStringLiteral("\nStopped: the next check goes on from here.");
    else if (summary.BudgetSpent)
        text += QStringLiteral("\nThe time budget ended the re-reading.");
    return text;
}

}  // namespace

void TFrmRecurDir::ConnectIndexCommands()
{
    connect(MiCheckArchive, &QAction::triggered, this, &TFrmRecurDir::MiCheckArchiveClick);
}

void TFrmRecurDir::LoadIndexOf(const std::vector<std::string>& Dirs)
{
    FIndex.reset();
    if (FIndexLoad) {
        // One read at a time; the newest search's index is read next.
        FPendingIndexDirs = Dirs;
        return;
    }
    // A database of a million records takes a while to read, and even the
    // look for it may wait on a slow share: never on the window's thread. No
    // index, or one that cannot be read, just shows nothing.
    auto loaded = std::make_shared<std::shared_ptr<const TIndexSnapshot>>();
    FIndexLoad = QThread::create([Dirs, loaded] {
        const std::string file = TIndexSnapshot::IndexFor(Dirs);
        if (file.empty())
            return;
        try {
            *loaded = std::make_shared<const TIndexSnapshot>(TIndexSnapshot::Load(file));
        } catch (const std::exception&) {
        }
    });
    // Qt gives the thread this name when it starts.
    FIndexLoad->setObjectName(QStringLiteral("index load"));
    connect(FIndexLoad, &QThread::finished, this, [this, loaded] {
        FIndexLoad->deleteLater();
        FIndexLoad = nullptr;
        if (FPendingIndexDirs) {
            const std::vector<std::string> dirs = std::move(*FPendingIndexDirs);
            FPendingIndexDirs.reset();
            LoadIndexOf(dirs);
            return;
        }
        FIndex = *loaded;
        ShowCurrentDetails();
    });
    FIndexLoad->setParent(this);
    FIndexLoad->start();
}

void TFrmRecurDir::MiCheckArchiveClick()
{
    if (FArchiveCheck)
        return;
    auto* dialog = new TArchiveCheckDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] { StartArchiveCheck(dialog->Policy()); });
    dialog->open();
}

void TFrmRecurDir::StartArchiveCheck(const TRereadPolicy& Policy)
{
    std::vector<std::string> dirs;
    for (const std::string& dir : DirectoryLines())
        if (!dir.empty())
            dirs.push_back(dir);
    if (dirs.empty() || FArchiveCheck)
        return;
    const TCheckRequest request =
        CheckRequestFor({dirs, QFile::encodeName(EdName->text()).toStdString(), FRecurse,
                         TReaderThread::DefaultListingThreads()},
                        {}, Policy, MiDecodeImageData->isChecked());
    FArchiveStop = false;
    MiCheckArchive->setEnabled(false);
    // Stop (Esc) ends the check too, within one file per reader.
    MiStop->setEnabled(true);
    FCaptionBeforeArchiveCheck = SbStatus->Text(0);
    struct TOutcome {
        TCheckSummary Summary;
        std::string Error;
        std::unordered_set<std::string> Bad;  // rotten and damaged photos, as the search reaches them
    };
    auto outcome = std::make_shared<TOutcome>();
    FArchiveCheck = QThread::create([this, request, outcome] {
        TIndexCheck check(
            request,
            [&outcome](const TCheckReport& report) {
                if (report.Change == chRot || report.Change == chDamaged)
                    outcome->Bad.insert(report.Path);
            },
            [this] { return FArchiveStop.load(); },
            [this](const TByteProgress& progress) {
                const TByteSnapshot bytes = progress.Snapshot();
                QMetaObject::invokeMethod(this, [this, bytes] { ShowArchiveProgress(bytes); }, Qt::QueuedConnection);
            });
        try {
            outcome->Summary = check.Run();
        } catch (const std::exception& error) {
            outcome->Error = error.what();
        }
    });
    FArchiveCheck->setObjectName(QStringLiteral("archive check"));
    connect(FArchiveCheck, &QThread::finished, this, [this, outcome, dirs] {
        FArchiveCheck->deleteLater();
        FArchiveCheck = nullptr;
        MiCheckArchive->setEnabled(true);
        MiStop->setEnabled(FPipeline->StopAllowed());
        if (!FPipeline->Busy())
            SbStatus->SetText(0, FCaptionBeforeArchiveCheck);
        RunWhenIdle([this, outcome] {
            for (const auto& entry : FFileList)
                if (outcome->Bad.count(entry->FullPath()))
                    entry->Status = fsDamaged;
            RefreshGrid();
        });
        LoadIndexOf(dirs);
        Dialogs.Show(this, TMessageDialogs::mdInformation, SummaryText(outcome->Summary, outcome->Error));
    });
    FArchiveCheck->setParent(this);
    FArchiveCheck->start();
}

void TFrmRecurDir::ShowArchiveProgress(const TByteSnapshot& Bytes)
{
    // A search's own progress has the panel while one runs.
    if (!FArchiveCheck || FPipeline->Busy() || !Bytes.Running)
        return;
    // Like the examination's progress: elided, whole in the hint, the
    // counters left in place.
    SbStatus->SetText(0, QStringLiteral("checking the archive: ") + QString::fromStdString(ByteProgress::Text(Bytes)));
}

void TFrmRecurDir::StopArchiveCheck()
{
    FArchiveStop = true;
    for (QThread* thread : {FArchiveCheck, FIndexLoad})
        if (thread)
            thread->wait();
}
