// quillon-cli scan [--no-recurse] [--pattern P] [--sort 1|2|3|4]
//                  [--duplicates none|name|size] DIR...
// Runs the window's whole pipeline headless over the directories and prints
// one JSON line per file entry in the final list order, then {"duplicates": N}.
#pragma once

#include <string>
#include <vector>

int RunScanCommand(const std::vector<std::string>& Arguments);
