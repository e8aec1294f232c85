// quillon-cli examine FILE...: examines each file as the examination worker
// does and prints one JSON line per file.
#pragma once

#include <string>
#include <vector>

int RunExamineCommand(const std::vector<std::string>& Arguments);
