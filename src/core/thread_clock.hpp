// The CPU time of the calling thread: what a piece of work cost this thread, apart from the
// time other threads (a software GL driver's rasterisers, other programs) took meanwhile.
#pragma once

namespace vornisk {

// Seconds of CPU time the calling thread has used; 0 where the system cannot tell.
double thread_cpu_seconds();

} // namespace vornisk
