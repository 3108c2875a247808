// The per-user cache directory: files the game can make again at any time (the packed art), so
// that a start need not make them.
#pragma once

#include <string>

namespace vornisk {

// The environment variable that names the cache directory itself (tests point it at a
// temporary folder).
inline constexpr const char* cacheDirVariable = "VORNISK_CACHE_DIR";

// VORNISK_CACHE_DIR when set, else $XDG_CACHE_HOME/vornisk, else ~/.cache/vornisk (a relative
// XDG_CACHE_HOME or HOME is ignored, as the base directory rules say). Empty when there is none: the game
// then makes everything at each start.
std::string user_cache_dir();

} // namespace vornisk
