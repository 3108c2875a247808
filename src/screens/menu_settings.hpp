// oMenuSettings: the settings screen, one scrolling column over a game or over the main menu.
//
// Index of the settings screen sources:
//   menu_settings.cpp     creation, the per-frame step (fade, scroll, placement), the chosen
//                         item's action, the background and shadow, the dump
//   settings_layout.cpp   the column's rows and the game-state texts fixed at opening
//   settings_titlebar.cpp oMenuSettingsTitlebar: the back button, the gear turning into the
//                         back arrow, and the bar shown once the column is scrolled
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/color.hpp"
#include "core/runtime.hpp"
#include "menu/menu_control.hpp"

namespace vornisk {

class oGridControl;
class oMenuSettingsTitlebar;

// The draw layer the screen lives in (made by the main scene; made here when it is missing).
inline constexpr const char* settingsLayer = "MenuSettings";
// The tint of the drop shadows of the panel and of the title bar.
inline constexpr Color shadowColor = color_hex(0x000000);

class oMenuSettings : public Object {
public:
    // inMenu: opened from the main menu (decides the layout, so it is known at creation).
    explicit oMenuSettings(int openedFromMainMenu) : inMenu(openedFromMainMenu) {}

    const char* kind() const override { return "oMenuSettings"; }
    void on_create() override;
    void step() override;
    void end_step() override;
    void draw_gui() override;
    void on_destroy() override;
    void dump(nlohmann::json& fields) const override;

    Ref<oMenuControl> menu;
    std::string tMinesFive = "5 Left";
    std::string tMinesAlways = "Always";
    std::string tMinesNever = "Never";
    int inGame = 0;
    int gridPreLock = 1;
    int inMenu = 0;
    double menuOffsetY = 0;
    double lastPanY = 0;
    double panSpeedY = 0;
    std::array<double, 5> panDiffsY{};
    double menuHeight = 0;
    Ref<oMenuSettingsTitlebar> titlebar;
    oMenuObjectButton* exitButton = nullptr;
    double alpha = 0;
    double fadeIn = 0;
    double fadeOut = 0;

    // Items the step resizes or the end step reads (all owned by `menu`).
    oMenuObjectSprite* iconFlag = nullptr;
    oMenuObjectSprite* iconSquare = nullptr;
    oMenuObjectSprite* iconTimer = nullptr;
    oMenuObjectSprite* iconRecord = nullptr;
    oMenuObjectButton* menuButton = nullptr;
    oMenuObjectButton* hintButton = nullptr;
    oMenuObjectSlider* themeSlider = nullptr;
    oMenuObjectSlider* minesSlider = nullptr;

    // Opens again while closing: takes the input back and turns the fade round from where
    // it is (the opener redoes its own part, such as suspending the board).
    void reopen();
    // Closed with "menu": the game it showed is gone, so it cannot open again.
    bool abandoned() const { return abandoned_; }

private:
    bool abandoned_ = false;
    // Claims drags for the column, follows them and flings it; moves menuOffsetY.
    void scroll(oMenuControl& m, double dt);
    // The slots whose drag this screen claimed.
    std::array<int, pointerSlots> scrolling{};
};

// ---- layout (settings_layout.cpp) ---------------------------------------------------------

// The game-state icons' heights in the column's fractions, on columns at least as wide as a
// phone's (9 : 16 of the overlay's height); narrower columns shrink them with their width.
inline constexpr double iconFlagSize = 0.1;
inline constexpr double iconSquareSize = 0.05;
inline constexpr double iconTimerSize = 0.068;
inline constexpr double iconFullSizeColumn = 9.0 / 16;

// What the game-state rows show, read from the board when the screen opens.
struct SettingsGameState {
    int flags = 0;
    // The mines on the board, or those the next first press will place.
    int mines = 0;
    // Share of the safe cells still covered, in percent; shown only when there are safe cells.
    bool shareShown = false;
    int shareLeft = 100;
    double time = 0;
    bool hasRecord = false;
    double record = 0;
};
SettingsGameState scr_settings_game_state(const oGridControl& g);

// Builds the column's items into the screen's menu and sets menuHeight.
void scr_settings_layout(oMenuSettings& s, const oGridControl* g);

// ---- opening (menu_settings.cpp) ----------------------------------------------------------

// Creates the screen in its layer: over the game (suspending the board) or over the main menu.
oMenuSettings& scr_settings_create_in_game(oGridControl& g);
oMenuSettings& scr_settings_create_from_main_menu();

} // namespace vornisk
