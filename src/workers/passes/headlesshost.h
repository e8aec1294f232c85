// THeadlessHost: an owner without a window, for the command line and for
// tests. Its "owner thread" is whichever thread calls RunUntil: posted calls
// wait in a queue until that thread runs them, one at a time, in posting order,
// just as a window's event loop would. What a window would show (panel text,
// gauge, duplicate count, enabled commands) is kept in plain fields.
#pragma once

#include "workers/passes/pipelinehost.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

class THeadlessHost : public TPipelineHost {
public:
    THeadlessHost() = default;
    THeadlessHost(const THeadlessHost&) = delete;
    THeadlessHost& operator=(const THeadlessHost&) = delete;

    // Where WM_WORKERDONE goes (a TPipeline's WMWorkerDone, or a test's handler).
    using TWorkerDoneHandler = std::function<void(int kind, TPassGeneration generation)>;
    void SetWorkerDoneHandler(TWorkerDoneHandler handler) { m_workerDone = std::move(handler); }

    // Owner thread: runs posted calls until done() is true with no call queued.
    // done runs on the owner thread, between calls. For "everything has come to
    // rest" pass the pipeline's AtRest (or, without a pipeline, the pass
    // queue's Idle: passes post their reports before they hand on their turns,
    // so an idle queue with no call queued is at rest).
    // Without calls to run, done is looked at again after FirstLook, then
    // after waits that double up to LongestLook.
    void RunUntil(const std::function<bool()>& done);
    static constexpr std::chrono::milliseconds FirstLook{1};
    static constexpr std::chrono::milliseconds LongestLook{100};
    // Owner thread: runs the calls queued now, not those they post; returns how many ran.
    int RunPending();
    // Drops the queued calls and every later one (the owner has gone).
    void Shutdown();

    int BusyCount() const { return m_busy.load(); }

    void Post(std::function<void()> call) override;
    void BeginBusy() override { ++m_busy; }
    void EndBusy() override { --m_busy; }
    void WMWorkerDone(int kind, TPassGeneration generation) override;
    void RefreshGrid() override { ++RefreshCount; }
    void StoreDuplicateCount(int count) override { DuplicateCount = count; }
    void UpdateGauge(bool visible, int percent) override;
    void EnableCommands(bool value) override { CommandsEnabled = value; }
    void EnableStop(bool value) override { StopEnabled = value; }
    void SetPanelText(std::string_view text) override { PanelText = text; }
    void ShowFixedCaption() override { PanelText = FixedCaption; }
    TPipelineSettings PipelineSettings() const override { return Settings; }

    static constexpr const char* FixedCaption = "ready";

    // What a window would show; owner thread only.
    TPipelineSettings Settings;
    std::string PanelText = FixedCaption;
    bool CommandsEnabled = true;
    bool StopEnabled = false;
    bool GaugeVisible = false;
    int GaugePercent = 0;
    int DuplicateCount = 0;
    int RefreshCount = 0;

private:
    TWorkerDoneHandler m_workerDone;
    std::atomic<int> m_busy{0};
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_calls;
    bool m_shutDown = false;
};
