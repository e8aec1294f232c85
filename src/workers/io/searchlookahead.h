// TSearchLookAhead: the directories the depth-first walk of the search will
// visit next, listed ahead of the walk by helper threads, so that the search
// reads directories on every core. The walk is bound by the kernel (getdents,
// fstatat per matching file), and listings of different directories do not
// wait on each other there.
//
// The order of the result is the walk's alone: the walk keeps a stack of the
// directories it knows it will visit (the next one on top) and takes their
// listings strictly in that order; the helpers only fill listings in. Each
// listing holds one directory's files and subdirectory names in readdir order,
// so the file list comes out exactly as a one-thread walk makes it.
//
// Bounds: the helpers list only among the next LookAhead directories of the
// stack, nearest first, and each holds one directory stream open while it
// lists; further listings wait until the walk comes near. When the next
// listing is still being made by a helper, the walk lists another of the
// look-ahead itself instead of idling. With no helpers it lists every
// directory itself, one after the other, as a plain walk does.
//
// Every helper is joined when the look-ahead is destroyed, on every way out;
// a failure inside a listing (out of memory) comes out of TakeNext on the
// walk's thread.
#pragma once

#include "workers/io/directorylister.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TSearchLookAhead final {
public:
    // How many directories ahead of the walk the helpers may list.
    static constexpr size_t LookAhead = 32;

    // Helpers: threads that list ahead (0: the walk lists everything itself;
    // fewer start if the system refuses threads). StopRequested ends every
    // listing under way at its next entry.
    TSearchLookAhead(const TDirectoryLister& Lister, unsigned Helpers,
                     std::function<bool()> StopRequested);
    // Ends the listings under way and joins every helper.
    ~TSearchLookAhead();
    TSearchLookAhead(const TSearchLookAhead&) = delete;
    TSearchLookAhead& operator=(const TSearchLookAhead&) = delete;

    // Puts Dir, a directory of the user's list, on the stack to be visited
    // next; it may be a symbolic link.
    void VisitListed(const std::string& Dir);
    // Puts the subdirectories Parent/name of Names on the stack so that they
    // are visited next, in the order given, before anything already there; a
    // name that has become a link by then is not followed.
    void VisitSubdirectories(const std::string& Parent, const std::vector<std::string>& Names);
    bool Empty() const;
    // Removes the next directory from the stack (which must not be empty) and
    // returns its listing, waiting for it or making it here. Throws what its
    // listing threw.
    TDirectoryListing TakeNext();

private:
    // One directory the walk will visit, and its listing once made.
    struct TPending {
        enum class TState { Waiting, Listing, Listed };
        std::string Dir;
        bool FollowLink;
        TState State = TState::Waiting;
        TDirectoryListing Listing;
        std::exception_ptr Failure;
    };

    // Needs the lock.
    void Push(std::string dir, bool followLink);
    void HelperLoop();
    // The nearest directory of the look-ahead that nobody lists yet, now
    // marked as being listed; nullptr when there is none. Needs the lock.
    TPending* ClaimAhead();
    // Lists pending outside the lock and stores the listing or its failure.
    void ListClaimed(std::unique_lock<std::mutex>& lock, TPending& pending);

    const TDirectoryLister& m_lister;
    std::function<bool()> m_stopRequested;
    std::function<bool()> m_listingStopped;

    mutable std::mutex m_mutex;
    std::condition_variable m_workAhead;  // helpers: the look-ahead changed, or closing
    std::condition_variable m_listed;     // walk: a listing was finished
    std::vector<std::unique_ptr<TPending>> m_stack;  // back is visited next
    std::atomic<bool> m_closing{false};
    std::vector<std::thread> m_helpers;
};
