/*
 * Reads and writes one QSettings key for each remembered value, and Save and Restore use the same
 * keys. Options builds the list of check-mark items for both of them. It keeps each menu's order,
 * leaves out the read commands and moves the sort orders to the end. Restore applies the stored
 * marks in that order, so an item that enables others is set before the items it enables.
 */
#include "ui/windowsettings.h"

#include "ui/frmrecurdir.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* DirectoriesKey = "search/directories";
constexpr const char* PatternKey = "search/pattern";
constexpr const char* GeometryKey = "window/geometry";
constexpr const char* ReadFolderKey = "lists/readFolder";
constexpr const char* WrittenFolderKey = "lists/writtenFolder";

// The key follows the action's objectName, so renaming that object loses its stored mark.
QString OptionKey(const QAction& item)
{
    return QStringLiteral("options/") + item.objectName();
}

// The checkable items of menu and its submenus, in menu order: an item that
// enables another ("Generate HTML", "use color highlighting") comes first.
void CollectOptions(const QMenu& menu, std::vector<QAction*>& items)
{
    for (QAction* item : menu.actions()) {
        // A submenu's own entry is never stored as an option; only the items inside it are.
        if (item->menu())
            CollectOptions(*item->menu(), items);
        else if (item->isCheckable() && !item->objectName().isEmpty())
            items.push_back(item);
    }
}

std::vector<QAction*> Options(const TFrmRecurDir& window)
{
    std::vector<QAction*> items;
    for (const QMenu* menu : {window.MiOpen, window.Generate1, window.Marking1, window.MiOptions, window.PmGrid})
        CollectOptions(*menu, items);
    // The read commands' radio marks describe the list loaded now, so they are never saved or
    // restored.
    std::erase_if(items, [&](const QAction* item) {
        return item == window.MiReadCRClist || item == window.MiReadCheckSumlist
            || item == window.MiRead32KChecksumList;
    });
    // A new sort order starts a sort pass, which disables the display options
    // until it ends: the sort orders come last.
    std::stable_partition(items.begin(), items.end(), [&](const QAction* item) {
        return !window.Sortingoptions1->actions().contains(item);
    });
    return items;
}

} // namespace

namespace WindowSettings {

void Restore(TFrmRecurDir& Window, QSettings& Settings)
{
    std::vector<std::string> directories;
    for (const QVariant& line : Settings.value(QLatin1String(DirectoriesKey)).toList())
        directories.push_back(line.toByteArray().toStdString());
    // An empty or missing stored list leaves the window's directories as they are.
    if (!directories.empty())
        Window.AddDirectories(directories);
    if (Settings.contains(QLatin1String(PatternKey)))
        Window.EdName->setText(Settings.value(QLatin1String(PatternKey)).toString());
    for (QAction* item : Options(Window)) {
        // A missing key gives an invalid QVariant, which leaves the design's start value.
        const QVariant checked = Settings.value(OptionKey(*item));
        // Triggered as a click would: the handler brings the window's field along.
        if (checked.isValid() && checked.toBool() != item->isChecked())
            item->trigger();
    }
    Window.FListReadFolder = Settings.value(QLatin1String(ReadFolderKey)).toString();
    Window.FListWrittenFolder = Settings.value(QLatin1String(WrittenFolderKey)).toString();
    // The window keeps the geometry only when restoreGeometry accepts the stored bytes.
    if (Window.restoreGeometry(Settings.value(QLatin1String(GeometryKey)).toByteArray()))
        Window.KeepRestoredGeometry();
}

void Save(const TFrmRecurDir& Window, QSettings& Settings)
{
    QVariantList directories;
    // Each line is stored as raw bytes, and Restore reads it back with toByteArray, so the bytes
    // return unchanged.
    for (const std::string& line : Window.DirectoryLines())
        directories << QByteArray::fromStdString(line);
    Settings.setValue(QLatin1String(DirectoriesKey), directories);
    Settings.setValue(QLatin1String(PatternKey), Window.EdName->text());
    for (const QAction* item : Options(Window))
        Settings.setValue(OptionKey(*item), item->isChecked());
    Settings.setValue(QLatin1String(ReadFolderKey), Window.FListReadFolder);
    Settings.setValue(QLatin1String(WrittenFolderKey), Window.FListWrittenFolder);
    Settings.setValue(QLatin1String(GeometryKey), Window.saveGeometry());
}

} // namespace WindowSettings
