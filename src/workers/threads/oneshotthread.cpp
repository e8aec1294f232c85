#include "workers/threads/oneshotthread.h"

#include "workers/threads/busyscope.h"
#include "workers/threads/synchronizer.h"

#include "platform/threadname.h"

TOneShotThread::TOneShotThread(std::string name)
    : m_name(std::move(name)), m_signal(std::make_shared<TStopSignal>())
{
}

TOneShotThread::~TOneShotThread()
{
    Join();
}

void TOneShotThread::Launch(TWorkerHost& owner, TPassQueue& queue, std::function<void()> onDone)
{
    m_owner = &owner;
    const TPassQueue::TTicket ticket = queue.Enqueue();
    m_thread = std::thread([this, &owner, &queue, ticket, onDone = std::move(onDone)] {
        ThreadName::Set(m_name);
        if (queue.Acquire(ticket, *m_signal)) {
            TBusyScope busy(owner);
            try {
                Execute();
            } catch (...) {
                // The completion handler carries the pipeline on regardless.
            }
        }
        // Posted before the turn is handed on: whoever sees the queue idle
        // finds the completion already posted.
        if (!m_signal->StopRequested())
            owner.Post(onDone);
        queue.Release(ticket);
    });
}

void TOneShotThread::Stop()
{
    m_signal->RequestStop();
}

void TOneShotThread::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool TOneShotThread::Synchronize(std::function<void()> call)
{
    return RunSynchronized(*m_owner, m_signal, std::move(call));
}
