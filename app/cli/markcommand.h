// quillon-cli mark --action rename|add-bad|delete|trash|rename-to-list --list FILE
//                  [list options] [--yes [--force]] DIR...
// Verifies the files of the directories against a list as verify does, then
// carries out the window's marking action on every bad file through the same
// core, or (rename-to-list) gives every file found under another name than
// its line's (renamed, metadata changed) the line's name. Without --yes it
// changes nothing and tells what it would do. When every file differs from
// its line, --yes changes nothing either unless --force is given.
#pragma once

#include "optiontable.h"

#include <string>
#include <vector>

// Prints one JSON line per bad file (per file to rename) and a summary line. Exit 0 when nothing
// needs attention (every bad file was dealt with), 1 when something does (a
// file skipped or left bad, an unreadable or unlisted file, a missing line),
// 2 when the command could not do its job (bad usage, a list that cannot be
// read or yields no lines, a directory that does not exist, or with --yes
// but not --force a list every examined file differs from).
int RunMarkCommand(const std::vector<std::string>& Arguments);

// Its options and forms, for the usage line and --help.
TCliSyntax MarkSyntax();
