// generate --from-index FILE: a list of the collection from its integrity
// index, without reading a file (index/indexentries.h).
#pragma once

#include "listcommandoptions.h"

#include <string>

// Writes the list Options describe from the index IndexFile, its paths from
// the one directory of Options.Search, if named; returns the exit code.
int GenerateFromIndex(const std::string& IndexFile, const TListCommandOptions& Options);
