#include "workers/io/filesearch.h"

#include "workers/io/directorylister.h"
#include "workers/io/searchlookahead.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <set>
#include <utility>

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

void SearchDirectories(const TSearchRequest& Request, const std::function<bool()>& Stopped, TFileList& Files,
                       std::vector<TUnreadableDirectory>& Unreadable, const TFilesListed& Listed)
{
    const TDirectoryLister lister(Request.Pattern, Request.Recursive);
    // Destroyed before this returns or throws: no helper outlives the search.
    TSearchLookAhead ahead(lister, std::max(1u, Request.ListingThreads) - 1, Stopped);
    // Device and inode of every folder searched so far: a folder reached again
    // (listed with its parent, twice, or through a link) is searched once.
    std::set<std::pair<uint64_t, uint64_t>> searchedFolders;
    for (const std::string& dir : Request.Dirs) {
        if (Stopped())
            return;
        // An empty line names no directory (it must not become the root).
        if (dir.empty())
            continue;
        ahead.VisitListed(WithoutTrailingSeparator(dir));
        while (!ahead.Empty() && !Stopped()) {
            TDirectoryListing listing = ahead.TakeNext();
            const bool opened = listing.Inode != 0;
            if (opened && !searchedFolders.emplace(listing.Device, listing.Inode).second)
                continue;
            if (listing.Error != 0)
                Unreadable.push_back({listing.Dir, listing.Error});
            const size_t first = Files.size();
            Files.insert(Files.end(), std::make_move_iterator(listing.Files.begin()),
                         std::make_move_iterator(listing.Files.end()));
            if (Listed && Files.size() > first)
                Listed(first);
            ahead.VisitSubdirectories(listing.Dir, listing.Subdirectories);
        }
    }
}
