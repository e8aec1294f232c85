// Editing the verification list from the window: the grid popup's "add to
// verification list" and "force to verification list", "Clear verification
// list", "&Rename to verificationlist", and for files found under another
// name or with other metadata "Rename to list names" and "Update list" (on the
// popup for one file, on the Extra menu for all). Each reads and changes the lists,
// so each runs only when no pass works on them: at once when idle, otherwise
// in turn behind the passes already started. The clearing is refused instead,
// with its own warning, as the user expects to see the list go at once.
#include "ui/frmrecurdir.h"

#include "lists/checklistedit.h"
#include "lists/renametolist.h"
#include "workers/passes/pipeline.h"
#include "workers/algorithms/wildcard.h"

#include <QAction>
#include <QFile>
#include <QStringList>

#include <string_view>

namespace {

QString DisplayName(const std::string& name)
{
    return QFile::decodeName(QByteArray::fromStdString(name));
}

QString FileCount(size_t count)
{
    return count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count);
}

constexpr const char* NothingToChange = "No renamed or metadata-changed file to change";

// The files a rename left under their names, each with why, the first few
// by name: empty when every rename was made.
QString RenamesLeftText(const std::vector<TMarkOutcome>& outcomes)
{
    constexpr int Named = 5;
    QStringList lines;
    int left = 0;
    for (const TMarkOutcome& outcome : outcomes) {
        if (outcome.Result == mrChanged)
            continue;
        if (++left <= Named)
            lines << QStringLiteral("%1 (as %2): %3")
                         .arg(DisplayName(outcome.Name), DisplayName(outcome.NewName),
                              DisplayName(outcome.ReasonText()));
    }
    if (left == 0)
        return {};
    if (left > Named)
        lines << QStringLiteral("and %1 more").arg(left - Named);
    return QStringLiteral("%1 kept their names:\n").arg(FileCount(size_t(left))) + lines.join(QLatin1Char('\n'));
}

} // namespace

void TFrmRecurDir::ConnectListEditCommands()
{
    connect(MiAddToList, &QAction::triggered, this, &TFrmRecurDir::MiAddToListClick);
    connect(MiForceToList, &QAction::triggered, this, &TFrmRecurDir::MiForceToListClick);
    connect(MiClearVerificationList, &QAction::triggered, this, &TFrmRecurDir::MiClearVerificationListClick);
    connect(MiRenameToList, &QAction::triggered, this, &TFrmRecurDir::MiRenameToListClick);
    connect(MiRenameToListNames, &QAction::triggered, this, [this] { RenameFilesToListNames(-1); });
    connect(MiRenameFileToListName, &QAction::triggered, this, [this] { RenameFilesToListNames(PmGridTag); });
    connect(MiUpdateList, &QAction::triggered, this, [this] { UpdateListToFiles(-1); });
    connect(MiUpdateListForFile, &QAction::triggered, this, [this] { UpdateListToFiles(PmGridTag); });
}

void TFrmRecurDir::MiAddToListClick()
{
    RunWhenIdle([this] {
        const int index = PmGridTag;
        const TFileEntry* entry = CheckListEdit::FileToAdd(FFileList, index);
        if (!entry)
            return;
        const QString question = QStringLiteral("Add verification entry for %1?").arg(DisplayName(entry->Name));
        if (!Dialogs.Show(this, TMessageDialogs::mdConfirmation, question))
            return;
        const std::string description = entry->Row > 0 ? GridDescription(entry->Row) : std::string();
        CheckListEdit::AddLine(FFileList, FCheckList, index, description, FListCheckKind);
        MarkCheckListChanged(true);
        // The new line moved later lines: the pass links every file again.
        StartVerification();
    });
}

void TFrmRecurDir::MiForceToListClick()
{
    RunWhenIdle([this] {
        const int index = PmGridTag;
        switch (CheckListEdit::CheckForce(FFileList, FCheckList, index)) {
        case CheckListEdit::fcNoFile:
        case CheckListEdit::fcNotExamined:
            return;
        case CheckListEdit::fcBrokenLink:
            Dialogs.Show(this, TMessageDialogs::mdInformation, QStringLiteral("error: encountered broken link"));
            return;
        case CheckListEdit::fcReady:
            break;
        }
        const QString name = DisplayName(FFileList[size_t(index)]->Name);
        const QString question = QStringLiteral("Update verification entry for %1?").arg(name);
        if (!Dialogs.Show(this, TMessageDialogs::mdConfirmation, question))
            return;
        if (CheckListEdit::ForceLine(FFileList, FCheckList, index, FListCheckKind)) {
            MarkCheckListChanged(true);
            RefreshGrid();
        }
    });
}

void TFrmRecurDir::MiClearVerificationListClick()
{
    if (FCheckListBusy || !AtRest()) {
        Dialogs.Show(this, TMessageDialogs::mdWarning,
                     QStringLiteral("Please wait: verification list currently in use"));
        return;
    }
    if (!ListEditsSetAside([this] { MiClearVerificationListClick(); }))
        return;
    FCheckListBusy = true;
    try {
        CheckListEdit::UncheckAndClear(FFileList, FCheckList);
        RefreshGrid();
    } catch (...) {
        // Whatever failed, the flags, the commands and the caption come back below.
    }
    FCheckListBusy = false;
    MiMarkBadFiles->setEnabled(false);
    EnableListEditCommands(false);
    FCheckListChanged = false;
    setWindowTitle(QLatin1String(WindowCaption));
}

void TFrmRecurDir::MiRenameToListClick()
{
    // The question as the users have always read it, spelling included.
    const QString question = QStringLiteral(" Rename files defiating in case from verification list name?");
    if (!Dialogs.Show(this, TMessageDialogs::mdConfirmation, question))
        return;
    RunWhenIdle([this] {
        setCursor(Qt::WaitCursor);
        int count = 0;
        try {
            count = RenameToList(FFileList, FCheckList);
        } catch (...) {
            // Out of memory part-way: the names changed so far show at the next refresh.
        }
        unsetCursor();
        if (count > 0)
            RefreshGrid();
    });
}

void TFrmRecurDir::RenameFilesToListNames(int32_t OnlyFile)
{
    RunWhenIdle([this, OnlyFile] {
        const std::vector<int32_t> files = FilesToRenameToList(FFileList, FCheckList, OnlyFile);
        if (files.empty()) {
            Dialogs.Show(this, TMessageDialogs::mdInformation, QLatin1String(NothingToChange));
            return;
        }
        const QString question =
            QStringLiteral("Rename %1 to the names of their verification list lines?").arg(FileCount(files.size()));
        if (!Dialogs.Show(this, TMessageDialogs::mdConfirmation, question))
            return;
        setCursor(Qt::WaitCursor);
        std::vector<TMarkOutcome> outcomes;
        try {
            const std::string& pattern = FPipeline->SearchPattern();
            outcomes = RenameToListNames(FFileList, FCheckList, files,
                                         [&](std::string_view name) { return WildcardMatch(pattern, name); });
        } catch (...) {
            // Out of memory part-way: the verification below shows what was renamed.
        }
        unsetCursor();
        if (const QString left = RenamesLeftText(outcomes); !left.isEmpty())
            Dialogs.Show(this, TMessageDialogs::mdInformation, left);
        // New names match their lines by name now.
        StartVerification();
    });
}

void TFrmRecurDir::UpdateListToFiles(int32_t OnlyFile)
{
    RunWhenIdle([this, OnlyFile] {
        const std::vector<int32_t> files = CheckListEdit::PairedFiles(FFileList, FCheckList, OnlyFile);
        if (files.empty()) {
            Dialogs.Show(this, TMessageDialogs::mdInformation, QLatin1String(NothingToChange));
            return;
        }
        const QString question =
            QStringLiteral("Update the verification list to the names and figures of %1?").arg(FileCount(files.size()));
        if (!Dialogs.Show(this, TMessageDialogs::mdConfirmation, question))
            return;
        if (CheckListEdit::UpdateListToFiles(FFileList, FCheckList, files, FListCheckKind, FPipeline->CommonFolder()) > 0)
            MarkCheckListChanged(true);
        // The lines were sorted again: the pass links every file anew.
        StartVerification();
    });
}
