#include "orderedblocks.h"

#include "platform/threadname.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace OrderedBlocks {

namespace {

// What the threads of one FormatInOrder share, under its lock.
class TBlocks final {
public:
    TBlocks(size_t Count, const TFormat& Format)
        : m_count(Count), m_blocks((Count + BlockItems - 1) / BlockItems), m_format(Format),
          m_texts(m_blocks), m_ready(m_blocks, false), m_stopAt(m_blocks)
    {
    }

    size_t Blocks() const { return m_blocks; }

    // A helper: formats blocks as they come within the window, until none is
    // left to format.
    void Help()
    {
        std::unique_lock lock(m_mutex);
        while (m_next < m_stopAt) {
            if (!FormatNext(lock))
                m_changed.wait(lock);
        }
    }

    // The calling thread: waits for Block, formatting others meanwhile, and
    // takes its text; false when the run stops before Block.
    bool Take(size_t Block, std::string& Text)
    {
        std::unique_lock lock(m_mutex);
        while (Block < m_stopAt && !m_ready[Block]) {
            if (!FormatNext(lock))
                m_changed.wait(lock);
        }
        if (Block >= m_stopAt)
            return false;
        Text = std::move(m_texts[Block]);
        m_handedOn = Block + 1;
        m_changed.notify_all();
        return true;
    }

    // Text handed on, kept for its memory: a block formatted into a string
    // that has held one before needs no new memory, which a fresh one would
    // take from the system page by page.
    void Recycle(std::string&& Text)
    {
        Text.clear();
        std::lock_guard lock(m_mutex);
        m_spare.push_back(std::move(Text));
    }

    // The hand-on failed: nothing more is formatted or handed on.
    void Fail(std::exception_ptr Failure)
    {
        std::lock_guard lock(m_mutex);
        StopAt(0, std::move(Failure));
    }

    // After every helper has stopped.
    void ThrowFailure() const
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    // With the lock held: the run ends before Block, for Failure, unless it
    // ends sooner already; wakes every thread.
    void StopAt(size_t Block, std::exception_ptr Failure)
    {
        if (Block < m_stopAt) {
            m_stopAt = Block;
            m_failure = std::move(Failure);
        }
        m_changed.notify_all();
    }

    // With the lock held: formats the next block if it is within the window,
    // the lock released meanwhile; false when there is none to format now.
    // The blocks taken are always formatted whole, so every block before
    // the one that stops the run is ready in the end.
    bool FormatNext(std::unique_lock<std::mutex>& lock)
    {
        if (m_next >= m_stopAt || m_next >= m_handedOn + Window)
            return false;
        const size_t block = m_next++;
        std::string text;
        if (!m_spare.empty()) {
            text = std::move(m_spare.back());
            m_spare.pop_back();
        }
        lock.unlock();
        std::exception_ptr failure;
        try {
            m_format(block * BlockItems, std::min(m_count, (block + 1) * BlockItems), text);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        if (failure)
            StopAt(block, std::move(failure));
        m_texts[block] = std::move(text);
        m_ready[block] = true;
        m_changed.notify_all();
        return true;
    }

    const size_t m_count;
    const size_t m_blocks;
    const TFormat& m_format;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_texts;
    std::vector<bool> m_ready;
    std::vector<std::string> m_spare;
    size_t m_stopAt;        // the run ends before this block
    size_t m_next = 0;      // the next block to format
    size_t m_handedOn = 0;  // the blocks handed on
    std::exception_ptr m_failure;  // why the run ends before m_stopAt, if it does
};

} // namespace

void FormatInOrder(size_t Count, unsigned Threads, const TFormat& Format, const THandOn& HandOn)
{
    TBlocks blocks(Count, Format);
    {
        // jthread: the helpers are joined before the failure, if any, is thrown.
        std::vector<std::jthread> helpers;
        const size_t helperCount = std::min<size_t>(std::max(1u, Threads), blocks.Blocks()) - (blocks.Blocks() > 0);
        try {
            for (size_t i = 0; i < helperCount; ++i)
                helpers.emplace_back([&blocks] {
                    ThreadName::Set("formatter");
                    blocks.Help();
                });
        } catch (const std::system_error&) {
            // Fewer helpers: the calling thread formats what they would have.
        }
        std::string text;
        for (size_t block = 0; block < blocks.Blocks() && blocks.Take(block, text); ++block) {
            try {
                HandOn(text);
            } catch (...) {
                blocks.Fail(std::current_exception());
            }
            blocks.Recycle(std::move(text));
        }
        // A failure wakes the helpers; without one they end with the last block.
    }
    blocks.ThrowFailure();
}

} // namespace OrderedBlocks
