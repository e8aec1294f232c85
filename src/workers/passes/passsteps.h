// TPassSteps: what the pipeline does when a persistent worker's pass reports.
// Each pass is started with the step its report leads to; the step is kept
// here until the report comes.
//
// No pass identity travels with a report, only the worker's kind and the
// pass's generation, and none is needed: a worker runs its passes in the order
// they were requested and posts each report before it takes the next, and the
// owner runs posted calls in posting order. So a worker's reports arrive in
// the order its passes were started, and each is answered by the oldest step
// kept for that worker. A pass with nothing to follow keeps an empty step: its
// report is still due.
#pragma once

#include <deque>
#include <functional>
#include <map>

class TPassSteps final {
public:
    using TStep = std::function<void()>;

    // Keeps step for the pass just started on the worker of kind.
    void Keep(int kind, TStep step);
    // Takes the step of the oldest pass of kind still due; empty when that
    // pass has none, or when no pass of kind is due.
    TStep Take(int kind);
    // No report is still due.
    bool Empty() const { return m_due == 0; }

private:
    std::map<int, std::deque<TStep>> m_steps;
    int m_due = 0;
};
