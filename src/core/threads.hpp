// Whether this build starts threads. The web build has none (a page with threads needs
// cross-origin isolation, which many hosts cannot give): what runs on a thread elsewhere runs
// inline there. Chosen once, here, by the build (VORNISK_NO_THREADS).
#pragma once

namespace vornisk {

#if defined(VORNISK_NO_THREADS)
inline constexpr bool threadsAvailable = false;
#else
inline constexpr bool threadsAvailable = true;
#endif

} // namespace vornisk
