#include "workers/readerthread.h"

#include "workers/directorylister.h"
#include "workers/searchlookahead.h"
#include "workers/usableprocessors.h"

#include <algorithm>
#include <iterator>
#include <thread>

namespace {

// The directory as searched, without trailing separators: "/" becomes "",
// so that joining it with "/" and a name gives "/name".
std::string WithoutTrailingSeparator(std::string dir)
{
    while (!dir.empty() && dir.back() == '/')
        dir.pop_back();
    return dir;
}

} // namespace

TReaderThread::TReaderThread(const std::vector<std::string>& Dirs, TFileList& Files,
                             std::vector<TUnreadableDirectory>& Unreadable, std::string Pattern, bool Recursive,
                             unsigned ListingThreads)
    : TOneShotThread("search"),
      FDirs(Dirs),
      FFiles(Files),
      FUnreadable(Unreadable),
      FPattern(std::move(Pattern)),
      FRecursive(Recursive),
      m_listingThreads(std::max(1u, ListingThreads))
{
}

unsigned TReaderThread::DefaultListingThreads()
{
    return UsableProcessors();
}

void TReaderThread::Execute()
{
    const TDirectoryLister lister(FPattern, FRecursive);
    // Destroyed before Execute returns or throws: no helper outlives the run.
    TSearchLookAhead ahead(lister, m_listingThreads - 1, [this] { return Terminated(); });
    for (const std::string& dir : FDirs) {
        if (Terminated())
            return;
        // An empty line names no directory (it must not become the root).
        if (!dir.empty())
            ScanDirectory(WithoutTrailingSeparator(dir), ahead);
    }
}

void TReaderThread::ScanDirectory(const std::string& Dir, TSearchLookAhead& ahead)
{
    ahead.VisitListed(Dir);
    while (!ahead.Empty() && !Terminated()) {
        TDirectoryListing listing = ahead.TakeNext();
        const bool opened = listing.Inode != 0;
        if (opened && !m_searchedFolders.emplace(listing.Device, listing.Inode).second)
            continue;
        if (listing.Error != 0)
            FUnreadable.push_back({listing.Dir, listing.Error});
        FFiles.insert(FFiles.end(), std::make_move_iterator(listing.Files.begin()),
                      std::make_move_iterator(listing.Files.end()));
        ahead.VisitSubdirectories(listing.Dir, listing.Subdirectories);
    }
}
