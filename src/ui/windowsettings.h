// What the window remembers between runs, in QSettings: the directory list,
// the file pattern, the check marks of every option (the Options, Generate and
// Marking menus, the list options of the Open menu and the colour options of
// the grid's popup), the window's size and place, and the folders of the last
// list read and written. The radio marks of the read commands are left out:
// they tell the kind of the list loaded now, and no list is loaded at start.
//
// The program restores before the window shows and saves when it closes; the
// window itself never touches settings, so tests that make windows read and
// write nothing of the user's unless they hand over settings of their own.
#pragma once

class QSettings;
class TFrmRecurDir;

namespace WindowSettings {

// Gives Window what Settings holds, through the commands a user would use
// (a check mark set runs its item's handler). Missing keys leave the design's
// start values.
void Restore(TFrmRecurDir& Window, QSettings& Settings);
// Writes Window's state into Settings.
void Save(const TFrmRecurDir& Window, QSettings& Settings);

} // namespace WindowSettings
