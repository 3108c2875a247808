// The installed backend and small helpers shared by every backend.
#include "platform/platform.hpp"

namespace vornisk {

namespace {
Platform installed;
}

Platform& platform()
{
    return installed;
}

void platform_install(const Platform& backend)
{
    installed = backend;
}

bool file_name_is_plain(const std::string& name)
{
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (const char c : name) {
        if (c == '/' || c == '\\' || c == ':' || c == '\0') {
            return false;
        }
    }
    return true;
}

} // namespace vornisk
