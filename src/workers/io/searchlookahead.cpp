/*
 * Fills in directory listings ahead of a depth-first walk that takes them strictly from the top of
 * a shared stack. The Visit methods push entries under the mutex and wake the helpers. Helpers and
 * TakeNext both claim the nearest waiting entry within LookAhead, list it with the mutex released,
 * mark it Listed and wake the walk. The destructor raises m_closing, which ends the helper loops
 * and, through m_listingStopped, any listing under way, then joins every helper.
 */
#include "workers/io/searchlookahead.h"

#include "platform/threadname.h"

#include <algorithm>
#include <string>
#include <system_error>

// The helpers start in the body, after every member they use has been made.
TSearchLookAhead::TSearchLookAhead(const TDirectoryLister& Lister, unsigned Helpers,
                                   std::function<bool()> StopRequested)
    : m_lister(Lister),
      m_stopRequested(std::move(StopRequested)),
      m_listingStopped([this] { return m_closing.load(std::memory_order_relaxed) || m_stopRequested(); })
{
    m_helpers.reserve(Helpers);
    for (unsigned i = 0; i < Helpers; ++i) {
        try {
            m_helpers.emplace_back([this, i] {
                ThreadName::Set("lister " + std::to_string(i + 1));
                HelperLoop();
            });
        } catch (const std::system_error&) {
            break;  // the walk makes do with the helpers it has, or none
        }
    }
}

TSearchLookAhead::~TSearchLookAhead()
{
    {
        std::lock_guard lock(m_mutex);
        // A helper holds the lock from its check of m_closing until it waits. Setting the flag
        // under that lock means the wake-up below cannot fall between the check and the wait.
        m_closing = true;
    }
    m_workAhead.notify_all();
    for (std::thread& helper : m_helpers)
        helper.join();
}

void TSearchLookAhead::VisitListed(const std::string& Dir)
{
    {
        std::lock_guard lock(m_mutex);
        Push(Dir, true);
    }
    m_workAhead.notify_all();
}

void TSearchLookAhead::VisitSubdirectories(const std::string& Parent,
                                           const std::vector<std::string>& Names)
{
    if (Names.empty())
        return;
    {
        std::lock_guard lock(m_mutex);
        // Pushed last to first, so the first name ends on top.
        for (auto name = Names.rbegin(); name != Names.rend(); ++name)
            Push(Parent + '/' + *name, false);
    }
    m_workAhead.notify_all();
}

void TSearchLookAhead::Push(std::string dir, bool followLink)
{
    auto pending = std::make_unique<TPending>();
    pending->Dir = std::move(dir);
    pending->FollowLink = followLink;
    m_stack.push_back(std::move(pending));
}

bool TSearchLookAhead::Empty() const
{
    std::lock_guard lock(m_mutex);
    return m_stack.empty();
}

TDirectoryListing TSearchLookAhead::TakeNext()
{
    std::unique_ptr<TPending> next;
    {
        std::unique_lock lock(m_mutex);
        // Claims go nearest first, so a waiting top is listed here. When every entry of the
        // look-ahead is already being listed, the walk sleeps until one is finished.
        while (m_stack.back()->State != TPending::TState::Listed) {
            if (TPending* other = ClaimAhead())
                ListClaimed(lock, *other);
            else
                m_listed.wait(lock);
        }
        // Only Listed entries leave the stack, so no listing thread holds a pointer to a removed
        // one.
        next = std::move(m_stack.back());
        m_stack.pop_back();
    }
    // The look-ahead now reaches one directory further.
    m_workAhead.notify_all();
    if (next->Failure)
        std::rethrow_exception(next->Failure);
    return std::move(next->Listing);
}

void TSearchLookAhead::HelperLoop()
{
    std::unique_lock lock(m_mutex);
    while (!m_closing) {
        if (TPending* pending = ClaimAhead())
            ListClaimed(lock, *pending);
        else
            m_workAhead.wait(lock);
    }
}

TSearchLookAhead::TPending* TSearchLookAhead::ClaimAhead()
{
    const size_t nearest = m_stack.size();
    // std::min keeps the bound from wrapping. With 40 entries, indices 39 down to 8 are looked at,
    // 32 in all; with 5 entries, all five are.
    const size_t farthest = nearest - std::min(nearest, LookAhead);
    for (size_t i = nearest; i > farthest; --i) {
        TPending& pending = *m_stack[i - 1];
        if (pending.State == TPending::TState::Waiting) {
            pending.State = TPending::TState::Listing;
            return &pending;
        }
    }
    return nullptr;
}

void TSearchLookAhead::ListClaimed(std::unique_lock<std::mutex>& lock, TPending& pending)
{
    // The entry stays where it is while unlocked: the walk removes only a
    // listed entry, and the stack holds entries by pointer.
    lock.unlock();
    // Pushes made meanwhile may move the unique_ptrs in the vector, but not the TPending they own.
    try {
        pending.Listing = m_lister.List(pending.Dir, pending.FollowLink, m_listingStopped);
    } catch (...) {
        // Any exception is kept for TakeNext to rethrow, instead of escaping the helper thread.
        pending.Failure = std::current_exception();
    }
    lock.lock();
    // Only TakeNext waits on m_listed.
    pending.State = TPending::TState::Listed;
    m_listed.notify_one();
}
