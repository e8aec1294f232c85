/*
 * Runs one directory search on this thread: the constructor packs the request, and Execute passes
 * it to SearchDirectories, which fills the owner's lists.
 */
#include "workers/passes/readerthread.h"

#include "workers/io/usableprocessors.h"

TReaderThread::TReaderThread(const std::vector<std::string>& Dirs, TFileList& Files,
                             std::vector<TUnreadableDirectory>& Unreadable, std::string Pattern, bool Recursive,
                             unsigned ListingThreads)
    : TOneShotThread("search"),
      m_request{Dirs, std::move(Pattern), Recursive, ListingThreads},
      FFiles(Files),
      FUnreadable(Unreadable)
{
}

unsigned TReaderThread::DefaultListingThreads()
{
    return UsableProcessors();
}

void TReaderThread::Execute()
{
    // The search polls Terminated, so a stop ends it early.
    SearchDirectories(m_request, [this] { return Terminated(); }, FFiles, FUnreadable);
}
