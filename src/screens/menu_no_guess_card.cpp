// oMenuNoGuessCard: a failed no-guess generation and the player's choice after it.
#include "screens/menu_no_guess_card.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/globals.hpp"
#include "input/board_actions.hpp"
#include "minefield/grid_control.hpp"
#include "screens/menu_game_end.hpp"
#include "screens/menu_settings.hpp"
#include "screens/scenes.hpp"

namespace vornisk {

void scr_no_guess_card_show()
{
    if (runtime().find<oMenuNoGuessCard>() == nullptr) {
        // In front of the board and the game-end cards, behind the settings screen.
        runtime().create<oMenuNoGuessCard>(menuGameEndDepth - 10);
    }
}

void oMenuNoGuessCard::on_create()
{
    oMenuControl& m = scr_menu_create(0, 0, 0.6, 0.6);
    m.set_depth(depth() - 1);
    m.alpha = 0;
    menu = &m;
    scr_menu_create_sprite(m, 0.5, 0.45, 1.1272727272727252, 1.2, Sprite::sCard, 8);
    scr_menu_set_button_settings(m, HAlign::center, VAlign::middle, fMenuTitle, 0.9, 0.11);
    scr_menu_create_label(m, 0.5, 0.2, tTitle);
    scr_menu_set_button_settings(m, HAlign::center, VAlign::middle, fMenu, 0.86, 0.1);
    scr_menu_create_label(m, 0.5, 0.4, tMessage);
    scr_menu_set_button_settings(m, HAlign::center, VAlign::middle, fMenu, 0.43, 0.17);
    ordinaryButton = &scr_menu_create_button(m, 0.26, 0.68, tOrdinary, "ordinary", 1);
    retryButton = &scr_menu_create_button(m, 0.74, 0.68, tRetry, "retry");
}

void oMenuNoGuessCard::step()
{
    oMenuControl* m = menu.get();
    const oGridControl* g = runtime().find<oGridControl>();
    // The press it offered a choice for is gone.
    if (m == nullptr || g == nullptr || !g->generationFailed) {
        runtime().destroy(*this);
        return;
    }
    fadeIn = std::min(1.0, fadeIn + 4 * global.deltaTimeGameS);
    // The game-end card's size and place: centred, as wide as a column.
    const CardSize size = scr_game_end_card_size(global.guiWidth, global.guiHeight);
    m->width = size.width;
    m->height = size.height;
    m->x = 0.5 - size.width / 2;
    m->y = 0.5 - size.height / 2;
    m->alpha = fadeIn;
    // The keys belong to the settings screen while it is open over the card.
    Input& input = *platform().input;
    if (runtime().find<oMenuSettings>() != nullptr) {
        return;
    }
    for (const int key : {keyBack, keyEscape}) {
        if (input.key_pressed(key)) {
            input.consume_key(key);
            m->selected = nullptr;
            if (oGridControl* grid = runtime().find<oGridControl>()) {
                scr_no_guess_cancel(*grid);
            }
        }
    }
}

void oMenuNoGuessCard::end_step()
{
    oMenuControl* m = menu.get();
    oGridControl* g = runtime().find<oGridControl>();
    if (m == nullptr || g == nullptr || !g->generationFailed) {
        return;
    }
    const std::string tag = scr_menu_selected_tag(*m);
    if (tag == "ordinary") {
        // The design's own placement for the same press: an ordinary board, and said so by
        // its records, which are the ordinary ones.
        scr_no_guess_place_ordinary(*g);
        scr_execute_pending_clear(*g);
    } else if (tag == "retry") {
        scr_no_guess_start(*g, g->pendingPressX, g->pendingPressY, g->pendingFinalX, g->pendingFinalY);
    }
}

void oMenuNoGuessCard::on_destroy()
{
    if (oMenuControl* m = menu.get()) {
        runtime().destroy(*m);
    }
}

void oMenuNoGuessCard::dump(nlohmann::json& f) const
{
    f["menu"] = menu.id;
    f["fadeIn"] = fadeIn;
}

} // namespace vornisk
