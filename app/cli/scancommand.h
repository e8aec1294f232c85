// quillon-cli scan [options] DIR...
// Prints one JSON line per file entry in the final list order, then
// {"duplicates": N}. Marking duplicates, or on a spinning disk, it runs the
// window's whole pipeline headless over the directories; otherwise the files
// are examined while the search still lists them and each line is printed as
// soon as the files before it are done (scanwhilesearching.h).
#pragma once

#include "optiontable.h"

#include <string>
#include <vector>

int RunScanCommand(const std::vector<std::string>& Arguments);

// Its options and forms, for the usage line and --help.
TCliSyntax ScanSyntax();
