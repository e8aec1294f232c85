// quillon-cli generate: a verification list of the files of the directories,
// written as the window writes it (the same bytes but for the date line).
#pragma once

#include "optiontable.h"

#include <string>
#include <vector>

// Exit 0 when the list was written, 1 when it could not be (the system's
// error text goes to standard error), 2 on bad usage.
int RunGenerateCommand(const std::vector<std::string>& Arguments);

// Its options and forms, for the usage line and --help.
TCliSyntax GenerateSyntax();
