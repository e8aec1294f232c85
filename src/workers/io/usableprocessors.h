// How many processors this process may run on: the CPUs of its affinity mask
// (taskset, cgroup cpusets), not every CPU of the machine, so that the workers
// that run one thread per processor do not crowd more threads than that onto
// the processors they are allowed.
#pragma once

// At least 1.
unsigned UsableProcessors();
