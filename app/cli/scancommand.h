// quillon-cli scan [options] DIR...
// Runs the window's whole pipeline headless over the directories and prints
// one JSON line per file entry in the final list order, then {"duplicates": N}.
#pragma once

#include "optiontable.h"

#include <string>
#include <vector>

int RunScanCommand(const std::vector<std::string>& Arguments);

// Its options and forms, for the usage line and --help.
TCliSyntax ScanSyntax();
