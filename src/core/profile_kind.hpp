// The kinds of system and device the platform profile tells apart. They live in core so the
// global record can hold them; the platform's Display reports them.
#pragma once

namespace vornisk {

enum class OsKind { windows, macos, gnuLinux, uwp, android, ios };
// The two iPad kinds are told apart by some systems; both count as an iPad.
enum class DeviceKind { other, ipad, ipadPro };

const char* os_kind_name(OsKind kind);

} // namespace vornisk
