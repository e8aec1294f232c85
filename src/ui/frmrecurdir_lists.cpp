// The verification list commands of the window: the list options, reading a
// list (and what the window does after a successful read), generating a list
// or the results as CSV in the background, and the three clipboard reports.
// The list formats themselves are the core's (src/lists); this file only
// asks, loads and shows.
//
// What makes it delicate is timing: a verification pass started by an earlier
// read may still be reading FCheckList, and a generator reads the file entries
// while it runs. So everything that changes or reads the lists outside a pass
// goes through RunWhenIdle, after the dialogs have been answered.
#include "ui/frmrecurdir.h"

#include "lists/listreader.h"
#include "lists/reports.h"
#include "lists/tokenizer.h"
#include "model/lists.h"
#include "workers/passes/generatorthread.h"
#include "workers/passes/pipeline.h"
#include "workers/passes/resultsexportthread.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

const char* const ReadTitles[lkCount] = {"", "Select a CRC-32 ", "Select a checksum ",
                                  "Select a (ScanMaster) 32K checksum ", "Select an MD5 ", "Select a SHA-1 ",
                                  "Select a SHA-256 ", "Select a SHA-512 "};
const char* const LayoutNames[lfCount] = {"Quillon list", "Quillon HTML (table) list", "CSV (generic) list",
                                   "Tab delimited list", "SFV list", "md5sum/sha*sum list", "BagIt bag"};
const int LayoutFilterIndex[lfCount] = {1, 3, 5, 6, 7, 8, 8};
const char* const Captions[lkCount] = {"", "The JPEG Quillon [CRC list: ", "The JPEG Quillon [Checksum list: ",
                                "The JPEG Quillon [Checksum-32K list: ", "The JPEG Quillon [MD5 list: ",
                                "The JPEG Quillon [SHA-1 list: ", "The JPEG Quillon [SHA-256 list: ",
                                "The JPEG Quillon [SHA-512 list: "};
// An SFV list gives no sizes, so the caption says that its verification
// compares the CRC alone.
const char* const SfvCaption = "The JPEG Quillon [SFV list, sizes not compared: ";
const char* const GenerateTitles[gkCount] = {"Generating a CRC-32 checkfile", "Generating a checksum checkfile",
                                      "Generating a 32K checksum (ScanMaster) checkfile"};

// Why a list leaves files out: one reason per kind, joined.
QString LeftOutReasons(const TListSelection& selection)
{
    QStringList reasons;
    const int64_t unreadable = selection.Unreadable - selection.NotExamined;
    if (unreadable > 0)
        reasons << QStringLiteral("%1 could not be read").arg(unreadable);
    if (selection.NotExamined > 0)
        reasons << QStringLiteral("%1 were not examined (the examination was stopped)").arg(selection.NotExamined);
    if (selection.Damaged > 0)
        reasons << QStringLiteral("%1 were found damaged").arg(selection.Damaged);
    if (selection.WithoutHash > 0)
        reasons << QStringLiteral("%1 were examined without the list's hash (perform the file search again)")
                       .arg(selection.WithoutHash);
    if (selection.Unnameable > 0)
        reasons << QStringLiteral("%1 have names a list line cannot hold (a line break or another control character)")
                       .arg(selection.Unnameable);
    if (selection.UnsearchedFolders > 0)
        reasons << QStringLiteral("%1 folders could not be searched whole").arg(selection.UnsearchedFolders);
    if (reasons.isEmpty() && selection.Entries.empty())
        reasons << QStringLiteral("no file was found");
    return reasons.join(QStringLiteral("; "));
}

// What a list written without some files says: how many, and why.
QString LeftOutMessage(const QString& list, const TListSelection& selection)
{
    if (selection.LeftOut() == 0)
        return QStringLiteral("%1 was written, but it is not complete: %2.").arg(list, LeftOutReasons(selection));
    return QStringLiteral("%1 was written without %2 files: %3.")
        .arg(list)
        .arg(selection.LeftOut())
        .arg(LeftOutReasons(selection));
}

// The question before a list that is not complete replaces an existing one.
QString ReplacePartialQuestion(const QString& list, const TListSelection& selection)
{
    return QStringLiteral("The new list is not complete (%1), and %2 already holds a list. "
                          "Replace it with the new list anyway?")
        .arg(LeftOutReasons(selection), list);
}

std::string FileSystemName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString DisplayName(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The save dialog of a file of one kind, "All files" offered besides.
TFileDialogRequest SaveOneKind(const QString& title, const QString& filter, const QString& suffix)
{
    TFileDialogRequest request;
    request.Save = true;
    request.Title = title;
    request.Filters = QStringList{filter, QStringLiteral("All files (*.*)")};
    request.FilterIndex = 1;
    request.DefaultSuffix = suffix;
    return request;
}

} // namespace

void TFrmRecurDir::ConnectListCommands()
{
    for (QAction* item :
         {MiListIsText, MiListIsTableHTML, MiListIsCSV, MiListIsTabDelimited, MiListIsSFV, MiListIsHashSum,
          MiListIsBag})
        connect(item, &QAction::triggered, this, [this, item] { MiListIsTextClick(item); });
    // "List has dimensions" and "List has check figure" need no handler: their
    // marks are read at the next read.
    connect(MiAllowForSpacedNames, &QAction::triggered, this, &TFrmRecurDir::MiAllowForSpacedNamesClick);
    for (QAction* item : {MiReadCRClist, MiReadCheckSumlist, MiRead32KChecksumList})
        connect(item, &QAction::triggered, this, [this, item] { MiReadCRClistClick(item); });
    connect(MiIncludeFilesize, &QAction::triggered, this, &TFrmRecurDir::MiIncludeFilesizeClick);
    connect(MiIncludeDimension, &QAction::triggered, this, &TFrmRecurDir::MiIncludeDimensionClick);
    connect(MiIncludeDescriptions, &QAction::triggered, this, &TFrmRecurDir::MiIncludeDescriptionsClick);
    connect(MiIncludeImageCRC, &QAction::triggered, this, &TFrmRecurDir::MiIncludeImageCRCClick);
    connect(MiGenerateHTML, &QAction::triggered, this, &TFrmRecurDir::MiGenerateHTMLClick);
    for (QAction* item : {MiCRCchecklist, MiChecksumList, MiChecksum32KList})
        connect(item, &QAction::triggered, this, [this, item] { MiCRCchecklistClick(item); });
    connect(MiGenerateSFV, &QAction::triggered, this, &TFrmRecurDir::MiGenerateSFVClick);
    for (QAction* item : {MiGenerateMD5Sum, MiGenerateSHA1Sum, MiGenerateSHA256Sum, MiGenerateSHA512Sum})
        connect(item, &QAction::triggered, this, [this, item] { MiGenerateHashSumClick(item); });
    connect(MiResultsAsCSV, &QAction::triggered, this, &TFrmRecurDir::MiResultsAsCSVClick);
    connect(MiBadList, &QAction::triggered, this, &TFrmRecurDir::MiBadListClick);
    connect(MiMissingList, &QAction::triggered, this, &TFrmRecurDir::MiMissingListClick);
    connect(MiWantedList, &QAction::triggered, this, &TFrmRecurDir::MiWantedListClick);
}

void TFrmRecurDir::MiListIsTextClick(QAction* Sender)
{
    Sender->setChecked(true);
    if (const auto format = ListFormatFromCode(Sender->data().toInt()))
        FListFormat = *format;
}

void TFrmRecurDir::MiAllowForSpacedNamesClick()
{
    FAllowSpacedNames = MiAllowForSpacedNames->isChecked();
}

// ---- Reading ---------------------------------------------------------------

void TFrmRecurDir::MiReadCRClistClick(QAction* Sender)
{
    // Qt has moved the radio mark already; it shows the list loaded last, so
    // it goes back until a read succeeds.
    for (QAction* item : {MiReadCRClist, MiReadCheckSumlist, MiRead32KChecksumList})
        item->setChecked(item->data().toInt() == FListCheckKind);
    const std::optional<TListCheckKind> read = ListCheckKindFromCode(Sender->data().toInt());
    if (!read || *read == lkNone)
        return;
    if (!ListEditsSetAside([Sender] { Sender->trigger(); }))
        return;
    // A hash list holds the hash its lines hold, which no read item names; a
    // list of fixed columns may hold another figure than the item chosen.
    const bool hashSum = FListFormat == lfHashSum || FListFormat == lfBag;
    TListOptions asked;
    asked.Format = FListFormat;
    asked.CheckKind = hashSum ? lkNone : *read;
    const TListCheckKind chosen = WithFixedColumns(asked).CheckKind;
    QAction* kindItem = nullptr;
    for (QAction* item : {MiReadCRClist, MiReadCheckSumlist, MiRead32KChecksumList})
        if (chosen != lkNone && item->data().toInt() == chosen)
            kindItem = item;
    const std::string path = AskVerificationList(chosen);
    if (path.empty())
        return;
    // A verification pass started by an earlier read may still read the list.
    RunWhenIdle([this, kindItem, chosen, path] {
        const std::optional<TListCheckKind> loaded = ReadVerificationList(chosen, path);
        if (!loaded)
            return;
        const TListCheckKind kind = *loaded;
        if (kindItem)
            kindItem->setChecked(true);
        for (auto& entry : FFileList) {
            entry->Status = entry->UnverifiedStatus();
            entry->Description.clear();
        }
        FListCheckKind = kind;
        QAction* const shown[sfCount] = {MiShowCRC, MiShowChecksum, MiShow32KChecksum};
        if (const auto figure = ShownFigureOf(kind))
            MiShowCRCClick(shown[*figure]);
        // Files examined without the list's hash are examined again: the
        // search takes the hash of the list now loaded.
        if (const std::optional<THashKind> hash = HashKindOf(kind);
            hash && ExamState() != esNotStarted
            && std::any_of(FFileList.begin(), FFileList.end(), [&](const auto& entry) {
                   return entry->Header && !entry->Header->FUnreadable && !entry->Header->FHashes.Has(*hash);
               })) {
            MiPerformFileSearchClick();
            return;
        }
        // While the examination runs, the pipeline verifies when it ends.
        if (ExamState() != esRunning)
            StartVerification();
    });
}

std::string TFrmRecurDir::AskVerificationList(TListCheckKind Kind)
{
    TFileDialogRequest request;
    request.Title = QLatin1String(ReadTitles[Kind]) + QLatin1String(LayoutNames[FListFormat]);
    // A bag is its folder, which the list reader knows by its bagit.txt.
    request.Directory = FListFormat == lfBag;
    request.Filters = QStringList{"CRC files (*.CRC)",          "Text files (*.TXT)",  "HTML files (*.HTM)",
                                  "HTML files (*.html)",        "CSV files (*.CSV)",   "Tab delimited files (*.TAB)",
                                  "SFV files (*.SFV)",          "All files (*.*)"};
    request.FilterIndex = LayoutFilterIndex[FListFormat];
    request.DefaultSuffix = "TXT";
    request.Folder = FListReadFolder;
    const QString chosen = FileDialogs.Show(this, request);
    if (!chosen.isEmpty())
        FListReadFolder = QFileInfo(chosen).absolutePath();
    return FileSystemName(chosen);
}

std::optional<TListCheckKind> TFrmRecurDir::ReadVerificationList(TListCheckKind Kind, const std::string& Path)
{
    TListOptions options;
    options.Format = FListFormat;
    options.AllowSpacedNames = FAllowSpacedNames;
    // The reader fixes the columns of SFV, hash lists and bags (WithFixedColumns).
    options.HasDimensions = MiListHasDimensions->isChecked();
    options.HasCheckFigure = MiListHasCheckFigure->isChecked();
    options.CheckKind = Kind;
    // The file is read aside: one that cannot be read, or holds no line of
    // the chosen layout and columns, leaves the list loaded before, its links
    // and every status shown as they were, so nothing on screen claims a
    // verification against a list that is gone or was never there.
    TCheckList read;
    const TListReadResult result = ::ReadVerificationList(Path, options, read);
    if (result.Outcome == lrUnreadable) {
        Dialogs.Show(this, TMessageDialogs::mdError,
                     DisplayName(Path) + QStringLiteral(": ") + QString::fromLocal8Bit(result.Io.Message.c_str()));
        return std::nullopt;
    }
    if (result.Outcome == lrKindConflict) {
        Dialogs.Show(this, TMessageDialogs::mdWarning,
                     QString::fromStdString(KindConflictMessage(result.Kind, Kind)) + QStringLiteral(": ")
                         + DisplayName(std::string(NamePart(Path))));
        return std::nullopt;
    }
    if (result.Outcome == lrNoLines) {
        Dialogs.Show(this, TMessageDialogs::mdWarning,
                     QStringLiteral("No verification lines found in ") + DisplayName(std::string(NamePart(Path))));
        return std::nullopt;
    }
    ClearCheckList(FFileList, FCheckList);
    FCheckList = std::move(read);
    FListHasDimensions = result.Options.HasDimensions;
    FListHasCheckFigure = result.Options.HasCheckFigure;
    MiMarkBadFiles->setEnabled(true);
    EnableListEditCommands(true);
    FMarkBadFilesWasEnabled = true;
    FRenameToListWasEnabled = true;
    UpdateStatusCounters();
    FCheckListFile = std::string(NamePart(Path));
    FCheckListChanged = false;
    const char* const caption = FListFormat == lfSfv ? SfvCaption : Captions[result.Kind];
    setWindowTitle(QLatin1String(caption) + DisplayName(FCheckListFile) + QStringLiteral("]"));
    return result.Kind;
}

// ---- Generating ------------------------------------------------------------

void TFrmRecurDir::MiIncludeFilesizeClick()
{
    FIncludeSize = MiIncludeFilesize->isChecked();
}

void TFrmRecurDir::MiIncludeDimensionClick()
{
    FIncludeDimension = MiIncludeDimension->isChecked();
}

void TFrmRecurDir::MiIncludeDescriptionsClick()
{
    FIncludeDescriptions = MiIncludeDescriptions->isChecked();
}

void TFrmRecurDir::MiIncludeImageCRCClick()
{
    FIncludeImageCRC = MiIncludeImageCRC->isChecked();
}

void TFrmRecurDir::MiGenerateHTMLClick()
{
    const bool html = MiGenerateHTML->isChecked();
    SdListFilterIndex = html ? 3 : 1;
    MiHTMLTables->setEnabled(html);
    if (!html)
        MiHTMLTables->setChecked(false);
}

void TFrmRecurDir::MiCRCchecklistClick(QAction* Sender)
{
    const std::optional<TGeneratedKind> generated = GeneratedKindFromCode(Sender->data().toInt());
    if (!generated)
        return;
    GenerateCheckList(*generated, TextLayoutOf(MiGenerateHTML->isChecked(), MiHTMLTables->isChecked()));
}

bool TFrmRecurDir::GenerateCheckList(TGeneratedKind Kind, TListLayoutKind Layout, bool SavesListEdits)
{
    TFileDialogRequest request;
    request.Save = true;
    request.Title = QLatin1String(GenerateTitles[Kind]);
    request.Filters = QStringList{"CRC checklist (*.CRC)", "Text file (*.TXT)", "HTML file (*.HTM)",
                                  "HTML file (*.html)", "All files (*.*)"};
    request.FilterIndex = Layout == llText ? 1 : 3;
    request.DefaultSuffix = "CRC";
    TGenerateOptions options;
    options.Layout = Layout;
    options.CheckKind = Kind;
    return GenerateListAs(request, options, SavesListEdits);
}

void TFrmRecurDir::MiGenerateSFVClick()
{
    GenerateSfv();
}

bool TFrmRecurDir::GenerateSfv(bool SavesListEdits)
{
    TGenerateOptions options;
    options.Layout = llSfv;
    return GenerateListAs(SaveOneKind(QStringLiteral("Generating an SFV checkfile"),
                                      QStringLiteral("SFV file (*.SFV)"), QStringLiteral("SFV")),
                          options, SavesListEdits);
}

void TFrmRecurDir::MiGenerateHashSumClick(QAction* Sender)
{
    if (const std::optional<THashKind> hash = HashKindFromCode(Sender->data().toInt()))
        GenerateHashSum(*hash);
}

bool TFrmRecurDir::GenerateHashSum(THashKind Kind, bool SavesListEdits)
{
    TGenerateOptions options;
    options.Layout = llHashSum;
    options.HashSum = Kind;
    // Searches from now on take the hash, should this list find files
    // examined without it.
    FPipeline->SetHashKinds(HashKindBit(Kind));
    const QLatin1String name(HashNames[Kind]);
    const QString tool = name + QStringLiteral("sum");
    return GenerateListAs(SaveOneKind(QStringLiteral("Generating an ") + tool + QStringLiteral(" file"),
                                      tool + QStringLiteral(" file (*SUMS *.") + name + QStringLiteral(")"), name),
                          options, SavesListEdits);
}

std::string TFrmRecurDir::AskFileToWrite(const TFileDialogRequest& request)
{
    TFileDialogRequest inFolder = request;
    inFolder.Folder = FListWrittenFolder;
    const QString chosen = FileDialogs.Show(this, inFolder);
    if (chosen.isEmpty())
        return {};
    FListWrittenFolder = QFileInfo(chosen).absolutePath();
    const std::string path = FileSystemName(chosen);
    std::error_code ignored;
    if (std::filesystem::exists(path, ignored) &&
        !Dialogs.Show(this, TMessageDialogs::mdConfirmation, chosen + QStringLiteral(" already exists. Overwrite file?")))
        return {};
    return path;
}

bool TFrmRecurDir::GenerateListAs(const TFileDialogRequest& request, TGenerateOptions options, bool SavesListEdits)
{
    if (const int64_t notExamined = NotExaminedCount(); notExamined > 0) {
        const QString question =
            QStringLiteral("The examination was stopped: %1 of %2 files were not examined and will be left out "
                           "of the list. Generate the list anyway?")
                .arg(notExamined)
                .arg(qint64(FFileList.size()));
        if (!Dialogs.Show(this, TMessageDialogs::mdConfirmation, question))
            return false;
    }
    const std::string path = AskFileToWrite(request);
    if (path.empty())
        return false;
    std::function<void(const TIoResult&)> reportFailure = WriteFailureReport(path);
    if (SavesListEdits) {
        // Saved unless the write fails: then the edits are still only here.
        MarkCheckListChanged(false);
        reportFailure = [this, report = std::move(reportFailure)](const TIoResult& result) {
            report(result);
            MarkCheckListChanged(true);
        };
    }
    options.IncludeSize = FIncludeSize;
    options.IncludeDimension = FIncludeDimension;
    options.IncludeDescriptions = FIncludeDescriptions;
    options.IncludeImageCRC = FIncludeImageCRC;
    RunWhenIdle([this, path, options, reportFailure] {
        // Descriptions typed into the grid are written. The checklist view's
        // rows belong to list lines, not to files, so it gives none.
        if (!MiShowCheckList->isChecked())
            for (auto& entry : FFileList)
                if (entry->Row >= 1 && entry->Row < RowNotShown)
                    entry->Description = GridDescription(entry->Row);
        const auto reportLeftOut = [this, path](const TListSelection& selection) {
            Dialogs.Show(this, TMessageDialogs::mdWarning, LeftOutMessage(DisplayName(path), selection));
        };
        const auto confirmPartial = [this, path](const TListSelection& selection) {
            return Dialogs.Show(this, TMessageDialogs::mdConfirmation,
                                ReplacePartialQuestion(DisplayName(path), selection));
        };
        FPipeline->StartGeneratorRun(std::make_unique<TGeneratorThread>(
            FFileList, path, options, TListStamp::Now(ListSettings), FPipeline->CommonFolder(),
            reportFailure, reportLeftOut, int64_t(FPipeline->UnreadableDirectories().size()),
            confirmPartial));
    });
    return true;
}

std::function<void(const TIoResult&)> TFrmRecurDir::WriteFailureReport(const std::string& Path)
{
    return [this, Path](const TIoResult& result) {
        Dialogs.Show(this, TMessageDialogs::mdError,
                     DisplayName(Path) + QStringLiteral(": ") + QString::fromLocal8Bit(result.Message.c_str()));
    };
}

void TFrmRecurDir::MiResultsAsCSVClick()
{
    const std::string path = AskFileToWrite(
        SaveOneKind(QStringLiteral("Results as CSV"), QStringLiteral("CSV file (*.CSV)"), QStringLiteral("CSV")));
    if (path.empty())
        return;
    RunWhenIdle([this, path] {
        FPipeline->StartGeneratorRun(std::make_unique<TResultsExportThread>(FFileList, FCheckList, FListCheckKind,
                                                                            path, WriteFailureReport(path)));
    });
}

// ---- Reports ---------------------------------------------------------------

void TFrmRecurDir::MiBadListClick()
{
    CopyReportToClipboard(rpBad);
}

void TFrmRecurDir::MiMissingListClick()
{
    CopyReportToClipboard(rpMissing);
}

void TFrmRecurDir::MiWantedListClick()
{
    CopyReportToClipboard(rpWanted);
}

void TFrmRecurDir::CopyReportToClipboard(TReportKind Kind)
{
    RunWhenIdle([this, Kind] {
        TReportOptions options;
        options.IncludeSize = FIncludeSize;
        options.IncludeDescriptions = FIncludeDescriptions;
        options.ListHasDimensions = FListHasDimensions;
        options.ListHasCheckFigure = FListHasCheckFigure;
        options.ListCheckKind = FListCheckKind;
        options.CheckListFile = FCheckListFile;
        const std::string report =
            BuildReport(Kind, FCheckList, FFileList, options, TListStamp::Now(ListSettings));
        QGuiApplication::clipboard()->setText(QString::fromLocal8Bit(report.data(), qsizetype(report.size())));
    });
}
