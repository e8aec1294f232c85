// quillon-cli report bad|missing|wanted: the clipboard report of the window,
// printed, for the files of the directories verified against a list.
#pragma once

#include "optiontable.h"

#include <string>
#include <vector>

// Exit 0 when the report was printed, 2 on bad usage or a list that cannot be read.
int RunReportCommand(const std::vector<std::string>& Arguments);

// Its options and forms, for the usage line and --help.
TCliSyntax ReportSyntax();
