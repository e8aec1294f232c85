// The open and save dialogs of the window's list commands, and the folder
// dialog of "Add &directory...", behind one seam: every request names its
// title, filters and chosen filter, so a test can answer in place of the user
// (set Answer) and check what was asked.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

struct TFileDialogRequest {
    bool Save = false;        // a save dialog; otherwise an open dialog for an existing file
    bool Directory = false;   // an open dialog for an existing directory (no filters)
    QString Title;
    QStringList Filters;      // "CRC files (*.CRC)", ...
    int FilterIndex = 1;      // 1-based, as the list commands number them
    QString DefaultSuffix;    // added to a name typed without extension
    QString Folder;           // where the dialog opens; empty: Qt's choice
};

class TFileDialogs final {
public:
    // The chosen path, or an empty text when the user cancelled.
    QString Show(QWidget* parent, const TFileDialogRequest& request) const;

    // When set, called in place of showing a dialog; its result is the answer.
    std::function<QString(const TFileDialogRequest& request)> Answer;
};
