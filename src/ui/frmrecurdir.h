// TFrmRecurDir: the one main window of the program. It owns every list and
// every option the tool has, for the life of the process: the options are the
// check marks of its menu items, mirrored in the F... fields.
//
// The class is spread over several source files, one per concern, so that each
// part of the window can grow on its own:
//   frmrecurdir.cpp           layout, creation and destruction
//   frmrecurdir_menus.cpp     the menu tree and the grid's popup menu
//   frmrecurdir_commands.cpp  EnableCommands and the plain option commands
//   frmrecurdir_pipeline.cpp  background threads, the file search and the
//                             commands that start passes (sort, duplicates)
//   frmrecurdir_dirlist.cpp   the directory list and file drops
//   frmrecurdir_grid.cpp      grid fill, status counters, display options
//   frmrecurdir_drawing.cpp   cell colours, hints and the popup's colour options
//   frmrecurdir_lists.cpp     reading and generating lists, clipboard reports
//   frmrecurdir_marking.cpp   the marking menu: bad files and the actions on them
//   frmrecurdir_listedit.cpp  editing the verification list, renaming after it
//   frmrecurdir_listsave.cpp  the mark of unsaved list edits, saving them
//   frmrecurdir_fit.cpp       sizes fitted to the font, the outer size
//   frmrecurdir_details.cpp   the details pane beside the grid, the file commands
// A new concern adds a file of its own here and its members to the matching
// section below.
#pragma once

#include "lists/listgenerator.h"
#include "lists/listoptions.h"
#include "lists/listsettings.h"
#include "lists/markfiles.h"
#include "lists/reports.h"
#include "model/checklist.h"
#include "model/fileentry.h"
#include "index/rereadselection.h"
#include "ui/desktopnotifications.h"
#include "ui/models/displayoptions.h"
#include "ui/fileactions.h"
#include "ui/filedialogs.h"
#include "ui/filegridview.h"
#include "ui/models/gridrows.h"
#include "ui/messagedialogs.h"
#include "workers/algorithms/duplicatefinder.h"
#include "workers/passes/examstate.h"
#include "workers/algorithms/sortorder.h"
#include "workers/threads/workerhost.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPoint>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMimeData;
class QTimer;
class QWidget;
class QThread;
class TDetailsPane;
class TIndexSnapshot;
struct TByteSnapshot;
class TFileGridModel;
class TPipeline;
class TWindowHost;
class TStatusPanels;
class TrkGauge;

class TFrmRecurDir final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFrmRecurDir)

public:
    explicit TFrmRecurDir(QWidget* parent = nullptr);
    ~TFrmRecurDir() override;

    static constexpr const char* WindowCaption = "The JPEG Quillon (beta release 24 September 1997 19:29)";
    // Status panel 0 between passes: at start-up and whenever the pipeline ends.
    static constexpr const char* FixedStatusCaption = "ready";

    // ---- Window state ----------------------------------------------------
    // Public like the fields of a form: the passes, the views and the tests
    // work on them directly, always on the GUI thread. The option codes are
    // typed: a menu item's Tag is converted once, in its handler.
    // FBusy and FExamState belong to the pipeline: Busy(), ExamState().
    bool FCheckListBusy = false;
    TFileList FFileList;
    TCheckList FCheckList;
    std::string FCheckListFile;
    // FCheckList has edits its file does not hold; the caption is marked.
    bool FCheckListChanged = false;
    bool FListHasDimensions = true;
    bool FListHasCheckFigure = true;
    TListFormat FListFormat = lfText;
    TListCheckKind FListCheckKind = lkNone;
    TMarkAction FMarkAction = maRenameToBad;
    // What the running or last marking action did with each bad file, and
    // its sentence, kept for the summary until the next search.
    std::vector<TMarkOutcome> FMarkOutcomes;
    QString FMarkingSummary;
    // What the files and lines came to at the last complete refresh.
    QString FCountsSummary;
    bool FRecurse = true;
    TPathDisplay FPathDisplay = pdHideCommonParts;
    bool FCheckSizes = true;
    bool FDecodeImages = false;    // the examination also decodes each file (the deep check)
    bool FShowUnlisted = true;
    bool FIncludeSize = true;
    bool FIncludeDimension = true;
    bool FIncludeDescriptions = true;
    bool FIncludeImageCRC = false;  // generated lists carry each file's image-data CRC where it has one
    TShownFigure FShownCheckKind = sfCRC32;
    TSortOrder FSortOrder = soFullPath;
    std::string FCommonPath;       // file system bytes
    bool FShowOnlyBad = false;
    int32_t FDuplicateCount = 0;
    bool FAllowSpacedNames = true;
    // Enabled states of "&Mark bad files" and "&Rename to verificationlist"
    // when EnableCommands(false) last ran, given back by EnableCommands(true).
    bool FMarkBadFilesWasEnabled = false;
    bool FRenameToListWasEnabled = false;

    // ---- Controls ----------------------------------------------------------
    QWidget* Panel2 = nullptr;
    QListWidget* LbPaths = nullptr;
    QWidget* Panel3 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* EdName = nullptr;
    TrkGauge* GgCRC = nullptr;     // hidden; shown while files are examined
    QWidget* Panel1 = nullptr;
    TFileGridView* SgFiles = nullptr;
    TFileGridModel* SgFilesModel = nullptr;
    TStatusPanels* SbStatus = nullptr;
    // Beside the counters, shown only while some file could not be read or,
    // after a stop, was never examined: such files are neither bad nor good,
    // and must not hide among "other".
    QLabel* LbUnreadable = nullptr;
    // Beside it, shown only while every examined file with a line differs
    // from it: the list is then likelier of another kind than all damaged.
    QLabel* LbListSuspect = nullptr;
    // At the right of the status line once a run has ended: what came of it
    // (ShowRunSummary), cut with "…" when the window is narrow, whole in its hint.
    QLabel* LbSummary = nullptr;
    QMenu* PmGrid = nullptr;
    TDetailsPane* PnDetails = nullptr;  // beside the grid while "Show details" is ticked
    QMenu* PmPaths = nullptr;

    // ---- Menu tree: top menus and submenus ---------------------------------
    QMenu* MiOpen = nullptr;
    QMenu* Generate1 = nullptr;
    QMenu* Marking1 = nullptr;
    QMenu* MiDuplicateDetection = nullptr;
    QMenu* MiOptions = nullptr;
    QMenu* Sortingoptions1 = nullptr;
    QMenu* MiDisplayOptions = nullptr;
    QMenu* Extra1 = nullptr;
    QMenu* Help1 = nullptr;

    // ---- Menu items (the Tag of an item is its QAction::data()) -------------
    QAction* MiClearVerificationList = nullptr;
    QAction* MiClearDirectories = nullptr;
    QAction* MiPerformFileSearch = nullptr;
    QAction* MiListHasDimensions = nullptr;
    QAction* MiListHasCheckFigure = nullptr;
    QAction* MiAllowForSpacedNames = nullptr;
    QAction* MiListIsText = nullptr;
    QAction* MiListIsTableHTML = nullptr;
    QAction* MiListIsCSV = nullptr;
    QAction* MiListIsTabDelimited = nullptr;
    QAction* MiListIsSFV = nullptr;
    QAction* MiListIsHashSum = nullptr;
    QAction* MiListIsBag = nullptr;
    QAction* MiReadCRClist = nullptr;
    QAction* MiReadCheckSumlist = nullptr;
    QAction* MiRead32KChecksumList = nullptr;
    QAction* MiAddDirectory = nullptr;
    QAction* MiRemoveDirectory = nullptr;  // in PmPaths, the directory list's popup
    QAction* MiStop = nullptr;  // "&Stop" (Esc): enabled while a search chain or a check of the archive runs
    QAction* MiIncludeFilesize = nullptr;
    QAction* MiIncludeDimension = nullptr;
    QAction* MiIncludeDescriptions = nullptr;
    QAction* MiIncludeImageCRC = nullptr;
    QAction* MiGenerateHTML = nullptr;
    QAction* MiHTMLTables = nullptr;
    QAction* MiCRCchecklist = nullptr;
    QAction* MiChecksumList = nullptr;
    QAction* MiChecksum32KList = nullptr;
    QAction* MiGenerateSFV = nullptr;
    QAction* MiGenerateMD5Sum = nullptr;
    QAction* MiGenerateSHA1Sum = nullptr;
    QAction* MiGenerateSHA256Sum = nullptr;
    QAction* MiGenerateSHA512Sum = nullptr;
    QAction* MiResultsAsCSV = nullptr;
    QAction* MiBadList = nullptr;
    QAction* MiMissingList = nullptr;
    QAction* MiWantedList = nullptr;
    QAction* MiDuplicateNone = nullptr;
    QAction* MiDuplicateByName = nullptr;
    QAction* MiDuplicateBySize = nullptr;
    QAction* MiMarkBadFiles = nullptr;
    QAction* MiRenameToBAD = nullptr;
    QAction* MiAddBADToName = nullptr;
    QAction* MiDeleteBadFiles = nullptr;
    QAction* MiMoveToTrash = nullptr;
    QAction* MiExecuteMarkingOption = nullptr;
    QAction* MiSortName = nullptr;
    QAction* MiSortPath = nullptr;
    QAction* MiSortSizeAsc = nullptr;
    QAction* MiSortSizeDesc = nullptr;
    QAction* MiSortStatus = nullptr;
    QAction* MiRecurseSubdirectories = nullptr;
    QAction* MiCheckFilesizes = nullptr;
    QAction* MiDecodeImageData = nullptr;
    QAction* MiShowUnlistedFiles = nullptr;
    QAction* MiShowOnlyBadFiles = nullptr;
    QAction* MiShowResolution = nullptr;
    QAction* MiShowCheckList = nullptr;
    QAction* MiShowOnlyWantedFiles = nullptr;
    QAction* MiShowFullPathnames = nullptr;
    QAction* MiShowNameOnly = nullptr;
    QAction* MiHideCommonPathParts = nullptr;
    QAction* MiShowCRC = nullptr;
    QAction* MiShowChecksum = nullptr;
    QAction* MiShow32KChecksum = nullptr;
    QAction* MiRenameToList = nullptr;
    QAction* MiRenameToListNames = nullptr;
    QAction* MiUpdateList = nullptr;
    QAction* MiCheckArchive = nullptr;
    QAction* MiAbout = nullptr;
    // Popup menu of the grid.
    QAction* MiAddToList = nullptr;
    QAction* MiForceToList = nullptr;
    // The two pair actions for the file under the mouse.
    QAction* MiRenameFileToListName = nullptr;
    QAction* MiUpdateListForFile = nullptr;
    // The file commands for the grid's current row, also on the details pane.
    QAction* MiOpenContainingFolder = nullptr;
    QAction* MiOpenWithViewer = nullptr;
    QAction* MiCopyPath = nullptr;
    QAction* MiShowDetails = nullptr;
    QAction* MiUseColors = nullptr;
    QAction* MiUseBoldFonts = nullptr;
    QAction* MiUseBackground = nullptr;

    // ---- Creation and commands (frmrecurdir.cpp, frmrecurdir_commands.cpp) --
    // Disables (false) or enables (true) the commands that must not run while
    // a pass works on the lists; the two list commands keep their own state
    // across a disable/enable pair.
    void EnableCommands(bool Value);
    // The Extra menu's list commands ("&Rename to verificationlist", "Rename
    // to list names", "Update list"): enabled while a list is loaded and no
    // pass works on the lists.
    void EnableListEditCommands(bool Value);
    void MiRecurseSubdirectoriesClick();

    // ---- Directory list and drops (frmrecurdir_dirlist.cpp) ----------------
    // Adds the directory of each dropped name (file system bytes), in order,
    // skipping directories listed already; then recomputes FCommonPath.
    void WMDropFiles(const std::vector<std::string>& Names);
    // Adds each directory (file system bytes) as a drop adds the directory of
    // a dropped name: in order, skipping directories listed already; then
    // recomputes FCommonPath. The command line and "Add &directory..." name
    // directories themselves.
    void AddDirectories(const std::vector<std::string>& Directories);
    // "Add &directory...": asks for a folder with the desktop's folder dialog
    // and adds it; nothing when the dialog is cancelled.
    void MiAddDirectoryClick();
    // Recomputes FCommonPath from the lines of LbPaths; keeps it when empty.
    void UpdateCommonPath();
    // The empty grid says how to fill it while no directory is listed.
    void ShowDropHint();
    // The lines of LbPaths as file system bytes, in list order.
    std::vector<std::string> DirectoryLines() const;
    void MiClearDirectoriesClick();
    // "Remove directory" (the directory list's popup, the Delete key): removes
    // the current line. The files found are dropped as "Clear &directory list"
    // drops them, so the grid never shows a folder that is no longer listed.
    void MiRemoveDirectoryClick();

    // ---- File grid (frmrecurdir_grid.cpp) ----------------------------------
    // Rebuilds the grid rows from the file list or the verification list and
    // rewrites the counters. Returns false when a list link named no entry any
    // more: the rows filled so far stay, the counters are left as they were.
    bool RefreshGrid();
    bool FillCheckListView();
    bool IsWantedLine(const TCheckEntry& Line) const;
    void UpdateStatusCounters();
    // The description shown in grid row Row (1 is the first row under the
    // headings), including what the user typed there; empty for no such row.
    std::string GridDescription(int Row) const;
    void MiShowUnlistedFilesClick();
    void MiShowOnlyBadFilesClick();
    void MiHideCommonPathPartsClick(QAction* Sender);
    void MiShowCRCClick(QAction* Sender);
    void MiShowCheckListClick();
    void MiShowOnlyWantedFilesClick();
    void MiShowResolutionClick();
    // Shift+F10 and the Menu key: the grid's popup for the current row, its
    // commands acting on that row's file.
    void ShowGridPopupForCurrentRow();

    // ---- Cell drawing and hints (frmrecurdir_drawing.cpp) ------------------
    QPoint LastHintCell{0, 0};  // column and row whose hint was last prepared
    QString SgFilesHint;        // the grid's hint text, shown as its tooltip
    int32_t PmGridTag = 0;      // PmGrid's tag: the file the popup's list commands act on
    // Column and Row are grid cell coordinates: row 0 is the heading row, -1
    // means outside every cell.
    void SgFilesMouseMove(int Column, int Row);
    // The whole text of the cell at Column and Row, and a line break, when
    // the cell shows it cut; else empty. The hint begins with it.
    QString CutCellText(int Column, int Row) const;
    void MiUseColorsClick();
    void MiUseBoldFontsClick();
    void MiUseBackgroundClick();

    // ---- Work pipeline (frmrecurdir_pipeline.cpp) ---------------------------
    // "&Perform filesearch" over the lines of LbPaths with the pattern of EdName.
    void MiPerformFileSearchClick();
    // The handler of WM_WORKERDONE, delivered in posting order: a report of a
    // pass started in Generation, handed to the pipeline, which runs the step
    // that pass was started with.
    void WMWorkerDone(int Kind, TPassGeneration Generation);
    // A verification pass with the options that fit ExamState() (list loads,
    // "&Mark bad files", "add to verification list" call it).
    void StartVerification();
    // Runs Job on the GUI thread when no pass works on the lists: at once when
    // none runs or waits, else in turn behind them. Commands that change or
    // read the lists outside a pass's refresh go through here.
    void RunWhenIdle(std::function<void()> Job);
    // The pipeline at rest (TPipeline::AtRest): the entries may be read and
    // the commands that must be refused while a pass runs may run.
    bool AtRest() const;
    // The pipeline's state, read only: FBusy and FExamState.
    bool Busy() const;
    TExamState ExamState() const;
    void MiCheckFilesizesClick();
    void MiDecodeImageDataClick();
    void MiSortNameClick(QAction* Sender);
    // A click on a column heading of the grid: the sorting option of that column.
    void SgFilesHeadingClick(int Column);
    void MiDuplicateNoneClick();
    void MiDuplicateByNameClick();
    void MiDuplicateBySizeClick();
    // "&Stop" and Esc: ends the search or examination under way, keeping what
    // was done, as closing the window would end it.
    void MiStopClick();
    // Status panel 0 when the pipeline comes to rest: the fixed caption, or
    // after a stop "stopped: N of M examined" until the next search.
    void ShowRestCaption();
    // Files of the file list the stopped examination never reached; 0 unless
    // the last search chain was stopped. Read at rest only.
    int64_t NotExaminedCount() const;
    // The summary beside the counters: what the last marking action did, if
    // one ran since the search, then what the files and lines came to. Shown
    // at rest only, never after a stop (whose caption says how far it got).
    void ShowRunSummary();
    // Row fields that the examination gives an entry: size, status, and the
    // header's dimensions (or densities, with Resolution) and check figure.
    void FillExaminedFields(TGridRows::TRow& Row, const TFileEntry& Entry, bool Resolution) const;
    // While the examination runs, the rows of the entries it has finished
    // since the last call show their results, a few times a second (with the
    // bytes in status panel 0), not waiting for the refresh at its end.
    void ShowExaminedRows(const std::vector<size_t>& Examined);
    // Status panel 0 follows the examination's bytes while the gauge shows
    // (Visible), a few times a second; the examiners are never asked.
    void FollowExaminationBytes(bool Visible);
    void ShowExaminationBytes();
    QTimer* FBytesTimer = nullptr;
    // Runs the oldest call a thread posted through the host, in posting order.
    Q_INVOKABLE void RunPostedCall();
    // The pipeline with the four workers and the one-shot threads.
    std::unique_ptr<TWindowHost> FHost;
    std::unique_ptr<TPipeline> FPipeline;

    // ---- Marking and list editing (frmrecurdir_marking.cpp, frmrecurdir_listedit.cpp)
    // Every question, warning and notice of the window; tests answer through it.
    TMessageDialogs Dialogs;
    void MiMarkBadFilesClick();
    // Shared by the three action items; the clicked item's Tag is the action.
    void MiRenameToBADClick(QAction* Sender);
    void MiExecuteMarkingOptionClick();
    void MiAddToListClick();
    void MiForceToListClick();
    void MiClearVerificationListClick();
    void MiRenameToListClick();
    // "Rename to list names" and "Update list": for the file PmGridTag names
    // (OnlyFile -1: every renamed or metadata-changed file), after a question
    // that says how many files change; then verification runs again.
    void RenameFilesToListNames(int32_t OnlyFile);
    void UpdateListToFiles(int32_t OnlyFile);

    // ---- Unsaved list edits (frmrecurdir_listsave.cpp) -----------------------
    // Sets FCheckListChanged and the caption's mark of it.
    void MarkCheckListChanged(bool Changed);
    // Before the loaded list's edits would be lost: true when there are none
    // or the user discards them. False when the user cancels, or chose to
    // save: Continue then runs once the list has been written.
    bool ListEditsSetAside(std::function<void()> Continue);
    // Generates a list in the loaded list's layout and kind from the files,
    // asking for its file; false when no file was chosen.
    bool SaveListEdits();

    // ---- Verification lists: read, generate, report (frmrecurdir_lists.cpp)
    // The open and save dialogs of the list commands and the folder dialog of
    // "Add &directory..."; tests answer through it.
    TFileDialogs FileDialogs;
    // The addresses written into generated lists and reports.
    TListSettings ListSettings;
    // The save dialog's filter index: 3 while "Generate HTML" is ticked, else 1.
    int SdListFilterIndex = 1;
    // The folders of the last list read and of the last file written, where
    // the next dialog of each kind opens.
    QString FListReadFolder;
    QString FListWrittenFolder;
    void MiListIsTextClick(QAction* Sender);
    void MiAllowForSpacedNamesClick();
    // Shared by the three read items; the clicked item's Tag is the check kind.
    void MiReadCRClistClick(QAction* Sender);
    // Asks for the list file of check kind Kind; empty when cancelled.
    std::string AskVerificationList(TListCheckKind Kind);
    // Replaces FCheckList by the list at Path and sets what describes it
    // (file name, caption, list commands); returns the check figure the list
    // holds. Nullopt, after showing the system's error text when the file
    // cannot be read, or a warning when it holds no verification line; the
    // list loaded before then stays as it was.
    std::optional<TListCheckKind> ReadVerificationList(TListCheckKind Kind, const std::string& Path);
    void MiIncludeFilesizeClick();
    void MiIncludeDimensionClick();
    void MiIncludeDescriptionsClick();
    void MiIncludeImageCRCClick();
    void MiGenerateHTMLClick();
    // Shared by the three generate items; the clicked item's Tag is the kind.
    void MiCRCchecklistClick(QAction* Sender);
    void MiGenerateSFVClick();
    void MiGenerateHashSumClick(QAction* Sender);
    // The three kinds of list the Generate menu writes. Each asks for the file
    // and writes it in the background; false when no file was chosen.
    // SavesListEdits: the list written keeps the loaded list's edits.
    bool GenerateCheckList(TGeneratedKind Kind, TListLayoutKind Layout, bool SavesListEdits = false);
    bool GenerateSfv(bool SavesListEdits = false);
    bool GenerateHashSum(THashKind Kind, bool SavesListEdits = false);
    // Asks for the list to write with request, then writes it with options in
    // the background; false when no file was chosen.
    bool GenerateListAs(const TFileDialogRequest& request, TGenerateOptions options, bool SavesListEdits = false);
    // Asks with request for a file to write; empty when cancelled or when an
    // existing file is not to be overwritten.
    std::string AskFileToWrite(const TFileDialogRequest& request);
    void MiResultsAsCSVClick();
    // Shows the system's error text for a file at Path that could not be written.
    std::function<void(const TIoResult&)> WriteFailureReport(const std::string& Path);
    void MiBadListClick();
    void MiMissingListClick();
    void MiWantedListClick();
    // Builds the report of Kind and puts it on the clipboard.
    void CopyReportToClipboard(TReportKind Kind);

    // ---- The end of a long run (frmrecurdir_notify.cpp) ----------------------
    // How the news reaches the desktop; tests see what it says through it.
    TDesktopNotifications Notifications;
    // A search or marking run at least this long that ends while the window
    // is not the active one is told of in a desktop notification.
    qint64 FLongRunMs = 20000;
    // Since the search or marking run under way began; invalid between runs.
    QElapsedTimer FRunClock;
    // At the end of a run (from ShowRestCaption): once the run's last
    // verification has given the counts, the summary line, or after a stop
    // panel 0's text, goes to the desktop when the run was long and the
    // window is not active. Ends the run's clock either way.
    void NotifyRunEnd();

    // ---- Details pane (frmrecurdir_details.cpp) ------------------------------
    // How the file commands reach the desktop; tests see the addresses through it.
    TFileActions FileActions;
    // The grid row that has the keyboard's focus, as its reference
    // (TFileGridModel::RowReferenceRole); 0 for none.
    int32_t CurrentRowReference() const;
    // Draws the facts of the current row in the pane, when it shows; while a
    // pass works on the lists, again once it is at rest.
    void ShowCurrentDetails();
    void MiShowDetailsClick();
    QTimer* FDetailsTimer = nullptr;

    // ---- Integrity index (frmrecurdir_index.cpp) ----------------------------
    // What the searched folders' index says of their files; null without one,
    // and until it is read.
    std::shared_ptr<const TIndexSnapshot> FIndex;
    // Reads the index of a search of Dirs into FIndex, on a thread of its own.
    void LoadIndexOf(const std::vector<std::string>& Dirs);
    void MiCheckArchiveClick();
    // Checks the searched folders against their index on a worker thread; at
    // its end shows the summary, draws rotten and damaged photos as bad and
    // reads the index again.
    void StartArchiveCheck(const TRereadPolicy& Policy);
    // Stops the check and the index read and waits for both (the window closes).
    void StopArchiveCheck();
    // The check's progress in panel 0, while no search has the panel.
    void ShowArchiveProgress(const TByteSnapshot& Bytes);
    QThread* FIndexLoad = nullptr;
    std::optional<std::vector<std::string>> FPendingIndexDirs;
    QThread* FArchiveCheck = nullptr;
    std::atomic<bool> FArchiveStop{false};
    QString FCaptionBeforeArchiveCheck;  // panel 0 before the check showed its progress

    // ---- Sizes fitted to the font (frmrecurdir_fit.cpp) ---------------------
    // The window's size frame included at start: the design's 651 x 450 in
    // the window's font. The window is wider when its status line needs more.
    QSize OuterSize() const { return FOuterSize; }
    // Status panel 0 once a stopped run is at rest: at least wide enough for
    // Text in the panels' font, and never narrower than it already is. The
    // other panels give way; the window keeps its size. While a run goes on
    // the panel keeps its design width and elides its text, so the counters
    // beside it stay in place.
    void WidenCaptionPanel(const QString& Text);
    // Status panel 0 at its design width in the window's font again.
    void FitCaptionPanel();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool FillFileView();
    void BuildLayout();
    void BuildMenus();
    void BuildGridPopup();
    void BuildDirectoryPopup();
    // Empties the file list and the grid once no pass works on the entries.
    void DropFoundFiles();
    void ConnectCommands();
    void ConnectGridCommands();
    void ConnectGridDrawing();
    void ConnectPipelineCommands();
    void ConnectMarkingCommands();
    void ConnectListEditCommands();
    void ConnectListCommands();
    void ConnectDetailsPane();
    void ConnectIndexCommands();
    void CreateWorkers();
    void StopWorkers();
    void FormCreate();
    void FormDestroy();
    // Column, panel and window sizes for the window's font; the client area
    // for the outer size, once the frame is known.
    void FitToFont();
    void FitOuterSize();

    QSize FOuterSize;
public:
    // The size and place were given back from an earlier run: the window
    // keeps them instead of opening centred at its design size.
    void KeepRestoredGeometry() { FGeometryRestored = true; }

private:
    bool FGeometryRestored = false;
    // What the client area was last fitted to: the frame (outer less client
    // size) and the width the status line asked for.
    QSize FFittedFrame{-1, -1};
    int FFittedStatusWidth = -1;
};
