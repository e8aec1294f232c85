/*
 * Keeps each worker kind's steps oldest first, and counts those still due so Empty answers at
 * once.
 */
#include "workers/passes/passsteps.h"

void TPassSteps::Keep(int kind, TStep step)
{
    m_steps[kind].push_back(std::move(step));
    ++m_due;
}

TPassSteps::TStep TPassSteps::Take(int kind)
{
    const auto found = m_steps.find(kind);
    // No step due for kind: the count stays unchanged.
    if (found == m_steps.end() || found->second.empty())
        return {};
    TStep step = std::move(found->second.front());
    found->second.pop_front();
    --m_due;
    return step;
}
