// What the details pane and the grid's popup offer to do with a file through
// the desktop: show its folder, open it in the desktop's viewer, put its path
// on the clipboard. The desktop is reached through Open, which tests replace
// to see the address that would be opened instead of launching anything.
#pragma once

#include <QUrl>

#include <functional>
#include <string>

struct TFileActions {
    // The captions of the three commands, wherever they are offered.
    static constexpr const char* OpenFolderCaption = "&Open containing folder";
    static constexpr const char* OpenViewerCaption = "Open with the default &viewer";
    static constexpr const char* CopyPathCaption = "Cop&y path";

    // Hands Url to the desktop's handler of its kind; false when none took it.
    std::function<bool(const QUrl&)> Open;

    TFileActions();

    // The folder that holds the file at Path (file system bytes).
    bool OpenContainingFolder(const std::string& Path) const;
    // The file itself, in the viewer the desktop opens such files with.
    bool OpenWithViewer(const std::string& Path) const;
    // Puts the path, as the desktop shows names, on the clipboard.
    static void CopyPath(const std::string& Path);
};
