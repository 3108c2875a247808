// Whether the backend runs as a phone: its input and its display both ask.
#pragma once

#include "platform/platform.hpp"

namespace vornisk {

inline bool is_phone(OsKind os)
{
    return os == OsKind::android || os == OsKind::ios;
}

} // namespace vornisk
