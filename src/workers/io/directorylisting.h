// What the directory search finds in one directory Dir: the entries of its
// matching files and the names of its subdirectories, each in the order
// readdir gave them. The walk splices the files into the file list and visits
// the subdirectories in this order, so the result does not depend on which
// thread listed the directory.
#pragma once

#include "model/fileentry.h"

#include <cstdint>
#include <string>
#include <vector>

struct TDirectoryListing {
    std::string Dir;  // as searched, no trailing separator
    TFileList Files;
    std::vector<std::string> Subdirectories;
    // The system's error when the directory could not be opened or read to its
    // end (what was read before a read error is kept); 0 when all went well.
    int Error = 0;
    // The folder itself, whatever name reached it (a link, a trailing "/."):
    // the walk searches each folder once by these. Both 0 when it could not
    // be opened.
    uint64_t Device = 0;
    uint64_t Inode = 0;
};
