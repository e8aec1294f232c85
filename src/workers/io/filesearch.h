// SearchDirectories: the directory search itself, without a thread of its own:
// the window's search thread runs it as its pass, and the integrity check runs
// it on the calling thread, where it needs the files found and nothing else.
//
// Each folder is searched once, however often the list reaches it: a folder
// listed together with one of its subfolders, twice, or once more through a
// link is known by its device and inode, and a folder met again adds neither
// its files nor its subfolders. Names would not do: links and "a/../a" reach
// one folder by many.
#pragma once

#include "model/fileentry.h"

#include <functional>
#include <string>
#include <vector>

// A directory that could not be listed whole: its path and the system's error.
struct TUnreadableDirectory {
    std::string Dir;
    int Error = 0;
};

struct TSearchRequest {
    std::vector<std::string> Dirs;  // as the user named them; an empty one names nothing
    std::string Pattern;
    bool Recursive = true;
    unsigned ListingThreads = 1;    // threads that list directories, the calling one included
};

// Called on the searching thread each time files have been appended, with
// the index of the first new one; the entries from there on are whole.
using TFilesListed = std::function<void(size_t First)>;

// Appends to Files every file of Request's directories in walk order, and to
// Unreadable every directory that could not be listed whole. Once Stopped()
// returns true the search ends at its next look, leaving what it found so far.
void SearchDirectories(const TSearchRequest& Request, const std::function<bool()>& Stopped, TFileList& Files,
                       std::vector<TUnreadableDirectory>& Unreadable, const TFilesListed& Listed = {});
