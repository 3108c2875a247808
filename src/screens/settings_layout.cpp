// The settings column: the game-state rows (in a game), the toggles, the two sliders.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/globals.hpp"
#include "minefield/grid_control.hpp"
#include "minefield/grid_label.hpp"
#include "screens/menu_settings.hpp"
#include "render/time_format.hpp"

namespace vornisk {

namespace {

// Colour indexes of menu sprites.
constexpr int colorSolid = 2;
constexpr int colorText = 4;

// One toggle of the column. The tag names the toggle's setting and also decides whether the row is
// shown at all.
struct SettingRow {
    const char* label;
    const char* tag;
    int checked;
};

} // namespace

// Takes a snapshot in one pass over the cells; the texts made from it do not follow the board
// afterwards. Flags are counted in every state, while mines and the covered share depend on
// whether the mines are laid.
SettingsGameState scr_settings_game_state(const oGridControl& g)
{
    SettingsGameState state;
    // Counted on the board rather than derived from the counters: an imported board keeps
    // the configured mine count, and minesLeft is still easing back in the ready state.
    int flags = 0;
    int mines = 0;
    int coveredSafe = 0;
    const int w = g.flagGrid.width();
    const int h = g.flagGrid.height();
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            flags += g.flagGrid.get(x, y) != 0 ? 1 : 0;
            const bool mine = g.mineGrid.get(x, y) != 0;
            mines += mine ? 1 : 0;
            // A flagged safe cell still counts as covered, since only clearedGrid is asked.
            coveredSafe += !mine && g.clearedGrid.get(x, y) == 0 ? 1 : 0;
        }
    }
    const int cells = w * h;
    state.flags = flags;
    if (g.firstPress || g.resetting) {
        // No mines on the board yet (or they are being swept away): the next first press
        // places the configured count, at most one per cell.
        state.mines = std::clamp(g.gridMines, 0, cells);
        state.shareShown = true;
        state.shareLeft = 100;
    } else {
        state.mines = mines;
        const int safe = cells - mines;
        // A board filled with mines has no safe cells; the share is then hidden, which also avoids
        // a division by zero.
        state.shareShown = safe > 0;
        if (state.shareShown) {
            // Rounded up, so 0% appears only when no safe cell is left covered: 1 of 381 is 0.26%
            // and reads 1%.
            state.shareLeft = static_cast<int>(std::ceil(100.0 * coveredSafe / safe));
        }
    }
    state.time = g.gameplayTime;
    const auto found = global.highScores.find(scr_board_record_key(g));
    // A negative stored time stands for no record.
    if (found != global.highScores.end() && found->second >= 0) {
        state.hasRecord = true;
        state.record = found->second;
    }
    return state;
}

// Places items from top to bottom with i as the running row, one row being 0.1 in the menu's
// fractions. Each scr_menu_set_button_settings call sets alignment, font and size for the items
// created after it, so it must stay ahead of them.
void scr_settings_layout(oMenuSettings& s, const oGridControl* g)
{
    oMenuControl& m = *s.menu.get();
    // The first two rows stay free for the title bar.
    double i = 2;

    scr_menu_set_button_settings(m, HAlign::center, VAlign::middle, fMenu, 0.09, 0.09);
    s.exitButton = &scr_menu_create_button(m, 0, 0, "   ", "back");
    // Hidden from the menu's own drawing: the title bar sizes and places its back button every
    // step and draws its press highlight itself.
    s.exitButton->visible = 0;

    // From the main menu this block is skipped, so the icon and button pointers stay null and i
    // stays at 2; code using those pointers must check them.
    if (s.inMenu == 0 && g != nullptr) {
        const SettingsGameState state = scr_settings_game_state(*g);
        const double y = 0.1 * i;
        s.iconFlag = &scr_menu_create_sprite(m, 0.16, y, iconFlagSize, iconFlagSize, Sprite::sIconFlag, colorText);
        s.iconSquare = &scr_menu_create_sprite(m, 0.66, y - 0.021, iconSquareSize, iconSquareSize,
                                               Sprite::sIconSquare, colorSolid);
        s.iconTimer = &scr_menu_create_sprite(m, 0.16, y + 0.085, iconTimerSize, iconTimerSize, Sprite::sIconTimer,
                                              colorText);
        // Without a record both the icon and its text are left out, and iconRecord stays null.
        if (state.hasRecord) {
            s.iconRecord = &scr_menu_create_sprite(m, 0.66, y + 0.085, iconTimerSize, iconTimerSize,
                                                   Sprite::sIconRecord, colorText);
        }
        scr_menu_set_button_settings(m, HAlign::left, VAlign::middle, fMenu, 0.3, 0.06);
        scr_menu_create_label(m, 0.225, y - 0.02, std::to_string(state.flags) + "/" + std::to_string(state.mines));
        // The label is made even when the share is hidden, with an empty text.
        scr_menu_create_label(m, 0.735, y - 0.02, state.shareShown ? std::to_string(state.shareLeft) + "%" : "");
        scr_menu_set_button_settings(m, HAlign::left, VAlign::middle, fMenu, 0.28, 0.06);
        scr_menu_create_label(m, 0.225, y + 0.09, scr_get_formatted_time_hundredths(state.time));
        if (state.hasRecord) {
            scr_menu_create_label(m, 0.735, y + 0.09, scr_get_formatted_time_hundredths(state.record));
        }

        // From here i runs 2, 4.4 for the buttons, 5.3 for the divider and 6.5 for the first
        // toggle, so in a game the toggles begin at 0.65 rather than 0.2.
        i += 2.4;
        // "Menu" and "Hint" share the row, each under its column of the game-state rows.
        scr_menu_set_button_settings(m, HAlign::center, VAlign::middle, fMenu, 0.42, 0.09);
        s.menuButton = &scr_menu_create_button(m, 0.28, 0.1 * i, "Menu", "menu", 1);
        s.hintButton = &scr_menu_create_button(m, 0.72, 0.1 * i, "Hint", "hint");
        i += 0.9;
        scr_menu_create_sprite(m, 0.5, 0.1 * i, 1, 0.01, Sprite::sDivider, colorText);
        i += 1.2;
    }

    const bool phone = global.onPhone != 0;
    // The checked states are read once, as the column is built. Audio is a volume shown as a
    // switch: 0.05 and above is on, 0.04 is off.
    const SettingRow all[] = {
        {"Audio", "audio", global.audioVolume >= 0.05 ? 1 : 0},
        {"Vibrations", "vibrate", global.vibrate != 0 ? 1 : 0},
        {"Animations", "tween", global.tweenEnabled != 0 ? 1 : 0},
        {"Clear Animation", "instant", global.clearAnimation != 0 ? 1 : 0},
        {"Show Timer", "timer", global.showTimer != 0 ? 1 : 0},
        {"Show Highscore", "timermenu", global.showTimerMenu != 0 ? 1 : 0},
        {"Reverse Controls", "switchcontrols", global.switchedControls != 0 ? 1 : 0},
        {"Reverse Controls Button", "switchbutton", global.showSwitchButton != 0 ? 1 : 0},
        {"No Guessing", "noguess", global.noGuess != 0 ? 1 : 0},
    };
    // Both passes below must use this same filter, or labels and toggles would slip apart by a
    // row.
    const auto shown = [phone](const SettingRow& row) { return phone || std::string(row.tag) != "vibrate"; };

    const double firstRow = i;
    // Each label as wide as the room left of its toggle's track (0.72 on): a long one shrinks
    // on a narrow column rather than run under the toggle.
    scr_menu_set_button_settings(m, HAlign::left, VAlign::middle, fMenu, 0.64, 0.05);
    // Steps before each row except the first, so i ends on the last visible row and not one past
    // it; the spacing further down counts from there.
    bool first = true;
    for (const SettingRow& row : all) {
        if (!shown(row)) {
            continue;
        }
        i += first ? 0 : 1;
        first = false;
        scr_menu_create_label(m, 0.07, 0.1 * i, row.label);
    }
    // Back to the first row: the second pass puts the toggles beside the labels, with their own
    // alignment and size.
    i = firstRow;
    scr_menu_set_button_settings(m, HAlign::center, VAlign::middle, fMenu, 0.2, 0.08);
    first = true;
    for (const SettingRow& row : all) {
        if (!shown(row)) {
            continue;
        }
        i += first ? 0 : 1;
        first = false;
        scr_menu_create_toggle(m, 0.8, 0.1 * i, row.tag, row.checked);
    }

    // Measured from the last toggle's centre. With nine toggles in a game that is row 14.5, which
    // puts "Theme" at 1.53 and its slider at 1.6.
    i += 0.8;
    scr_menu_set_button_settings(m, HAlign::center, VAlign::middle, fMenu, 0.8, 0.05);
    scr_menu_create_label(m, 0.5, 0.1 * i, "Theme");
    i += 0.7;
    scr_menu_set_button_settings(m, HAlign::center, VAlign::middle, fMenu, 0.8, 0.09);
    s.themeSlider = &scr_menu_create_slider(m, 0.5, 0.1 * i, global.themeNames, global.currentTheme, "Default");
    i += 1;

    scr_menu_set_button_settings(m, HAlign::center, VAlign::middle, fMenu, 0.8, 0.05);
    scr_menu_create_label(m, 0.5, 0.1 * i, "Show Mines Left");
    i += 0.7;
    scr_menu_set_button_settings(m, HAlign::center, VAlign::middle, fMenu, 0.8, 0.09);
    // Any value other than always or never selects "5 Left". The text must be one of the three
    // given to the slider, so both come from the same members.
    const std::string& minesAt = global.showMines == showMinesAlways ? s.tMinesAlways
                                 : global.showMines == showMinesNever ? s.tMinesNever
                                                                      : s.tMinesFive;
    s.minesSlider =
        &scr_menu_create_slider(m, 0.5, 0.1 * i, {s.tMinesAlways, s.tMinesFive, s.tMinesNever}, minesAt, "Always");
    i += 1;

    i += 0.4;
    // The full height of the column in the same fractions, with 0.04 of space added at the end.
    // Nine toggles in a game give i = 19.1 and a height of 1.91; from the main menu it is 1.46.
    // Hiding the vibration row takes off 0.1.
    s.menuHeight = 0.1 * i;
}

} // namespace vornisk
