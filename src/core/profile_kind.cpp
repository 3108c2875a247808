// Names of the system kinds, as dumps and logs write them.
#include "core/profile_kind.hpp"

namespace vornisk {

const char* os_kind_name(OsKind kind)
{
    switch (kind) {
    case OsKind::windows: return "windows";
    case OsKind::macos: return "macos";
    case OsKind::gnuLinux: return "linux";
    case OsKind::uwp: return "uwp";
    case OsKind::android: return "android";
    case OsKind::ios: return "ios";
    }
    return "linux";
}

} // namespace vornisk
