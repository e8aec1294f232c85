// The name of a thread as a debugger, top and /proc/<pid>/task/*/comm show it,
// so that a hang reads "examiner 2" or "sort" rather than the program's name
// on every thread. The system keeps at most 15 bytes of a name.
#pragma once

#include <pthread.h>

#include <string>

namespace ThreadName {

inline constexpr size_t MaxLength = 15;

// Names the calling thread; a name longer than MaxLength is cut to it. A
// name the system refuses leaves the old one: it is only a label.
inline void Set(const std::string& name)
{
    pthread_setname_np(pthread_self(), name.substr(0, MaxLength).c_str());
}

} // namespace ThreadName
