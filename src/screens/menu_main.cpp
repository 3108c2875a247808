// oMenuMain: the main menu.
#include "screens/menu_main.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/easing.hpp"
#include "core/log.hpp"
#include "minefield/grid_control.hpp"
#include "minefield/grid_label.hpp"
#include "persist/save_points.hpp"
#include "screens/back_key.hpp"
#include "screens/game_actions.hpp"
#include "screens/menu_main_layout.hpp"
#include "screens/menu_stats.hpp"
#include "screens/screen_entry.hpp"

namespace vornisk {

// Builds the main menu as a column of items on a child oMenuControl, animates them, and turns the
// player's choices into a game, another screen or a new board size. on_create either makes the
// items or, when a saved game goes on, destroys the object with no child menu. After that step()
// places and fades the items from a few timers, and end_step() acts on the button or slider used,
// so a changed size shows at the next step. The board size, mine count and preset switch live in
// global, which the sliders write and the labels and record lookup read back.
double scr_main_menu_width(double guiWidth, double guiHeight)
{
    if (!(guiHeight > 0)) {
        return 1;
    }
    const double r = guiWidth / guiHeight;
    return r > 0.6 ? 0.6 / r : 1;
}

namespace {
std::string configured_label()
{
    return scr_format_gridstring(global.gridWidth, global.gridHeight, global.mineCount);
}

// Points into global.highScores, or is null when the configured size has no record. Callers look
// it up afresh instead of keeping it, since the sliders change the key.
const double* configured_record()
{
    // The record the next game would beat: with "No Guessing" on, the no-guess one.
    const auto found = global.highScores.find(
        scr_record_key(global.gridWidth, global.gridHeight, global.mineCount, global.noGuess != 0));
    return found == global.highScores.end() ? nullptr : &found->second;
}
} // namespace

void oMenuMain::on_create()
{
    fadeIn = 1;
    // Start-up values: scr_open_main_menu_after_game sets fadeInInit and rebootGrid again once the
    // object is created.
    fadeInInit = 1;
    fadeInTimer = 0;
    rebootGrid = 0;
    fadeOut = 0;
    fadeOutTimer = 0;
    alpha = 0;
    updateSize = 0;
    customTimer = 0;
    bestTimeTimer = 0;

    // Without the afterGame_ test, a menu opened after a game would close itself whenever a save
    // exists.
    if (!afterGame_ && (global.saveExists || global.oldSaveExists)) {
        // The game the grid controller loaded goes on at once.
        if (oGridControl* g = runtime().find<oGridControl>()) {
            scr_game_enable(*g);
        }
        runtime().destroy(*this);
        return;
    }

    oMenuControl& m = scr_menu_create(0, 0, 1, 1);
    // Invisible until the first step() has placed the items and worked out their alpha.
    m.alpha = 0;
    m.set_depth(depth() - 1);
    menu = &m;
    create_items(m);

    // Both timers start at their end when their items should show, so those stand in place at once
    // instead of sliding in.
    if (configured_record() != nullptr && global.showTimerMenu) {
        bestTimeTimer = 1;
    }
    if (!global.presetGrid) {
        customTimer = 1;
    }
}

void oMenuMain::create_items(oMenuControl& m)
{
    // Each settings call holds for the items created after it, up to the next call, so moving a
    // create line across one changes that item's font and size.
    scr_menu_set_button_settings(m, HAlign::center, VAlign::middle, fMenu, 0.5, 0.1);
    playButton = &scr_menu_create_button(m, 0.5, playButtonY, "PLAY", "play", 1);
    m.focusDefault = playButton;
    settingsButton = &scr_menu_create_button(m, 0.5, settingsButtonY, "SETTINGS", "settings");
    scr_menu_set_button_settings(m, HAlign::center, VAlign::middle, fMenu, 0.4, 0.07);
    sizeToggle = &scr_menu_create_button(m, 0.5, sizeToggleY, global.presetGrid ? "CUSTOM" : "PRESET", "sizeToggle");
    statsButton = &scr_menu_create_button(m, 0.5, statsButtonY, "STATISTICS", "stats");
    scr_menu_set_button_settings(m, HAlign::center, VAlign::middle, fMenuTitle, 0.8, 0.2);
    nameLabel = &scr_menu_create_label(m, 0.5, nameLabelY, "Vornisk");

    scr_menu_set_button_settings(m, HAlign::center, VAlign::middle, fMenu, 0.9, 0.09);
    const std::string label = configured_label();
    // Lies on the same row, 0.54, as the height slider; step() crossfades the two and switches
    // their enabled flags.
    sizeSelection = &scr_menu_create_slider(m, 0.5, 0.54, scr_main_menu_presets(global.guiWidth, global.guiHeight, label),
                                            label, "18x32 100*");
    scr_menu_set_button_settings(m, HAlign::center, VAlign::middle, fMenu, 0.8, 0.08);
    widthSelection = &scr_menu_create_slider(m, 0.6, 0.46, {1, 200}, global.gridWidth, "999");
    widthSelection->linesMod = 3;
    heightSelection = &scr_menu_create_slider(m, 0.6, 0.54, {1, 200}, global.gridHeight, "999");
    heightSelection->linesMod = 3;
    mineSelection = &scr_menu_create_slider(m, 0.6, 0.62, {1, 9999}, global.mineCount, "9999");
    mineSelection->linesMod = 3;

    // As wide as the room left of the sliders (from 0.2): on a narrow column the letters
    // shrink rather than run into the strips.
    scr_menu_set_button_settings(m, HAlign::left, VAlign::middle, fMenu, 0.09, 0.07);
    sliderWidthLabel = &scr_menu_create_label(m, 0.1, 0.46, "W");
    sliderHeightLabel = &scr_menu_create_label(m, 0.1, 0.54, "H");
    sliderMineLabel = &scr_menu_create_label(m, 0.1, 0.62, "*");

    scr_menu_set_button_settings(m, HAlign::center, VAlign::middle, fMenu, 0.2, 0.04);
    // These two start outside the column, at 1.1 and -0.1, where their slides in step() begin.
    // Their texts are filled in there too.
    minesLabel = &scr_menu_create_label(m, 1.1, minesLabelY, "");
    recordLabel = &scr_menu_create_label(m, -0.1, recordLabelY, "");
}

void oMenuMain::step()
{
    oMenuControl* m = menu.get();
    if (m == nullptr) {
        return;
    }
    const double dt = global.deltaTimeGameS;

    // Worked out each step so the column follows a resized window. At 1920x1080 the ratio is 1.78
    // and the width 0.3375, or 648 units, 0.6 of the height.
    m->width = scr_main_menu_width(global.guiWidth, global.guiHeight);
    m->height = 1;

    // A fade-out stops the fade-in where it is, so it starts from what is shown: items never
    // brighten after "PLAY".
    if (fadeIn && !fadeOut) {
        fadeInTimer += dt;
        if (fadeInTimer >= 1) {
            fadeIn = 0;
            // From here the background follows alpha, which is 1 by now, so the change of rule
            // causes no jump.
            fadeInInit = 0;
        }
    }
    if (fadeOut) {
        // Runs at 1.5 per second, so the menu is gone after about two thirds of a second.
        fadeOutTimer += 1.5 * dt;
        if (fadeOutTimer >= 1) {
            runtime().destroy(*this);
            return;
        }
    }

    const double* record = configured_record();
    if (record == nullptr || !global.showTimerMenu) {
        // The old text stays while the label slides out, which takes a third of a second from
        // fully in.
        bestTimeTimer -= 3 * dt;
    } else {
        recordLabel->text = scr_main_menu_record_text(*record);
        bestTimeTimer += 3 * dt;
    }
    bestTimeTimer = std::clamp(bestTimeTimer, 0.0, 1.0);

    customTimer += global.presetGrid ? -dt : dt;
    minesLabel->text = scr_mine_share_text(global.gridWidth, global.gridHeight, global.mineCount);
    customTimer = std::clamp(customTimer, 0.0, 1.0);

    recordLabel->x = ease_quadOut(-0.1, 0.15, bestTimeTimer, 1);
    recordLabel->alpha = ease_quadIn(0, 1, std::min(bestTimeTimer, 0.2), 0.2);

    const double e = ease_quadInOut(0, 1, customTimer, 1);
    // Zero until customTimer passes two thirds, then up to 1: at 0.8 it is 0.4. The mine share
    // thus comes in last on the way to the custom sliders and leaves first on the way back.
    const double mineShare = std::clamp(3 * customTimer - 2, 0.0, 1.0);
    minesLabel->x = ease_quadOut(1.1, 0.85, mineShare, 1);
    minesLabel->alpha = ease_quadIn(0, 1, std::min(mineShare, 0.2), 0.2);

    const auto between = [e](double preset, double custom) { return preset + (custom - preset) * e; };
    playButton->y = between(playButtonY, playButtonYCustom);
    nameLabel->y = between(nameLabelY, nameLabelYCustom);
    recordLabel->y = between(recordLabelY, recordLabelYCustom);
    minesLabel->y = between(minesLabelY, minesLabelYCustom);
    settingsButton->y = between(settingsButtonY, settingsButtonYCustom);
    sizeToggle->y = between(sizeToggleY, sizeToggleYCustom);
    statsButton->y = between(statsButtonY, statsButtonYCustom);

    widthSelection->alpha = e;
    heightSelection->alpha = e;
    mineSelection->alpha = e;
    sizeSelection->alpha = 1 - e;
    sliderWidthLabel->alpha = 0.7 * e;
    sliderHeightLabel->alpha = 0.7 * e;
    sliderMineLabel->alpha = 0.7 * e;

    sizeToggle->text = global.presetGrid ? "CUSTOM" : "PRESET";

    // Escape is the desktop's back key: both leave the game from here, without a question.
    if (m->active && !global.menuStack.empty() && global.menuStack.front() == m->id() && scr_take_back_key(true)) {
        runtime().quit();
    }

    // During the change, with customTimer strictly between 0 and 1, the preset slider and the
    // custom ones are all enabled.
    sizeSelection->enabled = customTimer < 1 ? 1 : 0;
    const int customOn = customTimer > 0 ? 1 : 0;
    widthSelection->enabled = customOn;
    heightSelection->enabled = customOn;
    mineSelection->enabled = customOn;

    // The fades multiply: a fade-in stopped at 0.4 and a fade-out halfway through give 0.2.
    alpha = 1;
    if (fadeIn) {
        alpha *= fadeInTimer;
    }
    if (fadeOut) {
        alpha *= 1 - fadeOutTimer;
    }
    m->alpha = alpha;
    m->x = 0.5 - m->width / 2;
    m->y = 0.5 - m->height / 2;
}

void oMenuMain::end_step()
{
    oMenuControl* m = menu.get();
    // Once the fade-out has begun no choice counts, so PLAY cannot start the game twice.
    if (m == nullptr || fadeOut) {
        return;
    }
    act_on_choice(*m);
    act_on_slider(*m);
}

void oMenuMain::act_on_choice(oMenuControl& m)
{
    const std::string tag = scr_menu_selected_tag(m);
    if (tag == "play") {
        if (oGridControl* g = runtime().find<oGridControl>()) {
            scr_game_play(*g, rebootGrid != 0, updateSize != 0);
        }
        fadeOut = 1;
        // A screen on its way out takes no more input: taps now belong to the board.
        m.active = 0;
    } else if (tag == "settings") {
        scr_open_settings_from_main_menu();
    } else if (tag == "stats") {
        scr_open_stats_screen();
    } else if (tag == "sizeToggle") {
        global.presetGrid = global.presetGrid ? 0 : 1;
        scr_save_settings();
        if (global.presetGrid) {
            const std::string label = configured_label();
            // The custom sliders may have left a size the presets lack, so it is offered to the
            // list before the slider is moved to it.
            if (scr_main_menu_add_preset(sizeSelection->data, label)) {
                log("Didn't find old");
            }
            scr_menu_slider_set_position(*sizeSelection, label);
        } else {
            // The preset slider changes only the globals, so the three custom sliders are brought
            // up to date as they come into use.
            scr_menu_slider_set_position(*widthSelection, global.gridWidth);
            scr_menu_slider_set_position(*heightSelection, global.gridHeight);
            scr_menu_slider_set_position(*mineSelection, global.mineCount);
        }
    }
}

void oMenuMain::act_on_slider(oMenuControl& m)
{
    oMenuObjectSlider* slider = scr_menu_get_updated_slider(m);
    if (slider == nullptr) {
        return;
    }
    // Null for the preset slider, whose values are strings; its branch therefore has to come
    // before the null test.
    const int* number = std::get_if<int>(&slider->selected);
    if (slider == sizeSelection) {
        const auto* text = std::get_if<std::string>(&slider->selected);
        const auto size = text != nullptr ? scr_parse_gridstring(*text) : std::nullopt;
        // Text that does not parse leaves the size, updateSize and the saved settings as they
        // were.
        if (!size) {
            return;
        }
        global.gridWidth = size->width;
        global.gridHeight = size->height;
        global.mineCount = size->mines;
    } else if (number == nullptr) {
        return;
    } else if (slider == widthSelection) {
        global.gridWidth = *number;
    } else if (slider == heightSelection) {
        global.gridHeight = *number;
    } else if (slider == mineSelection) {
        global.mineCount = *number;
    } else {
        return;
    }
    // Reached only after a slider has written its value. The flag stays set until PLAY passes it
    // to scr_game_play.
    updateSize = 1;
    scr_save_settings();
}

double oMenuMain::background_alpha() const
{
    // After start-up the items fade in over a solid background; after a game the background
    // fades in with them over the board. The fade-out takes either down from what it shows.
    if (fadeInInit) {
        // The items' alpha is not used here: with the fade-in at 0.4 the background is still
        // solid, and following alpha would make it jump to 0.4 on PLAY.
        return fadeOut ? 1 - fadeOutTimer : 1.0;
    }
    return alpha;
}

void oMenuMain::draw_gui()
{
    platform().draw->fill_rect(0, 0, global.internalWidth, global.internalHeight, global.backColor,
                               background_alpha());
}

void oMenuMain::on_destroy()
{
    // The child menu is an object of its own and would outlive this one; it is absent when
    // on_create left early.
    if (oMenuControl* m = menu.get()) {
        runtime().destroy(*m);
    }
}

void oMenuMain::dump(nlohmann::json& f) const
{
    f["fadeIn"] = fadeIn;
    f["fadeInTimer"] = fadeInTimer;
    f["fadeInInit"] = fadeInInit;
    f["fadeOut"] = fadeOut;
    f["fadeOutTimer"] = fadeOutTimer;
    f["alpha"] = alpha;
    f["backgroundAlpha"] = background_alpha();
    f["rebootGrid"] = rebootGrid;
    f["updateSize"] = updateSize;
    f["customTimer"] = customTimer;
    f["bestTimeTimer"] = bestTimeTimer;
    f["menu"] = menu.id;
    // The item pointers are raw, so they are read only while the child menu still exists.
    if (sizeSelection != nullptr && menu) {
        f["presets"] = sizeSelection->data;
        f["sizeSelection"] = sizeSelection->selectedIndex;
        f["minesLabel"] = minesLabel->text;
        f["recordLabel"] = recordLabel->text;
        f["sizeToggle"] = sizeToggle->text;
    }
}

void scr_open_main_menu_after_game()
{
    oMenuMain& menu = runtime().create_in_layer<oMenuMain>("MenuMain", true);
    menu.fadeIn = 1;
    // Set after creation because on_create resets them. With fadeInInit at 0 the background fades
    // in over the board along with the items, and rebootGrid makes PLAY ask for a new game.
    menu.fadeInInit = 0;
    menu.rebootGrid = 1;
}

} // namespace vornisk
