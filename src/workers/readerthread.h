// TReaderThread: the one-shot directory search of "&Perform filesearch". For
// every directory of its own copy of the directory list it appends one
// TFileEntry per file whose name matches the pattern, depth first: the
// matching files of a directory, then each subdirectory with everything below
// it. What one directory yields (dot names skipped, links to directories not
// followed, regular files only, nothing from a missing or unreadable
// directory) is TDirectoryLister's job.
//
// Each folder is searched once, however often the list reaches it: a folder
// listed together with one of its subfolders, twice, or once more through a
// link is known by its device and inode, and a folder met again adds neither
// its files nor its subfolders. Names would not do: links and "a/../a" reach
// one folder by many.
//
// The search is bound by the kernel's directory reads, so directories are
// listed on every core: helper threads list the directories the walk will
// visit next (TSearchLookAhead) while this thread splices the listings into
// the file list in walk order. The list comes out the same whatever the
// number of threads.
#pragma once

#include "workers/oneshotthread.h"

#include "model/fileentry.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

class TSearchLookAhead;

class TReaderThread final : public TOneShotThread {
public:
    // A directory that could not be listed whole: its path and the system's error.
    struct TUnreadableDirectory {
        std::string Dir;
        int Error = 0;
    };

    // Dirs is copied, so the owner may change its list while the search runs.
    // Directories that could not be listed whole are appended to Unreadable.
    // ListingThreads: how many threads list directories, this one included.
    TReaderThread(const std::vector<std::string>& Dirs, TFileList& Files,
                  std::vector<TUnreadableDirectory>& Unreadable, std::string Pattern, bool Recursive,
                  unsigned ListingThreads = DefaultListingThreads());

    // One listing thread per processor this process may use.
    static unsigned DefaultListingThreads();

protected:
    void Execute() override;

private:
    // Appends the files of Dir (no trailing separator, a directory of the
    // list, which may be a symbolic link) and, when recursive, of its
    // subdirectories, taking the listings from ahead.
    void ScanDirectory(const std::string& Dir, TSearchLookAhead& ahead);

    std::vector<std::string> FDirs;
    TFileList& FFiles;
    std::vector<TUnreadableDirectory>& FUnreadable;
    std::string FPattern;
    bool FRecursive;
    unsigned m_listingThreads;
    // Device and inode of every folder searched so far.
    std::set<std::pair<uint64_t, uint64_t>> m_searchedFolders;
};
