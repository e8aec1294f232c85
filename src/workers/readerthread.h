// TReaderThread: the one-shot directory search of "&Perform filesearch". For
// every directory of its own copy of the directory list it appends one
// TFileEntry per file whose name matches the pattern, depth first: the
// matching files of a directory, then each subdirectory with everything below
// it. Names beginning with "." are skipped, files and directories alike.
//
// The walk is bound by the file system, so it reads each directory once with
// readdir, takes the entry type from d_type, and stats only the files that
// match (fstatat relative to the open directory). Things it will not do:
// - follow a symbolic link to a directory (so a link cycle cannot loop; a link
//   to a regular file is listed like the file);
// - list what is not a regular file (a FIFO or device named *.jpg would block
//   or never end when examined);
// - report anything: a directory that is missing or unreadable yields nothing.
#pragma once

#include "workers/oneshotthread.h"

#include "model/fileentry.h"

#include <string>
#include <vector>

struct stat;

class TReaderThread final : public TOneShotThread {
public:
    // Dirs is copied, so the owner may change its list while the search runs.
    TReaderThread(const std::vector<std::string>& Dirs, TFileList& Files, std::string Pattern,
                  bool Recursive);

protected:
    void Execute() override;

private:
    // Lists Dir (no trailing separator) and, when recursive, its subdirectories.
    // Listed: Dir comes from the directory list (and may be a symbolic link).
    void ScanDirectory(const std::string& Dir, bool Listed);
    // Appends the entry for file Name of Dir described by info.
    void NewFileEntry(const std::string& Dir, const char* Name, const struct stat& info);

    std::vector<std::string> FDirs;
    TFileList& FFiles;
    std::string FPattern;
    bool FRecursive;
};
