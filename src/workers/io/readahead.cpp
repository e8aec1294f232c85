/*
 * Carries out the read-ahead policy on one thread: Run asks NextStep for each step, calls the hint
 * and feeds the result back through After, while examiners report progress through Taken. NextStep
 * sleeps through wait steps; Taken wakes it once m_taken reaches m_wakeAt, and the destructor
 * wakes it to close.
 */
#include "workers/io/readahead.h"

#include "platform/threadname.h"

#include <system_error>

TReadAhead::TReadAhead(size_t Count, size_t Depth, THint Hint)
    : m_count(Count), m_depth(Depth), m_hint(std::move(Hint))
{
    if (m_depth == 0 || m_count == 0)
        return;
    try {
        m_thread = std::thread([this] {
            ThreadName::Set("read-ahead");
            Run();
        });
    } catch (const std::system_error&) {
        // The examiners read without hints, one read in flight each.
    }
}

TReadAhead::~TReadAhead()
{
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_moved.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void TReadAhead::Taken(size_t Position)
{
    size_t taken = m_taken;
    // Raises m_taken to Position + 1 but never lowers it, so positions reported out of order keep
    // the highest; a failed exchange reloads taken and tries again.
    while (Position + 1 > taken && !m_taken.compare_exchange_weak(taken, Position + 1)) {
    }
    if (!m_waiting || m_taken < m_wakeAt)
        return;
    // Taking the lock makes sure the thread is asleep, not about to sleep.
    { std::lock_guard lock(m_mutex); }
    m_moved.notify_one();
}

ReadAheadPolicy::TStep TReadAhead::NextStep(const ReadAheadPolicy::TState& State)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_closing)
            return {};
        const ReadAheadPolicy::TStep step = ReadAheadPolicy::NextStep(State, m_taken, m_count, m_depth);
        if (step.Kind != ReadAheadPolicy::skWait)
            return step;
        m_wakeAt = step.WakeAt;
        m_waiting = true;
        m_moved.wait(lock, [this] { return m_closing || m_taken >= m_wakeAt; });
        m_waiting = false;
    }
}

void TReadAhead::Run()
{
    using namespace ReadAheadPolicy;
    for (TState state;;) {
        const TStep step = NextStep(state);
        if (step.Kind == skFinished)
            return;
        // skPass calls no hint, and for skHint the answer is ignored by After.
        const bool cached = step.Kind != skPass && m_hint(step.Position, step.Kind == skProbeAndHint);
        state = After(state, step, cached);
    }
}
