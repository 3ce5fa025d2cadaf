#pragma once

#include <ctime>

namespace mivo::test
{

// Processor time the calling thread has used, in seconds. Time limits that catch a slow
// algorithm measure this rather than the wall clock, which a loaded machine stretches.
inline double threadCpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Generous for sanitized builds, which run several times slower, yet far below what reading
// in time quadratic in a 4 MiB input takes there (minutes).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr double linearReadLimitSeconds = 10.0;
#else
inline constexpr double linearReadLimitSeconds = 1.0;
#endif

} // namespace mivo::test
