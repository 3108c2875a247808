// Grid labels.
#include "minefield/grid_label.hpp"

#include <algorithm>

namespace vornisk {

std::string scr_format_gridstring(int width, int height, int mines)
{
    return std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(mines) + "*";
}

std::string scr_format_gridstring_unordered(int a, int b, int mines)
{
    return scr_format_gridstring(std::min(a, b), std::max(a, b), mines);
}

} // namespace vornisk
