// Filling the file grid and the status counters, and the display options.
//
// A refresh copies what every row shows into the grid model (TGridRows), in
// one pass over the list, and gives each file entry the grid row that shows it
// (Row), or RowNotShown when the display options hide it. The grid itself
// never reads a file entry afterwards, so a pass that changes entries between
// refreshes cannot pull them from under the view.
#include "ui/frmrecurdir.h"

#include "ui/models/filegridmodel.h"
#include "ui/models/runsummary.h"
#include "ui/models/statuscounters.h"
#include "ui/statuspanels.h"

#include "lists/markfiles.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QTableView>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Between a line's name and the name its photo was found under.
constexpr std::string_view PartnerArrow = " -> ";

// Ends a refill on every way out of a fill, failures included, so the model
// is never left in the middle of a reset.
class TRefill final {
public:
    TRefill(TFileGridModel& model, TListCheckKind listCheckKind)
        : m_model(model)
        , m_rows(model.BeginRefill(listCheckKind))
    {
    }
    ~TRefill() { m_model.EndRefill(); }
    TRefill(const TRefill&) = delete;
    TRefill& operator=(const TRefill&) = delete;

    TGridRows& Rows() { return m_rows; }

private:
    TFileGridModel& m_model;
    TGridRows& m_rows;
};

} // namespace

bool TFrmRecurDir::RefreshGrid()
{
    const bool complete = MiShowCheckList->isChecked() ? FillCheckListView() : FillFileView();
    SgFiles->viewport()->update();
    return complete;
}

bool TFrmRecurDir::FillFileView()
{
    auto isShown = [this](const TFileEntry& entry) {
        if (FShowOnlyBad)
            return IsBadStatus(entry.Status);
        return FShowUnlisted || entry.Status != fsUnlisted;
    };
    size_t shown = 0;
    size_t textBytes = 0;
    for (const auto& entry : FFileList) {
        if (isShown(*entry)) {
            ++shown;
            textBytes += entry->Path.size() + 1 + entry->Name.size() + entry->Description.size();
        }
    }

    const bool resolution = MiShowResolution->isChecked();
    SgFilesModel->SetHeading(TFileGridModel::gcDimension,
                             TFileGridModel::Headings(TFileGridModel::gcDimension).value(resolution ? 1 : 0));
    // The hidden common part is the common directory and the separator after it.
    const size_t skip = FCommonPath.empty() ? 0 : FCommonPath.size() + 1;
    {
        TRefill refill(*SgFilesModel, FListCheckKind);
        TGridRows& rows = refill.Rows();
        rows.Reserve(shown, textBytes);
        for (size_t i = 0; i < FFileList.size(); ++i) {
            TFileEntry& entry = *FFileList[i];
            entry.Row = RowNotShown;
            if (!isShown(entry))
                continue;
            entry.Row = rows.Count() + 1;

            const std::string_view path = entry.Path;
            const std::string_view name = entry.Name;
            // The shown name in up to three pieces, so no row builds a string.
            std::array<std::string_view, 3> shownName{path, "/", name};
            if (FPathDisplay == pdNameOnly) {
                shownName = {name, {}, {}};
            } else if (FPathDisplay == pdHideCommonParts && skip > 0) {
                if (skip <= path.size())
                    shownName = {path.substr(skip), "/", name};
                else
                    shownName = {name.substr(std::min(skip - path.size() - 1, name.size())), {}, {}};
            }
            TGridRows::TRow& row = rows.Append(shownName, entry.Description);
            row.Reference = static_cast<int32_t>(i + 1);
            row.DuplicateFlags = entry.DuplicateFlags;
            FillExaminedFields(row, entry, resolution);
        }
    }
    UpdateStatusCounters();
    return true;
}

void TFrmRecurDir::FillExaminedFields(TGridRows::TRow& Row, const TFileEntry& Entry, bool Resolution) const
{
    Row.Size = Entry.Size;
    Row.Status = Entry.Status;
    // A file that could not be read has no figures to show, not zeros.
    if (const TJFIFHeader* header = Entry.Header.get(); header && !header->FUnreadable) {
        if (Resolution) {
            Row.Dimension = TGridRows::dsDensity;
            Row.DimensionA = header->FXDensity;
            Row.DimensionB = header->FYDensity;
            Row.DensityUnits = static_cast<uint8_t>(std::clamp(header->FDensityUnits, 0, 3));
        } else {
            Row.Dimension = TGridRows::dsWidthHeight;
            Row.DimensionA = header->FWidth;
            Row.DimensionB = header->FHeight;
        }
        Row.CheckFigure = CheckFigureOf(*header, ListCheckKindOf(FShownCheckKind));
    }
}

void TFrmRecurDir::ShowExaminedRows(const std::vector<size_t>& Examined)
{
    // The list view's rows are lines, filled in whole when the pass ends.
    if (MiShowCheckList->isChecked() || Examined.empty())
        return;
    const bool resolution = MiShowResolution->isChecked();
    const int rowCount = SgFilesModel->Rows().Count();
    int first = rowCount;
    int last = -1;
    for (const size_t index : Examined) {
        if (index >= FFileList.size())
            continue;
        const TFileEntry& entry = *FFileList[index];
        const int row = entry.Row - 1;
        if (entry.Row == RowNotShown || row < 0 || row >= rowCount)
            continue;
        FillExaminedFields(SgFilesModel->EditRow(row), entry, resolution);
        first = std::min(first, row);
        last = std::max(last, row);
    }
    if (last >= first)
        SgFilesModel->RowsChanged(first, last);
}

bool TFrmRecurDir::FillCheckListView()
{
    const bool onlyWanted = MiShowOnlyWantedFiles->isChecked();
    size_t shown = 0;
    size_t textBytes = 0;
    for (const auto& line : FCheckList) {
        if (!onlyWanted || IsWantedLine(*line.Entry)) {
            ++shown;
            textBytes += line.Name.size() + line.Entry->Description.size();
            if (line.Entry->FileIndex >= 0 && size_t(line.Entry->FileIndex) < FFileList.size())
                textBytes += PartnerArrow.size() + FFileList[size_t(line.Entry->FileIndex)]->Name.size();
        }
    }
    SgFilesModel->SetHeading(TFileGridModel::gcDimension,
                             TFileGridModel::Headings(TFileGridModel::gcDimension).constFirst());

    bool complete = true;
    {
        TRefill refill(*SgFilesModel, FListCheckKind);
        TGridRows& rows = refill.Rows();
        rows.Reserve(shown, textBytes);
        for (int i = 0; i < FCheckList.Count(); ++i) {
            const TCheckEntry& line = FCheckList.Entry(i);
            if (onlyWanted && !IsWantedLine(line))
                continue;
            // A link left over from before the file list changed names no
            // entry: the fill stops here and keeps the rows it has.
            if (line.FileIndex >= 0 && size_t(line.FileIndex) >= FFileList.size()) {
                complete = false;
                break;
            }
            const TFileEntry* file = line.FileIndex >= 0 ? FFileList[size_t(line.FileIndex)].get() : nullptr;
            // A line whose photo was found under another name shows that name beside its own.
            const bool partner = file && IsReconciledStatus(file->Status) && file->Name != FCheckList.Name(i);
            const std::array<std::string_view, 3> name{FCheckList.Name(i), partner ? PartnerArrow : std::string_view(),
                                                       partner ? std::string_view(file->Name) : std::string_view()};
            TGridRows::TRow& row = rows.Append(name, line.Description);
            row.Size = line.Size;
            if (!file) {
                row.Status = TGridRows::StatusMissing;
                row.Reference = -(i + 1);
            } else {
                row.Status = file->Status;
                row.DuplicateFlags = file->DuplicateFlags;
                row.Reference = line.FileIndex + 1;
            }
            row.Dimension = TGridRows::dsWidthHeight;
            row.DimensionA = line.Width;
            row.DimensionB = line.Height;
            row.CheckFigure = line.CheckFigure;
        }
    }
    if (complete)
        UpdateStatusCounters();
    SgFiles->viewport()->update();
    return complete;
}

// A line is wanted when no file matched it or its file differs in size or
// check figure. A link that names no entry any more counts as neither.
bool TFrmRecurDir::IsWantedLine(const TCheckEntry& Line) const
{
    if (Line.FileIndex < 0)
        return true;
    if (size_t(Line.FileIndex) >= FFileList.size())
        return false;
    const TFileStatus status = FFileList[size_t(Line.FileIndex)]->Status;
    return status == fsSizeDiffers || status == fsCheckDiffers;
}

void TFrmRecurDir::UpdateStatusCounters()
{
    int bad = 0;
    int verified = 0;
    int other = 0;
    int unreadable = 0;
    int renamed = 0;
    int metadataChanged = 0;
    int ambiguous = 0;
    int unlisted = 0;
    int unchecked = 0;
    for (const auto& entry : FFileList) {
        if (IsBadStatus(entry->Status))
            ++bad;
        else if (IsGoodStatus(entry->Status))
            ++verified;
        else if (entry->Status == fsUnchecked || entry->Status == fsUnlisted) {
            ++other;
            ++(entry->Status == fsUnlisted ? unlisted : unchecked);
        }
        else if (entry->Status == fsUnreadable)
            ++unreadable;
        else if (entry->Status == fsRenamed)
            ++renamed;
        else if (entry->Status == fsMetadataChanged)
            ++metadataChanged;
        else if (entry->Status == fsAmbiguous)
            ++ambiguous;
    }
    const int64_t notExamined = NotExaminedCount();
    LbUnreadable->setText(StatusCounters::AttentionText(unreadable, ambiguous, notExamined));
    LbUnreadable->setVisible(unreadable + ambiguous + notExamined > 0);
    const int64_t suspect = WholeListMismatch(FFileList);
    LbListSuspect->setText(suspect > 0 ? QStringLiteral("all %1 differ: list of another kind?").arg(suspect) : QString());
    LbListSuspect->setVisible(suspect > 0);
    // The counters are sized for their numbers; the renamed files, neither bad
    // nor missing, are told in the status line's hint instead of another panel.
    SbStatus->setToolTip(renamed + metadataChanged > 0 ? StatusCounters::ReconciledText(renamed, metadataChanged)
                                                       : QString());
    SbStatus->SetText(1, StatusCounters::Text(1, FCheckList.Count()));
    SbStatus->SetText(2, StatusCounters::Text(2, qint64(FFileList.size())));
    SbStatus->SetText(3, StatusCounters::Text(3, bad));
    // Negative when more files are verified than the list has lines. A line
    // whose photo was found under another name is not missing.
    SbStatus->SetText(4, StatusCounters::Text(4, FCheckList.Count() - verified - renamed - metadataChanged));
    SbStatus->SetText(5, StatusCounters::Text(5, other));
    SbStatus->SetText(6, StatusCounters::Text(6, FDuplicateCount));

    int missing = 0;
    for (int line = 0; line < FCheckList.Count(); ++line)
        missing += FCheckList.Entry(line).FileIndex < 0 ? 1 : 0;
    FCountsSummary = RunSummary::CountsText({verified, bad, missing, renamed, metadataChanged, unreadable, ambiguous,
                                             unlisted, unchecked});
    ShowRunSummary();
}

std::string TFrmRecurDir::GridDescription(int Row) const
{
    return SgFilesModel->Description(Row - 1);
}

// The display option handlers run after Qt has set the clicked item's check
// mark (toggled, or radio-checked in its group); the fields follow the marks.

void TFrmRecurDir::MiShowUnlistedFilesClick()
{
    FShowUnlisted = MiShowUnlistedFiles->isChecked();
    RunWhenIdle([this] { RefreshGrid(); });  // not under a running pass
}

void TFrmRecurDir::MiShowOnlyBadFilesClick()
{
    FShowOnlyBad = MiShowOnlyBadFiles->isChecked();
    RunWhenIdle([this] { RefreshGrid(); });  // not under a running pass
}

void TFrmRecurDir::MiHideCommonPathPartsClick(QAction* Sender)
{
    const std::optional<TPathDisplay> display = PathDisplayFromCode(Sender->data().toInt());
    // FPathDisplay mirrors the checked item: choosing it again changes nothing.
    if (!display || *display == FPathDisplay)
        return;
    Sender->setChecked(true);
    FPathDisplay = *display;
    RunWhenIdle([this] { RefreshGrid(); });  // not under a running pass
}

void TFrmRecurDir::MiShowCRCClick(QAction* Sender)
{
    Sender->setChecked(true);
    if (const auto figure = ShownFigureFromCode(Sender->data().toInt()))
        FShownCheckKind = *figure;
    const QStringList headings = TFileGridModel::Headings(TFileGridModel::gcCheckFigure);
    SgFilesModel->SetHeading(TFileGridModel::gcCheckFigure, headings.value(FShownCheckKind));
    RunWhenIdle([this] { RefreshGrid(); });  // not under a running pass
}

void TFrmRecurDir::MiShowCheckListClick()
{
    const bool checkList = MiShowCheckList->isChecked();
    MiShowResolution->setEnabled(!checkList);
    MiShowOnlyWantedFiles->setEnabled(checkList);
    RunWhenIdle([this] { RefreshGrid(); });  // not under a running pass
}

void TFrmRecurDir::MiShowOnlyWantedFilesClick()
{
    RunWhenIdle([this] { RefreshGrid(); });  // not under a running pass
}

void TFrmRecurDir::MiShowResolutionClick()
{
    RunWhenIdle([this] { RefreshGrid(); });  // not under a running pass
}

void TFrmRecurDir::ConnectGridCommands()
{
    connect(MiShowUnlistedFiles, &QAction::triggered, this, &TFrmRecurDir::MiShowUnlistedFilesClick);
    connect(MiShowOnlyBadFiles, &QAction::triggered, this, &TFrmRecurDir::MiShowOnlyBadFilesClick);
    connect(MiShowCheckList, &QAction::triggered, this, &TFrmRecurDir::MiShowCheckListClick);
    connect(MiShowOnlyWantedFiles, &QAction::triggered, this, &TFrmRecurDir::MiShowOnlyWantedFilesClick);
    connect(MiShowResolution, &QAction::triggered, this, &TFrmRecurDir::MiShowResolutionClick);
    for (QAction* item : {MiShowFullPathnames, MiShowNameOnly, MiHideCommonPathParts})
        connect(item, &QAction::triggered, this, [this, item] { MiHideCommonPathPartsClick(item); });
    for (QAction* item : {MiShowCRC, MiShowChecksum, MiShow32KChecksum})
        connect(item, &QAction::triggered, this, [this, item] { MiShowCRCClick(item); });

    // Both are scroll areas: the positions they report are in their viewports.
    for (QAbstractScrollArea* area : {static_cast<QAbstractScrollArea*>(SgFiles),
                                      static_cast<QAbstractScrollArea*>(SgFiles->horizontalHeader())}) {
        area->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(area, &QWidget::customContextMenuRequested, this,
                [this, area](const QPoint& position) { PmGrid->popup(area->viewport()->mapToGlobal(position)); });
    }
    // The keyboard's popup keys open it for the current row. Not a menu item:
    // the keys work wherever the grid or its editor has the focus.
    auto* popupKeys = new QAction(SgFiles);
    popupKeys->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)});
    popupKeys->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    SgFiles->addAction(popupKeys);
    connect(popupKeys, &QAction::triggered, this, &TFrmRecurDir::ShowGridPopupForCurrentRow);
    // The delegate frames the current row; the view repaints only the cells
    // that change, so the whole rows are drawn again.
    connect(SgFiles->selectionModel(), &QItemSelectionModel::currentRowChanged, SgFiles->viewport(),
            qOverload<>(&QWidget::update));
}

void TFrmRecurDir::ShowGridPopupForCurrentRow()
{
    QModelIndex current = SgFiles->currentIndex();
    if (!current.isValid())
        current = SgFilesModel->index(0, TFileGridModel::gcFileName);
    if (!current.isValid())
        return;
    // The comment column has no popup of its own: the row's is meant.
    const int column =
        current.column() == TFileGridModel::gcComment ? int(TFileGridModel::gcFileName) : current.column();
    SgFilesMouseMove(column, current.row() + 1);
    PmGrid->popup(SgFiles->viewport()->mapToGlobal(SgFiles->visualRect(current).center()));
}
