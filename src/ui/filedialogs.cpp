/*
 * Shows a modal QFileDialog built from a TFileDialogRequest. When Answer is set, no dialog opens
 * and that function's result is returned instead.
 */
#include "ui/filedialogs.h"

#include <QFileDialog>

QString TFileDialogs::Show(QWidget* parent, const TFileDialogRequest& request) const
{
    if (Answer)
        return Answer(request);
    QFileDialog dialog(parent, request.Title, request.Folder);
    // A directory request ignores Save, Filters, FilterIndex and DefaultSuffix.
    if (request.Directory) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
    dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The save command asks about an existing file itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters(request.Filters);
    // An index outside 1 to Filters.size(), such as 0 or 3 with two filters, leaves the selected
    // filter to the dialog.
    if (request.FilterIndex >= 1 && request.FilterIndex <= request.Filters.size())
        dialog.selectNameFilter(request.Filters[request.FilterIndex - 1]);
    dialog.setDefaultSuffix(request.DefaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
