// The directory list LbPaths and the drop target. Each line is a directory to
// search, kept as file system bytes in the item's data (the item's text is
// only its display form). Lines are unique ignoring ASCII letter case and stay
// in the order they were added.
#include "ui/frmrecurdir.h"

#include "model/asciicase.h"
#include "model/lists.h"
#include "model/commonpath.h"
#include "ui/models/dropnames.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QListWidget>
#include <QMimeData>

namespace {

constexpr int DirectoryRole = Qt::UserRole;
constexpr int DirectoryItemHeight = 16;
const char* const DropHint = "Drop folders here, or Open > Add directory";

} // namespace

std::vector<std::string> TFrmRecurDir::DirectoryLines() const
{
    std::vector<std::string> lines;
    lines.reserve(size_t(LbPaths->count()));
    for (int i = 0; i < LbPaths->count(); ++i)
        lines.push_back(LbPaths->item(i)->data(DirectoryRole).toByteArray().toStdString());
    return lines;
}

void TFrmRecurDir::ShowDropHint()
{
    SgFiles->SetEmptyHint(LbPaths->count() == 0 ? QLatin1String(DropHint) : QString());
}

void TFrmRecurDir::WMDropFiles(const std::vector<std::string>& Names)
{
    std::vector<std::string> directories;
    directories.reserve(Names.size());
    for (const std::string& name : Names)
        directories.push_back(DropNames::DirectoryOf(name));
    AddDirectories(directories);
}

void TFrmRecurDir::AddDirectories(const std::vector<std::string>& Directories)
{
    std::vector<std::string> lines = DirectoryLines();
    for (const std::string& directory : Directories) {
        const bool listed = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return AsciiCase::Equal(line, directory);
        });
        if (listed)
            continue;
        const QByteArray bytes = QByteArray::fromStdString(directory);
        auto* item = new QListWidgetItem(QFile::decodeName(bytes));
        item->setData(DirectoryRole, bytes);
        item->setSizeHint(QSize(0, DirectoryItemHeight));
        LbPaths->addItem(item);
        lines.push_back(directory);
    }
    UpdateCommonPath();
}

void TFrmRecurDir::MiAddDirectoryClick()
{
    TFileDialogRequest request;
    request.Directory = true;
    request.Title = QStringLiteral("Add a directory to search");
    const QString chosen = FileDialogs.Show(this, request);
    if (chosen.isEmpty())
        return;
    AddDirectories({DropNames::DirectoryItself(QFile::encodeName(chosen).toStdString())});
}

void TFrmRecurDir::UpdateCommonPath()
{
    const std::vector<std::string> lines = DirectoryLines();
    if (!lines.empty())
        FCommonPath = CommonPath::Of(lines);
}

// FCommonPath keeps its value: with the file list empty nothing shows it,
// and the next drop computes it afresh.
void TFrmRecurDir::MiClearDirectoriesClick()
{
    LbPaths->clear();
    DropFoundFiles();
}

void TFrmRecurDir::DropFoundFiles()
{
    // The entries are freed only once no pass works on them.
    RunWhenIdle([this] {
        ClearFileList(FFileList, FCheckList);
        RefreshGrid();
    });
}

void TFrmRecurDir::MiRemoveDirectoryClick()
{
    QListWidgetItem* item = LbPaths->currentItem();
    if (!item)
        return;
    delete item;
    UpdateCommonPath();
    DropFoundFiles();
}

void TFrmRecurDir::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DropNames::ExistingLocalNames(*event->mimeData()).empty())
        event->acceptProposedAction();
}

void TFrmRecurDir::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
}

void TFrmRecurDir::dropEvent(QDropEvent* event)
{
    const std::vector<std::string> names = DropNames::ExistingLocalNames(*event->mimeData());
    if (names.empty())
        return;
    WMDropFiles(names);
    event->acceptProposedAction();
}
