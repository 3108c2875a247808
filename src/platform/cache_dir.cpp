// The per-user cache directory.
#include "platform/cache_dir.hpp"

#include <cstdlib>

namespace vornisk {

namespace {
// Chooses the cache path from environment variables, the first usable one winning, and creates
// nothing on disk. Null, empty and relative values all come back empty here, which sends the
// caller to its next choice.
std::string absolute_or_empty(const char* value)
{
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}
} // namespace

std::string user_cache_dir()
{
    // Taken as it stands, even when relative, and without an added subfolder.
    if (const char* own = std::getenv(cacheDirVariable); own != nullptr && own[0] != '\0') {
        return own;
    }
    if (std::string xdg = absolute_or_empty(std::getenv("XDG_CACHE_HOME")); !xdg.empty()) {
        return xdg + "/vornisk";
    }
    if (std::string home = absolute_or_empty(std::getenv("HOME")); !home.empty()) {
        return home + "/.cache/vornisk";
    }
    return {};
}

} // namespace vornisk
