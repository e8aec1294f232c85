// quillon-cli verify: the files of the directories verified against a list,
// one JSON line per file entry and a summary line.
#pragma once

#include "optiontable.h"

#include <string>
#include <vector>

// Exit 0 when every listed file was found and verified, 1 when a file is bad
// or a listed file is missing, 2 on bad usage or a list that cannot be read.
int RunVerifyCommand(const std::vector<std::string>& Arguments);

// Its options and forms, for the usage line and --help.
TCliSyntax VerifySyntax();
