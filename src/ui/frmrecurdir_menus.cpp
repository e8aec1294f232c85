// The menu tree of the main window and the grid's popup menu, with every
// item's caption, check mark, enabled state, radio group and Tag at start.
// An item's Tag (the number a shared handler reads from the clicked item) is
// its QAction::data(), the code of the option enum it chooses; items without
// a Tag carry no data. Radio items of one group under one menu form an
// exclusive QActionGroup. Every item is named after its field, so tests and
// other parts can find it by name.
#include "ui/frmrecurdir.h"

#include <QActionGroup>
#include <QKeySequence>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

namespace {

QAction* AddItem(QMenu* menu, const char* name, const char* caption)
{
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(QLatin1String(name));
    return item;
}

QAction* AddTaggedItem(QMenu* menu, const char* name, const char* caption, int tag)
{
    QAction* item = AddItem(menu, name, caption);
    item->setData(tag);
    return item;
}

// An option item: its check mark is the truth of the option.
QAction* AddCheckItem(QMenu* menu, const char* name, const char* caption, bool checked)
{
    QAction* item = AddItem(menu, name, caption);
    item->setCheckable(true);
    item->setChecked(checked);
    return item;
}

// A radio item of `group`; tag < 0 means the item has no Tag.
QAction* AddRadioItem(QMenu* menu, QActionGroup* group, const char* name, const char* caption, int tag,
                      bool checked)
{
    QAction* item = tag < 0 ? AddItem(menu, name, caption) : AddTaggedItem(menu, name, caption, tag);
    item->setCheckable(true);
    item->setChecked(checked);
    group->addAction(item);
    return item;
}

QMenu* AddMenu(QMenuBar* bar, const char* name, const char* caption)
{
    QMenu* menu = bar->addMenu(QString::fromLatin1(caption));
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

QMenu* AddSubmenu(QMenu* parent, const char* name, const char* caption)
{
    QMenu* menu = parent->addMenu(QString::fromLatin1(caption));
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

QActionGroup* RadioGroup(QObject* owner, const char* name)
{
    auto* group = new QActionGroup(owner);
    group->setObjectName(QLatin1String(name));
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    return group;
}

} // namespace

void TFrmRecurDir::BuildMenus()
{
    QMenuBar* MmMain = menuBar();
    MmMain->setObjectName(QStringLiteral("MmMain"));

    MiOpen = AddMenu(MmMain, "MiOpen", "&Open");
    MiClearVerificationList = AddItem(MiOpen, "MiClearVerificationList", "Clear &verification list");
    MiClearDirectories = AddItem(MiOpen, "MiClearDirectories", "Clear &directory list");
    MiOpen->addSeparator();
    MiPerformFileSearch = AddItem(MiOpen, "MiPerformFileSearch", "&Perform filesearch");
    MiOpen->addSeparator();
    MiListHasDimensions = AddCheckItem(MiOpen, "MiListHasDimensions", "List has dime&nsions", true);
    MiListHasCheckFigure = AddCheckItem(MiOpen, "MiListHasCheckFigure", "List has check f&igure", true);
    MiAllowForSpacedNames = AddCheckItem(MiOpen, "MiAllowForSpacedNames", "&Allow for spaces in filenames", true);
    MiOpen->addSeparator();
    QActionGroup* listFormats = RadioGroup(this, "ListFormatGroup");
    MiListIsText =
        AddRadioItem(MiOpen, listFormats, "MiListIsText", "List is &Quillon or free format text", lfText, true);
    MiListIsTableHTML =
        AddRadioItem(MiOpen, listFormats, "MiListIsTableHTML", "List is table based &HTML", lfHtmlTable, false);
    MiListIsCSV = AddRadioItem(MiOpen, listFormats, "MiListIsCSV", "List is C&ommaSeparatedValue", lfCsv, false);
    MiListIsTabDelimited =
        AddRadioItem(MiOpen, listFormats, "MiListIsTabDelimited", "List is Ta&b delimited", lfTabDelimited, false);
    MiListIsSFV = AddRadioItem(MiOpen, listFormats, "MiListIsSFV", "List is S&FV", lfSfv, false);
    // Any read command reads such a list: its hash is the one its lines hold.
    MiListIsHashSum =
        AddRadioItem(MiOpen, listFormats, "MiListIsHashSum", "List is &md5sum/sha*sum", lfHashSum, false);
    // The read commands then ask for the bag's folder; its manifests say the hash.
    MiListIsBag = AddRadioItem(MiOpen, listFormats, "MiListIsBag", "List is a Ba&gIt bag", lfBag, false);
    MiOpen->addSeparator();
    // The read commands carry a radio mark too: it shows the kind of the list
    // loaded last, so none is marked before the first load.
    QActionGroup* readKinds = RadioGroup(this, "ReadKindGroup");
    MiReadCRClist = AddRadioItem(MiOpen, readKinds, "MiReadCRClist", "Read &CRC list....", lkCRC32, false);
    MiReadCheckSumlist =
        AddRadioItem(MiOpen, readKinds, "MiReadCheckSumlist", "Read check&sum list....", lkChecksum, false);
    MiRead32KChecksumList =
        AddRadioItem(MiOpen, readKinds, "MiRead32KChecksumList", "Read 32&K checksum list....", lkChecksum32K, false);
    // For users who do not drag and drop: the folder dialog adds a directory as a drop would.
    MiOpen->addSeparator();
    MiAddDirectory = AddItem(MiOpen, "MiAddDirectory", "Add di&rectory...");
    MiOpen->addSeparator();
    MiStop = AddItem(MiOpen, "MiStop", "S&top");
    // A window shortcut of a disabled action takes no key, so Esc reaches
    // the grid's editor and the dialogs whenever nothing can be stopped.
    MiStop->setShortcut(QKeySequence(Qt::Key_Escape));
    MiStop->setEnabled(false);

    Generate1 = AddMenu(MmMain, "Generate1", "&Generate");
    MiIncludeFilesize = AddCheckItem(Generate1, "MiIncludeFilesize", "Include file&size", true);
    MiIncludeDimension = AddCheckItem(Generate1, "MiIncludeDimension", "Include dime&nsion", true);
    MiIncludeDescriptions = AddCheckItem(Generate1, "MiIncludeDescriptions", "Include d&escriptions", true);
    MiIncludeImageCRC = AddCheckItem(Generate1, "MiIncludeImageCRC", "Include &image CRC", false);
    MiGenerateHTML = AddCheckItem(Generate1, "MiGenerateHTML", "Generate &HTML", false);
    MiHTMLTables = AddCheckItem(Generate1, "MiHTMLTables", "HTML &Tables", false);
    MiHTMLTables->setEnabled(false);
    Generate1->addSeparator();
    MiCRCchecklist = AddTaggedItem(Generate1, "MiCRCchecklist", "&CRC  checklist.... [preferred]", gkCRC32);
    MiChecksumList = AddTaggedItem(Generate1, "MiChecksumList", "Chec&ksum list.... [opt.]", gkChecksum);
    MiChecksum32KList = AddTaggedItem(Generate1, "MiChecksum32KList", "&32K Checksum list.... [opt.]", gkChecksum32K);
    // SFV holds CRC-32s only, so it is a command of its own and not a layout
    // option the checksum commands would have to refuse.
    MiGenerateSFV = AddItem(Generate1, "MiGenerateSFV", "Generate S&FV");
    // The checksum files of other tools, one command per hash (Tag: THashKind).
    MiGenerateMD5Sum = AddTaggedItem(Generate1, "MiGenerateMD5Sum", "Generate m&d5sum", hkMD5);
    MiGenerateSHA1Sum = AddTaggedItem(Generate1, "MiGenerateSHA1Sum", "Generate sha&1sum", hkSHA1);
    MiGenerateSHA256Sum = AddTaggedItem(Generate1, "MiGenerateSHA256Sum", "Generate sha&256sum", hkSHA256);
    MiGenerateSHA512Sum = AddTaggedItem(Generate1, "MiGenerateSHA512Sum", "Generate sha&512sum", hkSHA512);
    MiResultsAsCSV = AddItem(Generate1, "MiResultsAsCSV", "&Results as CSV...");
    Generate1->addSeparator();
    MiBadList = AddItem(Generate1, "MiBadList", "&Bad list (clipboard)");
    MiMissingList = AddItem(Generate1, "MiMissingList", "&Missing list (clipboard)");
    MiWantedList = AddItem(Generate1, "MiWantedList", "&Wanted list (clipboard)");

    Marking1 = AddMenu(MmMain, "Marking1", "&Marking");
    MiDuplicateDetection = AddSubmenu(Marking1, "MiDuplicateDetection", "d&uplicate detection");
    QActionGroup* duplicateModes = RadioGroup(this, "DuplicateModeGroup");
    MiDuplicateNone = AddRadioItem(MiDuplicateDetection, duplicateModes, "MiDuplicateNone", "&none", -1, true);
    MiDuplicateDetection->addSeparator();
    MiDuplicateByName = AddRadioItem(MiDuplicateDetection, duplicateModes, "MiDuplicateByName", "by n&ame", -1, false);
    MiDuplicateBySize = AddRadioItem(MiDuplicateDetection, duplicateModes, "MiDuplicateBySize", "by &size", -1, false);
    MiMarkBadFiles = AddItem(Marking1, "MiMarkBadFiles", "&Mark bad files");
    MiMarkBadFiles->setEnabled(false);
    Marking1->addSeparator();
    QActionGroup* markActions = RadioGroup(this, "MarkActionGroup");
    MiRenameToBAD =
        AddRadioItem(Marking1, markActions, "MiRenameToBAD", "&Rename marked to *.BAD*", maRenameToBad, true);
    MiAddBADToName =
        AddRadioItem(Marking1, markActions, "MiAddBADToName", "&Add '.BAD' to marked names", maAddBad, false);
    MiDeleteBadFiles =
        AddRadioItem(Marking1, markActions, "MiDeleteBadFiles", "&Delete marked bad files", maDelete, false);
    MiMoveToTrash =
        AddRadioItem(Marking1, markActions, "MiMoveToTrash", "Move marked files to the &Trash", maTrash, false);
    Marking1->addSeparator();
    MiExecuteMarkingOption = AddItem(Marking1, "MiExecuteMarkingOption", "&Execute selected action on marked files");

    MiOptions = AddMenu(MmMain, "MiOptions", "O&ptions");
    Sortingoptions1 = AddSubmenu(MiOptions, "Sortingoptions1", "&Sorting options");
    QActionGroup* sortOrders = RadioGroup(this, "SortOrderGroup");
    MiSortName =
        AddRadioItem(Sortingoptions1, sortOrders, "MiSortName", "Sort on &name then path", soNameThenPath, false);
    MiSortPath = AddRadioItem(Sortingoptions1, sortOrders, "MiSortPath", "Sort on &full pathnames", soFullPath, true);
    MiSortSizeAsc =
        AddRadioItem(Sortingoptions1, sortOrders, "MiSortSizeAsc", "Sort on size (&ascending)", soSizeAscending, false);
    MiSortSizeDesc =
        AddRadioItem(Sortingoptions1, sortOrders, "MiSortSizeDesc", "Sort on size (&descending)", soSizeDescending,
                     false);
    MiSortStatus =
        AddRadioItem(Sortingoptions1, sortOrders, "MiSortStatus", "Sort on &status (problems first)", soStatus, false);
    MiOptions->addSeparator();
    MiRecurseSubdirectories = AddCheckItem(MiOptions, "MiRecurseSubdirectories", "&Recurse subdirectories", true);
    MiCheckFilesizes = AddCheckItem(MiOptions, "MiCheckFilesizes", "&Check filesizes", true);
    MiDecodeImageData = AddCheckItem(MiOptions, "MiDecodeImageData", "&Decode image data", false);
    MiDisplayOptions = AddSubmenu(MiOptions, "MiDisplayOptions", "Display &options");
    MiShowDetails = AddCheckItem(MiOptions, "MiShowDetails", "Show de&tails", false);
    MiShowUnlistedFiles = AddCheckItem(MiDisplayOptions, "MiShowUnlistedFiles", "Show &unlisted files", true);
    MiShowOnlyBadFiles = AddCheckItem(MiDisplayOptions, "MiShowOnlyBadFiles", "Show only &bad files", false);
    MiShowResolution = AddCheckItem(MiDisplayOptions, "MiShowResolution", "Show scan &resolution", false);
    MiDisplayOptions->addSeparator();
    MiShowCheckList = AddCheckItem(MiDisplayOptions, "MiShowCheckList", "Show &checklist", false);
    MiShowOnlyWantedFiles = AddCheckItem(MiDisplayOptions, "MiShowOnlyWantedFiles", "Show only &wanted files", false);
    MiShowOnlyWantedFiles->setEnabled(false);
    MiDisplayOptions->addSeparator();
    QActionGroup* pathDisplays = RadioGroup(this, "PathDisplayGroup");
    MiShowFullPathnames =
        AddRadioItem(MiDisplayOptions, pathDisplays, "MiShowFullPathnames", "Show full &pathnames", pdFullPath, false);
    MiShowNameOnly =
        AddRadioItem(MiDisplayOptions, pathDisplays, "MiShowNameOnly", "Show &name part only", pdNameOnly, false);
    MiHideCommonPathParts =
        AddRadioItem(MiDisplayOptions, pathDisplays, "MiHideCommonPathParts", "&Hide common path parts",
                     pdHideCommonParts, true);
    MiDisplayOptions->addSeparator();
    QActionGroup* checkKinds = RadioGroup(this, "ShownCheckKindGroup");
    MiShowCRC = AddRadioItem(MiDisplayOptions, checkKinds, "MiShowCRC", "&Show CRC", sfCRC32, true);
    MiShowChecksum = AddRadioItem(MiDisplayOptions, checkKinds, "MiShowChecksum", "Show Chec&ksum", sfChecksum, false);
    MiShow32KChecksum =
        AddRadioItem(MiDisplayOptions, checkKinds, "MiShow32KChecksum", "Show &32K Checksum", sfChecksum32K, false);

    Extra1 = AddMenu(MmMain, "Extra1", "&Extra");
    MiRenameToList = AddItem(Extra1, "MiRenameToList", "&Rename to verificationlist");
    MiRenameToList->setEnabled(false);
    MiRenameToListNames = AddItem(Extra1, "MiRenameToListNames", "Rename to &list names");
    MiUpdateList = AddItem(Extra1, "MiUpdateList", "&Update list");
    MiCheckArchive = AddItem(Extra1, "MiCheckArchive", "Check archive (inde&x)\u2026");
    MiRenameToListNames->setEnabled(false);
    MiUpdateList->setEnabled(false);

    Help1 = AddMenu(MmMain, "Help1", "&Help");
    MiAbout = AddItem(Help1, "MiAbout", "&About The JPEG Quillon....");
}

void TFrmRecurDir::BuildGridPopup()
{
    PmGrid = new QMenu(this);
    PmGrid->setObjectName(QStringLiteral("PmGrid"));
    MiAddToList = AddItem(PmGrid, "MiAddToList", "&add to verification list");
    MiForceToList = AddItem(PmGrid, "MiForceToList", "&force to verification list");
    MiRenameFileToListName = AddItem(PmGrid, "MiRenameFileToListName", "Rename to &list names");
    MiUpdateListForFile = AddItem(PmGrid, "MiUpdateListForFile", "&Update list");
    PmGrid->addSeparator();
    MiOpenContainingFolder = AddItem(PmGrid, "MiOpenContainingFolder", TFileActions::OpenFolderCaption);
    MiOpenWithViewer = AddItem(PmGrid, "MiOpenWithViewer", TFileActions::OpenViewerCaption);
    MiCopyPath = AddItem(PmGrid, "MiCopyPath", TFileActions::CopyPathCaption);
    PmGrid->addSeparator();
    MiUseColors = AddCheckItem(PmGrid, "MiUseColors", "use &color highlighting", true);
    MiUseBoldFonts = AddCheckItem(PmGrid, "MiUseBoldFonts", "use &bold fonts when colored", true);
    MiUseBackground = AddCheckItem(PmGrid, "MiUseBackground", "use back&ground for colors", false);
}

void TFrmRecurDir::BuildDirectoryPopup()
{
    PmPaths = new QMenu(this);
    PmPaths->setObjectName(QStringLiteral("PmPaths"));
    MiRemoveDirectory = AddItem(PmPaths, "MiRemoveDirectory", "&Remove directory");
    // Delete removes a line only while the list has the focus: elsewhere the
    // key belongs to the pattern field and the grid's editor.
    MiRemoveDirectory->setShortcut(QKeySequence(QKeySequence::Delete));
    MiRemoveDirectory->setShortcutContext(Qt::WidgetShortcut);
    LbPaths->addAction(MiRemoveDirectory);
    LbPaths->setContextMenuPolicy(Qt::CustomContextMenu);
}
