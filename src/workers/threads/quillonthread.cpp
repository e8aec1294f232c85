#include "workers/threads/quillonthread.h"

#include "workers/threads/synchronizer.h"

#include "platform/threadname.h"

#include <cassert>

TQuillonThread::TQuillonThread(TWorkerHost& owner, TPassQueue& queue, const std::string& name)
    : FOwner(owner), m_queue(queue), m_signal(std::make_shared<TStopSignal>())
{
    m_thread = std::thread([this, name] {
        ThreadName::Set(name);
        Execute();
    });
}

TQuillonThread::~TQuillonThread()
{
    assert(!m_thread.joinable() && "a worker must be stopped before it is destroyed");
    Stop();
}

void TQuillonThread::Stop()
{
    m_signal->RequestStop();
    m_queue.Interrupt();
    if (m_thread.joinable())
        m_thread.join();
}

void TQuillonThread::CancelPassesBefore(TPassGeneration generation)
{
    TPassGeneration known = m_cancelBefore.load();
    while (known < generation && !m_cancelBefore.compare_exchange_weak(known, generation)) {
    }
}

void TQuillonThread::Request(std::function<void()> pass)
{
    {
        std::lock_guard lock(m_signal->Mutex);
        // After a stop nobody would hand on the turn a new request takes.
        if (m_signal->StopRequested())
            return;
        m_requests.push_back(TRequest{m_queue.Enqueue(), m_queue.Generation(), std::move(pass)});
    }
    m_signal->Wake.notify_all();
}

void TQuillonThread::Execute()
{
    for (;;) {
        TRequest request;
        {
            std::unique_lock lock(m_signal->Mutex);
            m_signal->Wake.wait(lock, [&] {
                return !m_requests.empty() || m_signal->StopRequested();
            });
            if (m_signal->StopRequested())
                break;
            request = std::move(m_requests.front());
            m_requests.pop_front();
        }
        m_passGeneration = request.Generation;
        if (!m_queue.Acquire(request.Ticket, *m_signal)) {
            m_queue.Release(request.Ticket);
            break;
        }
        try {
            request.Pass();
        } catch (...) {
            // A failing pass still hands on its turn and reports.
        }
        // Reported before the turn is handed on: whoever sees the queue idle
        // finds the report already posted.
        PassFinished();
        m_queue.Release(request.Ticket);
        if (m_signal->StopRequested())
            break;
    }
    // Requests that never ran give up their turns, so passes behind them go on.
    std::deque<TRequest> dropped;
    {
        std::lock_guard lock(m_signal->Mutex);
        dropped.swap(m_requests);
    }
    for (const TRequest& request : dropped)
        m_queue.Release(request.Ticket);
}

void TQuillonThread::PostDone(int kind)
{
    TWorkerHost& owner = FOwner;
    const TPassGeneration generation = m_passGeneration;
    owner.Post([&owner, kind, generation] { owner.WMWorkerDone(kind, generation); });
}

bool TQuillonThread::Synchronize(std::function<void()> call)
{
    return RunSynchronized(FOwner, m_signal, std::move(call));
}

void TQuillonThread::SyncRefresh()
{
    const TPassGeneration generation = m_passGeneration;
    Synchronize([this, generation] {
        // A count of the list an earlier search found is no count of the
        // list shown now; the search has reset the shown count to 0.
        if (FStoreCount && generation == m_queue.Generation())
            FOwner.StoreDuplicateCount(FCount);
        FOwner.RefreshGrid();
    });
}
