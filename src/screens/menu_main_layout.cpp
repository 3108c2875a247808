// The main menu's board-size texts.
#include "screens/menu_main_layout.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/collections.hpp"
#include "render/time_format.hpp"

namespace vornisk {

std::vector<std::string> scr_main_menu_presets(double guiWidth, double guiHeight, const std::string& configured)
{
    std::vector<std::string> presets;
    if (guiWidth > guiHeight) {
        presets = {"10x7 10*", "22x12 40*", "32x18 100*"};
    } else {
        presets = {"7x10 10*", "12x22 40*", "18x32 100*"};
    }
    scr_main_menu_add_preset(presets, configured);
    return presets;
}

bool scr_main_menu_add_preset(std::vector<std::string>& presets, const std::string& label)
{
    if (array_contains(presets, label)) {
        return false;
    }
    if (presets.size() > 3) {
        presets.resize(3);
    }
    presets.push_back(label);
    return true;
}

namespace {
std::optional<int> read_number(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}
} // namespace

std::optional<BoardSize> scr_parse_gridstring(std::string_view label)
{
    // The width is the text before the first "x", the height runs from there to the first
    // blank after it, and the mine count is the rest without its closing "*".
    const auto cross = label.find('x');
    if (cross == std::string_view::npos) {
        return std::nullopt;
    }
    const auto blank = label.find(' ', cross + 1);
    if (blank == std::string_view::npos || label.back() != '*') {
        return std::nullopt;
    }
    const auto width = read_number(label.substr(0, cross));
    const auto height = read_number(label.substr(cross + 1, blank - cross - 1));
    const auto mines = read_number(label.substr(blank + 1, label.size() - blank - 2));
    if (!width || !height || !mines) {
        return std::nullopt;
    }
    return BoardSize{*width, *height, *mines};
}

std::string scr_mine_share_text(long long width, long long height, long long mines)
{
    const double cells = static_cast<double>(width) * static_cast<double>(height);
    if (!(cells > 0) || width <= 0 || height <= 0) {
        return "";
    }
    // An exact half rounds up: std::round takes halves away from zero.
    const double share = std::clamp(std::round(100.0 * static_cast<double>(mines) / cells), 0.0, 100.0);
    return std::to_string(static_cast<int>(share)) + "%*";
}

std::string scr_main_menu_record_text(double seconds)
{
    return seconds < 60 ? scr_get_formatted_time_hundredths(seconds) : scr_get_formatted_time(seconds);
}

} // namespace vornisk
