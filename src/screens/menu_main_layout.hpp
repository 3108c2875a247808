// The main menu's board-size texts: the preset list, reading a preset back, the mine share.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vornisk {

// The three presets, shaped like the overlay (portrait boards on a portrait overlay), and the
// configured size's label as a fourth entry when it is none of them.
std::vector<std::string> scr_main_menu_presets(double guiWidth, double guiHeight, const std::string& configured);

// Puts `label` in the preset list: nothing when it is there, else as the fourth entry (in
// place of an earlier fourth one). True when the label had to be added.
bool scr_main_menu_add_preset(std::vector<std::string>& presets, const std::string& label);

struct BoardSize {
    int width = 0;
    int height = 0;
    int mines = 0;
};

// Reads a label "WxH M*" back; nothing when the text is not of that form.
std::optional<BoardSize> scr_parse_gridstring(std::string_view label);

// The share of mines as "15%*", rounded and clamped to 0..100; "" when the board has no cells.
std::string scr_mine_share_text(long long width, long long height, long long mines);

// The best time as the main menu shows it: with hundredths under a minute, whole seconds from
// a minute on.
std::string scr_main_menu_record_text(double seconds);

} // namespace vornisk
