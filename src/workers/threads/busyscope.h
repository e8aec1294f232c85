// The busy cursor for the length of one pass: BeginBusy on entry, EndBusy on
// every way out, so a failing pass cannot leave the cursor busy.
#pragma once

#include "workers/threads/workerhost.h"

class TBusyScope final {
public:
    explicit TBusyScope(TWorkerHost& host) : m_host(host) { m_host.BeginBusy(); }
    ~TBusyScope() { m_host.EndBusy(); }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

private:
    TWorkerHost& m_host;
};
