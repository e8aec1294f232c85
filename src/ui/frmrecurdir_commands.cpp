// EnableCommands and the option commands that only change window state.
//
// EnableCommands brackets every period in which a pass works on the lists.
// "&Mark bad files" and "&Rename to verificationlist" have an enabled state of
// their own (they need a loaded list), so a disable remembers it and the next
// enable gives it back instead of enabling them blindly. "Rename to list
// names" and "Update list" of the Extra menu need a list as much and share
// the state of "&Rename to verificationlist".
#include "ui/frmrecurdir.h"

#include "ui/frmabout.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>

void TFrmRecurDir::EnableCommands(bool Value)
{
    for (QAction* item : {MiClearDirectories, MiRemoveDirectory, MiPerformFileSearch, MiReadCRClist, MiReadCheckSumlist,
                          MiRead32KChecksumList, MiCRCchecklist, MiChecksumList, MiChecksum32KList, MiGenerateSFV,
                          MiGenerateMD5Sum, MiGenerateSHA1Sum, MiGenerateSHA256Sum, MiGenerateSHA512Sum, MiResultsAsCSV, MiBadList, MiMissingList})
        item->setEnabled(Value);

    if (Value) {
        MiMarkBadFiles->setEnabled(FMarkBadFilesWasEnabled);
        EnableListEditCommands(FRenameToListWasEnabled);
    } else {
        FMarkBadFilesWasEnabled = MiMarkBadFiles->isEnabled();
        MiMarkBadFiles->setEnabled(false);
        FRenameToListWasEnabled = MiRenameToList->isEnabled();
        EnableListEditCommands(false);
    }

    for (QAction* item : {MiExecuteMarkingOption, MiSortName, MiSortPath, MiSortSizeAsc, MiSortSizeDesc, MiSortStatus,
                          MiShowCRC, MiShowChecksum, MiShow32KChecksum, MiShowFullPathnames, MiShowNameOnly,
                          MiHideCommonPathParts, MiShowOnlyBadFiles})
        item->setEnabled(Value);
}

void TFrmRecurDir::EnableListEditCommands(bool Value)
{
    for (QAction* item : {MiRenameToList, MiRenameToListNames, MiUpdateList})
        item->setEnabled(Value);
}

// Qt has toggled the check mark by the time this runs; the field follows it.
// The search copies FRecurse when it starts, so a running search keeps its own.
void TFrmRecurDir::MiRecurseSubdirectoriesClick()
{
    FRecurse = MiRecurseSubdirectories->isChecked();
}

void TFrmRecurDir::ConnectCommands()
{
    connect(MiRecurseSubdirectories, &QAction::triggered, this, &TFrmRecurDir::MiRecurseSubdirectoriesClick);
    connect(MiClearDirectories, &QAction::triggered, this, &TFrmRecurDir::MiClearDirectoriesClick);
    connect(MiAddDirectory, &QAction::triggered, this, &TFrmRecurDir::MiAddDirectoryClick);
    connect(MiRemoveDirectory, &QAction::triggered, this, &TFrmRecurDir::MiRemoveDirectoryClick);
    connect(LbPaths, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        QListWidgetItem* item = LbPaths->itemAt(position);
        if (!item)
            return;
        LbPaths->setCurrentItem(item);
        PmPaths->popup(LbPaths->viewport()->mapToGlobal(position));
    });
    // However the list changes: a drop, the folder dialog, a removal, the
    // folders remembered from the last run.
    for (const auto change : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(LbPaths->model(), change, this, &TFrmRecurDir::ShowDropHint);
    connect(LbPaths->model(), &QAbstractItemModel::modelReset, this, &TFrmRecurDir::ShowDropHint);
    ShowDropHint();
    connect(MiAbout, &QAction::triggered, this, [this] { TFrmAbout::Execute(this, windowTitle()); });
}
