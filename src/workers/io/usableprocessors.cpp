/*
 * Counts the CPUs of the process's affinity mask or, if that query fails, the hardware
 * concurrency, never below one.
 */
#include "workers/io/usableprocessors.h"

#include <algorithm>
#include <sched.h>
#include <thread>

unsigned UsableProcessors()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return std::max(1, CPU_COUNT(&allowed));
    return std::max(1u, std::thread::hardware_concurrency());
}
