// Grid labels: the text of a board size and mine count, "12x22 40*".
#pragma once

#include <string>

namespace vornisk {

// Width first, as configured.
std::string scr_format_gridstring(int width, int height, int mines);
// The smaller side first, so that a board and its transpose share one record key.
std::string scr_format_gridstring_unordered(int a, int b, int mines);

} // namespace vornisk
