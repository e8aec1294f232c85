// TWindowHost: the main window as the owner of the background threads. It
// turns the core's host calls into Qt: a posted call is a queued invocation
// on the window (dropped if the window is gone), the busy cursor is the
// application's override cursor kept by a count on the GUI thread, and the
// grid, gauge, status panel and commands are the window's own.
#pragma once

#include "workers/passes/pipelinehost.h"

#include <deque>
#include <functional>
#include <mutex>

class TFrmRecurDir;

class TWindowHost final : public TPipelineHost {
public:
    explicit TWindowHost(TFrmRecurDir& window) : m_window(window) {}
    // Takes back an override cursor that passes ended by the shutdown left.
    ~TWindowHost() override;
    TWindowHost(const TWindowHost&) = delete;
    TWindowHost& operator=(const TWindowHost&) = delete;

    void Post(std::function<void()> call) override;
    // GUI thread: runs the oldest posted call (the window's wake-up for it).
    void RunPostedCall();
    void BeginBusy() override;
    void EndBusy() override;
    void WMWorkerDone(int kind, TPassGeneration generation) override;
    void RefreshGrid() override;
    void StoreDuplicateCount(int count) override;
    void UpdateGauge(bool visible, int percent) override;
    void EnableCommands(bool value) override;
    void EnableStop(bool value) override;
    void SetPanelText(std::string_view text) override;
    void ShowFixedCaption() override;
    TPipelineSettings PipelineSettings() const override;

private:
    // GUI thread: shows the busy cursor while the count is above zero.
    void ChangeBusyCount(int change);

    TFrmRecurDir& m_window;
    int m_busyCount = 0;  // GUI thread only
    std::mutex m_postedLock;
    std::deque<std::function<void()>> m_posted;  // guarded by m_postedLock
};
