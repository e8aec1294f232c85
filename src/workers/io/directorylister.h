// TDirectoryLister: lists one directory for the directory search. It reads the
// directory once with readdir, takes the entry type from d_type, and stats
// only the files that match (fstatat relative to the open directory). Things
// it will not do:
// - follow a symbolic link to a directory (so a link cycle cannot loop; a link
//   to a regular file is listed like the file);
// - list what is not a regular file (a FIFO or device named *.jpg would block
//   or never end when examined);
// - list a name beginning with ".", file or directory;
// - fail: a directory that is missing or unreadable lists empty (or as far as
//   it could be read), with the system's error in the listing.
//
// It holds no state that changes, so several threads may list with one lister.
#pragma once

#include "workers/io/directorylisting.h"

#include <functional>
#include <string>

struct stat;

class TDirectoryLister final {
public:
    // Recursive: whether subdirectories are collected at all.
    TDirectoryLister(std::string Pattern, bool Recursive);

    // Lists Dir (no trailing separator; "" is the root). FollowLink: Dir may be
    // a symbolic link (a directory the user listed); otherwise a Dir that has
    // become a link since its parent was read is refused. Once Stopped()
    // returns true the listing ends at the next entry, incomplete.
    TDirectoryListing List(const std::string& Dir, bool FollowLink,
                           const std::function<bool()>& Stopped) const;

private:
    // The entry for file Name of Dir described by info.
    static std::unique_ptr<TFileEntry> NewFileEntry(const std::string& Dir, const char* Name,
                                                    const struct stat& info);

    std::string FPattern;
    bool FRecursive;
};
