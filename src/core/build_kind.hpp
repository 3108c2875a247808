// What this build runs as: a program of its own (desktops, phones), or a web page. A page has
// no threads (threads in a page need cross-origin isolation, which many hosts cannot give):
// what runs on a thread elsewhere runs inline there. Chosen once, here, by the compiler.
#pragma once

namespace vornisk {

#if defined(__EMSCRIPTEN__)
inline constexpr bool inWebPage = true;
#else
inline constexpr bool inWebPage = false;
#endif

inline constexpr bool threadsAvailable = !inWebPage;

} // namespace vornisk
