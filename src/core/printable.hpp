// Text from files and scripts made safe to show on a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vornisk {

// `text` with every byte a terminal would act on or cannot show written as \xNN: control
// bytes (NUL and ESC included), DEL, the C1 controls, and bytes that are no valid UTF-8.
// Past `maxBytes` bytes of `text` the rest is left out and "... (N bytes)" says how long it was.
std::string printable_text(std::string_view text, std::size_t maxBytes = std::string_view::npos);

} // namespace vornisk
