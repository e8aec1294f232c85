// The thread machinery every pass rests on: the pass queue that lets only one
// pass at a time work on the lists, the persistent worker's request queue, the
// synchronized call and the stop that must never deadlock. A fault here shows
// up as a race or a hang in the window, far from its cause, so each rule is
// pinned down on its own with a probe worker and the headless host.
#include "workers/passes/headlesshost.h"
#include "workers/threads/oneshotthreads.h"
#include "workers/threads/passqueue.h"
#include "workers/threads/quillonthread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int wkProbe = 9;

// A persistent worker whose pass is whatever the test gives it.
class TProbeThread final : public TQuillonThread {
public:
    TProbeThread(TWorkerHost& owner, TPassQueue& queue) : TQuillonThread(owner, queue, "probe") {}
    ~TProbeThread() override { Stop(); }

    void Start(std::function<void(TProbeThread&)> pass)
    {
        Request([this, pass = std::move(pass)] { pass(*this); });
    }
    using TQuillonThread::Synchronize;

protected:
    void PassFinished() override { PostDone(wkProbe); }
};

class TProbeOneShot final : public TOneShotThread {
public:
    explicit TProbeOneShot(std::function<void()> run) : TOneShotThread("probe run"), m_run(std::move(run)) {}

protected:
    void Execute() override { m_run(); }

private:
    std::function<void()> m_run;
};

// Records the order in which passes ran and whether two ever overlapped.
struct TPassLog {
    std::mutex Mutex;
    std::vector<int> Order;
    std::atomic<int> Inside{0};
    std::atomic<bool> Overlapped{false};

    void Run(int id)
    {
        if (Inside.fetch_add(1) != 0)
            Overlapped = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        {
            std::lock_guard lock(Mutex);
            Order.push_back(id);
        }
        Inside.fetch_sub(1);
    }
};

struct WorkerBase : ::testing::Test {
    THeadlessHost host;
    TPassQueue queue{host};
    std::vector<int> reports;

    void SetUp() override
    {
        host.SetWorkerDoneHandler([this](int kind, TPassGeneration) { reports.push_back(kind); });
    }
    void RunUntilReports(size_t count)
    {
        host.RunUntil([&] { return reports.size() >= count && queue.Idle(); });
    }
    // Serves posted calls until done() or a generous deadline: a queue that
    // wedges ends the wait instead of hanging the test, and fails it.
    bool ServeUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            if (host.RunPending() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
};

// The name the calling thread carries.
std::string ThisThreadName()
{
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

TEST_F(WorkerBase, RequestMadeBeforeTheWorkerWaitsRunsOnePass)
{
    std::atomic<int> passes{0};
    TProbeThread worker(host, queue);
    worker.Start([&](TProbeThread&) { ++passes; });
    RunUntilReports(1);
    EXPECT_EQ(passes.load(), 1);
    EXPECT_EQ(reports, std::vector<int>{wkProbe});
    EXPECT_EQ(host.BusyCount(), 0);
}

TEST_F(WorkerBase, PassesOfSeveralWorkersRunOneAtATimeInStartOrder)
{
    TPassLog log;
    TProbeThread a(host, queue), b(host, queue), c(host, queue);
    TProbeThread* workers[] = {&a, &b, &c};
    for (int id = 0; id < 30; ++id)
        workers[id % 3]->Start([&log, id](TProbeThread&) { log.Run(id); });
    RunUntilReports(30);
    std::vector<int> expected(30);
    for (int id = 0; id < 30; ++id)
        expected[size_t(id)] = id;
    EXPECT_EQ(log.Order, expected);
    EXPECT_FALSE(log.Overlapped.load());
}

TEST_F(WorkerBase, RequestDuringAPassRunsOneMorePassWithItsOwnArguments)
{
    std::vector<int> seen;
    std::atomic<bool> release{false};
    TProbeThread worker(host, queue);
    worker.Start([&](TProbeThread&) {
        while (!release)
            std::this_thread::yield();
        seen.push_back(1);
    });
    worker.Start([&](TProbeThread&) { seen.push_back(2); });
    release = true;
    RunUntilReports(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(WorkerBase, ExclusiveJobWaitsBehindRunningPassesAndBlocksLaterOnes)
{
    TPassLog log;
    TProbeThread worker(host, queue);
    worker.Start([&](TProbeThread&) { log.Run(1); });
    queue.RunExclusive([&] { log.Run(2); });
    worker.Start([&](TProbeThread&) { log.Run(3); });
    EXPECT_FALSE(queue.Idle());
    RunUntilReports(2);
    EXPECT_EQ(log.Order, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(log.Overlapped.load());

    bool ranAtOnce = false;
    queue.RunExclusive([&] { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce);
}

TEST_F(WorkerBase, SynchronizedCallRunsOnTheOwnerThreadWhileTheWorkerWaits)
{
    const auto owner = std::this_thread::get_id();
    std::thread::id ranOn;
    bool ran = false;
    TProbeThread worker(host, queue);
    worker.Start([&](TProbeThread& self) {
        ran = self.Synchronize([&] { ranOn = std::this_thread::get_id(); });
    });
    RunUntilReports(1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(ranOn, owner);
}

TEST_F(WorkerBase, StopWhileWaitingEndsWithoutPassOrReport)
{
    {
        TProbeThread a(host, queue), b(host, queue);
        a.Stop();
        b.Stop();
        a.Start([](TProbeThread&) { FAIL() << "a stopped worker ran a pass"; });
    }
    EXPECT_EQ(host.RunPending(), 0);
    EXPECT_TRUE(queue.Idle());
}

// The owner never serves the call: without the stop rule, Stop would wait for
// a worker that waits for the owner.
TEST_F(WorkerBase, StopDuringASynchronizedCallDoesNotDeadlock)
{
    std::atomic<bool> inPass{false};
    bool ran = true;
    bool ranAfterStop = true;
    TProbeThread worker(host, queue);
    worker.Start([&](TProbeThread& self) {
        inPass = true;
        ran = self.Synchronize([] {});
        ranAfterStop = self.Synchronize([] {});
    });
    while (!inPass)
        std::this_thread::yield();
    worker.Stop();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(ranAfterStop);
    // The cancelled call, if the owner still gets to it, does nothing.
    host.RunPending();
    EXPECT_EQ(reports, std::vector<int>{wkProbe});
}

TEST_F(WorkerBase, StoppedWorkerGivesUpItsQueuedTurns)
{
    std::atomic<bool> release{false};
    TProbeThread first(host, queue);
    TProbeThread second(host, queue);
    first.Start([&](TProbeThread&) {
        while (!release)
            std::this_thread::yield();
    });
    second.Start([](TProbeThread&) { FAIL() << "the stopped worker's pass ran"; });
    bool lastRan = false;
    first.Start([&](TProbeThread&) { lastRan = true; });
    second.Stop();
    release = true;
    RunUntilReports(2);
    EXPECT_TRUE(lastRan);
}

TEST_F(WorkerBase, OneShotThreadRunsInTurnAndCompletesOnTheOwnerThread)
{
    TPassLog log;
    TOneShotThreads oneShots(host, queue);
    TProbeThread worker(host, queue);
    worker.Start([&](TProbeThread&) { log.Run(1); });
    bool completed = false;
    oneShots.Launch(std::make_unique<TProbeOneShot>([&] { log.Run(2); }), [&] {
        completed = true;
    });
    worker.Start([&](TProbeThread&) { log.Run(3); });
    host.RunUntil([&] { return completed && reports.size() == 2 && queue.Idle(); });
    EXPECT_EQ(log.Order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(oneShots.Empty());
    EXPECT_EQ(host.BusyCount(), 0);
}

TEST_F(WorkerBase, StopAllJoinsRunningOneShotsWithoutTheirCompletion)
{
    std::atomic<bool> started{false};
    bool completed = false;
    TOneShotThreads oneShots(host, queue);
    oneShots.Launch(std::make_unique<TProbeOneShot>([&] {
                        started = true;
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    }),
                    [&] { completed = true; });
    while (!started)
        std::this_thread::yield();
    oneShots.StopAll();
    host.RunPending();
    EXPECT_FALSE(completed);
    EXPECT_TRUE(oneShots.Empty());
    EXPECT_TRUE(queue.Idle());
}

// A pass that throws still reports and hands on its turn: the worker thread
// lives on for the next pass, and the passes behind it run.
TEST_F(WorkerBase, PassThatThrowsStillReportsAndTheQueueGoesOn)
{
    TProbeThread failing(host, queue), other(host, queue);
    failing.Start([](TProbeThread&) { throw std::runtime_error("damaged entry"); });
    bool afterRan = false, againRan = false;
    other.Start([&](TProbeThread&) { afterRan = true; });
    failing.Start([&](TProbeThread&) { againRan = true; });
    ASSERT_TRUE(ServeUntil([&] { return reports.size() == 3 && queue.Idle(); }));
    EXPECT_TRUE(afterRan);
    EXPECT_TRUE(againRan);
    EXPECT_EQ(host.BusyCount(), 0);
}

// An exclusive job of the owner that throws, queued behind a pass, still
// hands on its turn: the pass after it runs and the queue comes to rest.
TEST_F(WorkerBase, ExclusiveJobThatThrowsHandsOnItsTurn)
{
    TProbeThread worker(host, queue);
    // The first pass holds its turn until the job is queued behind it, so the
    // job runs as a turn of its own, not at once on this thread.
    std::promise<void> queued;
    worker.Start([go = queued.get_future().share()](TProbeThread&) { go.wait(); });
    bool jobRan = false;
    queue.RunExclusive([&] {
        jobRan = true;
        throw std::runtime_error("refresh failed");
    });
    bool laterRan = false;
    worker.Start([&](TProbeThread&) { laterRan = true; });
    queued.set_value();
    ASSERT_TRUE(ServeUntil([&] { return reports.size() == 2 && queue.Idle(); }));
    EXPECT_TRUE(jobRan);
    EXPECT_TRUE(laterRan);
}

// A long pass that posts nothing (an examination between two gauge steps)
// must not wake the waiting owner every millisecond: a thread that does wins
// its process more of a busy machine than a window's thread that sleeps until
// it has work. The waits grow while nothing comes (1, 2, 4 ... 100 ms: about
// ten looks in 300 ms where a fixed millisecond makes about 300), and the
// pass's end, whose turn is handed on after its report, is still seen.
TEST_F(WorkerBase, OwnerWaitingThroughALongPassLooksLessAndLessOften)
{
    TProbeThread worker(host, queue);
    worker.Start([](TProbeThread&) { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
    int looks = 0;
    host.RunUntil([&] {
        ++looks;
        return reports.size() == 1 && queue.Idle();
    });
    EXPECT_LE(looks, 15);
}

// Every thread carries its name from its first act, so a debugger shows which
// pass hangs. Read back from inside each thread, where pthread_getname_np
// needs no other thread's cooperation.
TEST_F(WorkerBase, ThreadsCarryTheirNames)
{
    std::string workerName, oneShotName;
    TProbeThread worker(host, queue);
    worker.Start([&](TProbeThread&) { workerName = ThisThreadName(); });
    TOneShotThreads oneShots(host, queue);
    bool completed = false;
    oneShots.Launch(std::make_unique<TProbeOneShot>([&] { oneShotName = ThisThreadName(); }),
                    [&] { completed = true; });
    host.RunUntil([&] { return completed && reports.size() == 1 && queue.Idle(); });
    EXPECT_EQ(workerName, "probe");
    EXPECT_EQ(oneShotName, "probe run");
}

} // namespace
