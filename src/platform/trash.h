// Moving a file into the user's Trash the way the desktop's file managers
// do (the Trash layout freedesktop.org publishes), so that any of them can put
// it back. A trash is a folder with two folders inside: files/, which holds
// the trashed files, and info/, which holds for each one a NAME.trashinfo
// naming where it came from and when it went.
//
// Which trash a file goes to depends on where it lies, since a file moves
// into a trash by a rename, which never crosses file systems:
// - the home trash, $XDG_DATA_HOME/Trash (by default ~/.local/share/Trash),
//   for a file on the same file system as $XDG_DATA_HOME;
// - otherwise a trash at the top of the file system the file is on (its
//   mount point, $topdir): $topdir/.Trash/$uid when the administrator made
//   $topdir/.Trash for everyone (a folder, not a link, with the sticky bit),
//   else $topdir/.Trash-$uid, made for the user when it is missing.
// A trash that is a link or belongs to someone else is never used.
#pragma once

#include "platform/safefileops.h"

#include <string>

namespace Trash {

// Where the trash of a file lies.
struct TTrashPlace {
    std::string Root;    // the trash folder itself (the one holding files/ and info/)
    std::string TopDir;  // the file system's top for a top-dir trash, "" for the home trash
    std::string Name;    // the file's name in files/ (its .trashinfo is this and ".trashinfo")
};

// The user's data folder: $XDG_DATA_HOME when set to an absolute path, else
// $HOME/.local/share (the home folder from the password database when HOME
// is unset); "" when neither is known.
std::string DataHome();

// The trash folder a top-dir trash at topDir gives the user uid, made when it
// is missing: topDir/.Trash/uid when topDir/.Trash is a folder with the sticky
// bit that is no link, else topDir/.Trash-uid. Returns 0 or an errno value
// (ELOOP for a trash folder that is a link, EPERM for one of another owner).
int TopDirTrash(const std::string& topDir, unsigned uid, std::string& root);

// Moves the file `name` of `directory` into the user's Trash: the .trashinfo
// is made first under a name no other trashed file has (never replacing
// one), then the file is renamed into files/ under the same name, never in
// place of a file there; should the rename fail, the .trashinfo goes again.
// Path= is the file's absolute path, or for a top-dir trash its path below
// the top; DeletionDate= the local time now. Returns 0 or an errno value;
// on failure the file is where it was. `place` tells where it went.
int MoveToTrash(const SafeFileOps::TDirectory& directory, const std::string& name, TTrashPlace& place);

} // namespace Trash
