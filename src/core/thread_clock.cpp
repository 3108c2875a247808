/*
 * Asks the system for the calling thread's own CPU time, kernel plus user on Windows, so readings
 * compare only within one thread.
 */
#include "core/thread_clock.hpp"

#if defined(_WIN32)
#include <windows.h>
#else
#include <ctime>
#endif

namespace vornisk {

double thread_cpu_seconds()
{
#if defined(_WIN32)
    FILETIME created;
    FILETIME exited;
    FILETIME kernel;
    FILETIME user;
    if (GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user) == 0) {
        return 0;
    }
    const auto ticks = [](const FILETIME& t) {
        // Joins the two 32-bit halves: high 1 and low 0 give 4294967296 ticks, about 429.5
        // seconds.
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    // 100-nanosecond units.
    return (ticks(kernel) + ticks(user)) * 1e-7;
#else
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) {
        return 0;
    }
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
#endif
}

} // namespace vornisk
