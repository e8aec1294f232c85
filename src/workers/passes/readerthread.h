// TReaderThread: the one-shot directory search of "&Perform filesearch". For
// every directory of its own copy of the directory list it appends one
// TFileEntry per file whose name matches the pattern, depth first: the
// matching files of a directory, then each subdirectory with everything below
// it. What one directory yields (dot names skipped, links to directories not
// followed, regular files only, nothing from a missing or unreadable
// directory) is TDirectoryLister's job.
//
// The search is bound by the kernel's directory reads, so directories are
// listed on every core: helper threads list the directories the walk will
// visit next (TSearchLookAhead) while this thread splices the listings into
// the file list in walk order (filesearch.h). The list comes out the same whatever the
// number of threads.
#pragma once

#include "workers/io/filesearch.h"
#include "workers/threads/oneshotthread.h"

#include "model/fileentry.h"

#include <string>
#include <vector>

class TReaderThread final : public TOneShotThread {
public:
    using TUnreadableDirectory = ::TUnreadableDirectory;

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
    TSearchRequest m_request;
    TFileList& FFiles;
    std::vector<TUnreadableDirectory>& FUnreadable;
};
