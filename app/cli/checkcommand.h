// quillon-cli check [--index FILE] [--percent N | --budget DURATION |
//                    --older-than DURATION] [--decode] DIR...
// Checks the collection against its integrity index (index/indexcheck.h) and
// prints one JSON line per file read or changed, then a summary line.
#pragma once

#include "optiontable.h"

#include <string>
#include <vector>

int RunCheckCommand(const std::vector<std::string>& Arguments);

// Its options and forms, for the usage line and --help.
TCliSyntax CheckSyntax();
