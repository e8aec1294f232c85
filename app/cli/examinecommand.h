// quillon-cli examine FILE...: examines each file as the examination worker
// does and prints one JSON line per file.
#pragma once

#include "optiontable.h"

#include <string>
#include <vector>

int RunExamineCommand(const std::vector<std::string>& Arguments);

// Its options and forms, for the usage line and --help.
TCliSyntax ExamineSyntax();
