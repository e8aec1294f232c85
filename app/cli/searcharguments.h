// What the searching subcommands (scan, check, verify, generate, report, mark)
// share: the directories to search and the search's own options, --no-recurse
// and --pattern P, with "--", after which every argument is a directory, also
// one whose name begins with "--".
#pragma once

#include "optiontable.h"

#include <string>
#include <vector>

struct TSearchArguments {
    bool Recurse = true;            // --no-recurse
    std::string Pattern = "*.JPG*"; // --pattern
    std::vector<std::string> Dirs;
};

// A form that takes Options, then the search's options (last in --help), and
// the directories into Search.
TCliForm SearchForm(TSearchArguments& Search, std::vector<TCliOption> Options);

// True when every directory of search exists (a link to one counts). Else
// writes "quillon-cli: DIR: reason" to standard error for each one that does
// not, or is no directory, and returns false: the command must then stop
// before it searches or writes anything, since a search over a missing
// directory finds nothing and would read as a tree that lost all its files.
bool SearchDirectoriesExist(const TSearchArguments& search);
