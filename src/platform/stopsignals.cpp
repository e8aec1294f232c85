/*
 * Installs the handler for each stop signal, keeping its earlier handling in m_previous at the
 * same index, which the destructor puts back.
 */
#include "platform/stopsignals.h"

TStopSignals::TStopSignals(void (*handler)(int))
{
    struct sigaction action{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(Signals); ++i)
        sigaction(Signals[i], &action, &m_previous[i]);
}

TStopSignals::~TStopSignals()
{
    for (size_t i = 0; i < std::size(Signals); ++i)
        sigaction(Signals[i], &m_previous[i], nullptr);
}
