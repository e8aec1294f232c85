// generate --from-index FILE: a list of the collection from its integrity
// index, without reading a file (index/indexentries.h).
#pragma once

#include "listcommandoptions.h"

#include <string>
#include <vector>

// Parses Arguments as generate does, with --from-index FILE among them; a
// directory is optional here. Returns false when the arguments hold no
// --from-index; otherwise writes the list and sets exitCode.
bool RunGenerateFromIndex(const std::vector<std::string>& Arguments, int& exitCode);
