// oMenuGameEnd: the game-end card: its texts, the wait and the slide-in, dragging with
// fling and bounce, its two buttons and the slide-out.
#include "screens/menu_game_end.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/collections.hpp"
#include "core/easing.hpp"
#include "core/numeric.hpp"
#include "input/key_actions.hpp"
#include "minefield/grid_control.hpp"
#include "screens/back_key.hpp"
#include "screens/game_actions.hpp"
#include "screens/screen_entry.hpp"
#include "render/time_format.hpp"

namespace vornisk {

CardSize scr_game_end_card_size(double guiWidth, double guiHeight)
{
    if (!(guiWidth > 0) || !(guiHeight > 0)) {
        return {0.8, 0.8 / cardAspect};
    }
    const double w = guiWidth / guiHeight;
    const double r = w / cardAspect;
    // A column 0.6 of the overlay's height wide where that fits, else 0.8 of its width.
    if (r > 0.6) {
        return {0.6 / w, 0.6 / w * r};
    }
    return {0.8, 0.8 * r};
}

namespace {
bool on_phone_system()
{
    return global.osType == OsKind::android || global.osType == OsKind::ios;
}

std::size_t at(int slot)
{
    return static_cast<std::size_t>(slot);
}

// Keeps `keep` of the speed per 1/2.5 s, then takes `linear` off it, stopping at 0.
double decay(double speed, double linear, double dt)
{
    return value_shift(lerp_time(speed, 0, 0.2, 2.5 * dt), 0, linear * dt);
}

// One axis of the edge bounce: the overshoot beyond an edge in GUI units, fading with its timer.
double overshoot(double& bounce, double& speed, double& timer, double dt, double extent)
{
    if (timer <= 0) {
        return 0;
    }
    timer -= dt;
    if (timer < 0) {
        timer = 0;
        bounce = 0;
        speed = 0;
    }
    bounce += speed;
    bounce *= timer;
    return bounce / extent;
}

void keep_inside(double& offset, double& panSpeed, double& bounceSpeed, double& bounceTimer, double size)
{
    const double limit = 0.5 - size / 2;
    if (offset >= -limit && offset <= limit) {
        return;
    }
    if (std::abs(bounceSpeed) < std::abs(panSpeed)) {
        bounceSpeed = -panSpeed;
        bounceTimer = 1;
    }
    panSpeed = 0;
    offset = std::clamp(offset, -limit, limit);
}
} // namespace

void oMenuGameEnd::on_create()
{
    inputController = runtime().find<oInput>();
    oMenuControl& m = scr_menu_create(-1, -1, 0.6, 0.6);
    m.handlesStep = 0;
    m.set_depth(depth() - 1);
    menu = &m;

    scr_menu_set_button_settings(m, HAlign::center, VAlign::middle, fMenu, 0.5, 0.17);
    playButton = &scr_menu_create_button(m, 0.5, 0.55, tAgain, "retry", 1);
    m.focusDefault = playButton;
    menuButton = &scr_menu_create_button(m, 0.5, 0.73, tMenu, "menu");
    scr_menu_set_button_settings(m, HAlign::center, VAlign::middle, fMenuTitle, 0.9, 0.13);
    nameLabel = &scr_menu_create_label(m, 0.5, 0.22, "");
    backGround = &scr_menu_create_sprite(m, 0.5, 0.45, 1.1272727272727252, 1.2, Sprite::sCard, 8);
}

void oMenuGameEnd::frame_update()
{
    oMenuControl* m = menu.get();
    if (m == nullptr) {
        return;
    }
    const double dt = global.deltaTimeGameS;
    const double gw = global.guiWidth;
    const double gh = global.guiHeight;

    // Keys for the buttons wait for the card: a key pressed for the board as the game ended
    // must not start the next one unseen.
    m->takesKeys = introTimer <= 0 && !destroy ? 1 : 0;
    scr_menu_step(*m);
    // Works during the wait too: the player can leave before the card has come in.
    if (scr_take_back_key(on_phone_system())) {
        m->selected = menuButton;
    }
    // The new-game key is the card's AGAIN or RETRY, also during its wait.
    if (key_action_pressed(KeyAction::newGame)) {
        key_action_consume(KeyAction::newGame);
        m->selected = playButton;
    }

    introTimer -= dt;
    if (introTimer <= 0) {
        timer += dt;
    }
    if (oInput* input = inputController.get()) {
        if (!firstStep && introTimer > 0) {
            for (int slot = 0; slot < pointerSlots; ++slot) {
                if (input->touchReleased[at(slot)] != 0) {
                    introTimer = 0;
                }
            }
        }
        start_drag(*input, gw, gh);
        follow_drag(*input);
    }
    timer = std::clamp(timer, 0.0, 1.0);

    const CardSize size = scr_game_end_card_size(gw, gh);
    if (gw > 0 && gh > 0) {
        menuOffsetX += panSpeedX / gw;
        menuOffsetY += panSpeedY / gh;
    }
    move(dt, gw, gh, size);
    if (!alive()) {
        return;
    }
    if (firstStep) {
        first_update();
    }
}

void oMenuGameEnd::start_drag(oInput& input, double gw, double gh)
{
    if (dragFinger >= 0 || gw <= 0 || gh <= 0) {
        return;
    }
    const double reach = (on_phone_system() ? global.dpi / 7 : 20) / 2;
    for (int slot = 0; slot < pointerSlots; ++slot) {
        const std::size_t i = at(slot);
        if (input.touchPressed[i] == 0 || input.touchAction[i] != actionNone || input.touchCompleted[i] != 0) {
            continue;
        }
        const double px = input.touchPressXGui[i];
        const double py = input.touchPressYGui[i];
        // The card's face, with a little room above its top edge.
        const bool grabbed = px >= placedX_ && px <= placedX_ + placedW_ && py >= placedY_ - 0.02 * placedH_
                             && py <= placedY_ + 0.92 * placedH_;
        const double moved = std::hypot(input.touchXGui[i] - px, input.touchYGui[i] - py);
        if (grabbed && moved > reach && input.touchPressTime[i] > 0.05) {
            input.touchAction[i] = actionMenuScroll;
            input.touchCompleted[i] = 1;
            lastPanX = px;
            lastPanY = py;
            dragFinger = slot;
            return;
        }
    }
}

void oMenuGameEnd::follow_drag(oInput& input)
{
    if (dragFinger < 0) {
        return;
    }
    const std::size_t i = at(dragFinger);
    if (input.touchAction[i] != actionMenuScroll) {
        dragFinger = -1;
        return;
    }
    const double dx = lastPanX - input.touchXGui[i];
    const double dy = lastPanY - input.touchYGui[i];
    panSpeedX = dx;
    panSpeedY = dy;
    for (std::size_t k = panDiffsX.size() - 1; k > 0; --k) {
        panDiffsX[k] = panDiffsX[k - 1];
        panDiffsY[k] = panDiffsY[k - 1];
    }
    panDiffsX[0] = dx;
    panDiffsY[0] = dy;
    lastPanX = input.touchXGui[i];
    lastPanY = input.touchYGui[i];
    bounceOffXSpd = 0;
    bounceOffYSpd = 0;
    if (input.touchReleased[i] != 0) {
        // The fling takes the strongest of the last few differences, blended with their mean,
        // so a finger that slows just before lifting still throws the card.
        const auto fling = [](double d, const std::array<double, 5>& diffs) {
            double s = d;
            for (std::size_t k = 1; k <= 3; ++k) {
                if (std::abs(s) < std::abs(diffs[k])) {
                    s = diffs[k];
                }
            }
            return (s + array_average(diffs)) / 2;
        };
        panSpeedX = fling(dx, panDiffsX);
        panSpeedY = fling(dy, panDiffsY);
        dragFinger = -1;
    }
}

void oMenuGameEnd::move(double dt, double gw, double gh, const CardSize& size)
{
    // Both speeds slow along the pan's direction, so a throw keeps its heading.
    const double angle = panSpeedX == 0 && panSpeedY == 0 ? 0 : std::atan2(panSpeedY, panSpeedX);
    const double slowX = std::abs(2 * std::cos(angle));
    const double slowY = std::abs(2 * std::sin(angle));
    panSpeedX = decay(panSpeedX, slowX, dt);
    panSpeedY = decay(panSpeedY, slowY, dt);

    keep_inside(menuOffsetX, panSpeedX, bounceOffXSpd, bounceOffTimerX, size.width);
    keep_inside(menuOffsetY, panSpeedY, bounceOffYSpd, bounceOffTimerY, size.height);

    double bx = overshoot(bounceOffX, bounceOffXSpd, bounceOffTimerX, dt, gw > 0 ? gw : 1);
    double by = overshoot(bounceOffY, bounceOffYSpd, bounceOffTimerY, dt, gh > 0 ? gh : 1);
    bounceOffXSpd = decay(bounceOffXSpd, slowX, dt);
    bounceOffYSpd = decay(bounceOffYSpd, slowY, dt);
    // The overshoot grows ever more slowly the further it goes.
    bx = value_suppress(bx, 3);
    by = value_suppress(by, 3);

    const double x = 0.5 - size.width / 2 - menuOffsetX + bx;
    double y = ease_quadOut(2, 0.5 - size.height / 2, timer, 1) - menuOffsetY + by;
    if (introTimer > 0) {
        y = 5;
    }
    if (destroy) {
        destroyTimer += 1.5 * dt;
        y = ease_quadIn(y, -1, destroyTimer, 1);
        if (destroyTimer > 1) {
            runtime().destroy(*this);
            return;
        }
    }
    if (oMenuControl* m = menu.get()) {
        m->x = x;
        m->y = y;
        m->width = size.width;
        m->height = size.height;
    }
    // Its top edge has come above the window's bottom edge.
    shown_ = shown_ || y < 1;
    placedX_ = x * gw;
    placedY_ = y * gh;
    placedW_ = size.width * gw;
    placedH_ = size.height * gh;
}

void oMenuGameEnd::first_update()
{
    oMenuControl& m = *menu.get();
    if (newHighscore) {
        playButton->x = 0.26;
        playButton->y = 0.75;
        playButton->width = 0.43;
        menuButton->x = 0.74;
        menuButton->y = 0.75;
        menuButton->width = 0.43;
        nameLabel->text = tRecord;
        scr_menu_set_button_settings(m, HAlign::center, VAlign::middle, fMenuScore, 0.9, 0.15);
        scoreLabel = &scr_menu_create_label(m, 0.5, 0.43, scr_get_formatted_time_hundredths(newHighscoreValue));
    } else {
        nameLabel->text = lost ? tLost : tWon;
    }
    if (!statsText.empty()) {
        // Under the record's time, or under the title, in the lighter lettering.
        scr_menu_set_button_settings(m, HAlign::center, VAlign::middle, fMenu, 0.9, newHighscore ? 0.12 : 0.1);
        statsLabel = &scr_menu_create_label(m, 0.5, newHighscore ? 0.585 : 0.335, statsText);
    }
    playButton->text = lost ? tRetry : tAgain;
    firstStep = 0;
}

void oMenuGameEnd::end_step()
{
    oMenuControl* m = menu.get();
    if (m == nullptr || destroy) {
        return;
    }
    const std::string tag = scr_menu_selected_tag(*m);
    if (tag != "retry" && tag != "menu") {
        return;
    }
    oGridControl* g = runtime().find<oGridControl>();
    if (g == nullptr) {
        return;
    }
    if (tag == "retry") {
        scr_game_retry(*g);
    } else {
        scr_game_to_main_menu(*g, false);
        scr_open_main_menu_after_game();
    }
    introTimer = -1;
    destroy = 1;
    if (!shown_) {
        // Left during its wait: the card goes without crossing the screen to leave by the top.
        runtime().destroy(*this);
    }
}

void oMenuGameEnd::on_destroy()
{
    if (oMenuControl* m = menu.get()) {
        runtime().destroy(*m);
    }
}

void oMenuGameEnd::dump(nlohmann::json& f) const
{
    f["lost"] = lost;
    f["newHighscore"] = newHighscore;
    f["newHighscoreValue"] = newHighscoreValue;
    f["introTimer"] = introTimer;
    f["timer"] = timer;
    f["firstStep"] = firstStep;
    f["destroy"] = destroy;
    f["destroyTimer"] = destroyTimer;
    f["menuOffsetX"] = menuOffsetX;
    f["menuOffsetY"] = menuOffsetY;
    f["panSpeedX"] = panSpeedX;
    f["panSpeedY"] = panSpeedY;
    f["bounceOffX"] = bounceOffX;
    f["bounceOffY"] = bounceOffY;
    f["bounceOffTimerX"] = bounceOffTimerX;
    f["bounceOffTimerY"] = bounceOffTimerY;
    f["dragFinger"] = dragFinger;
    f["shown"] = shown_;
    f["menu"] = menu.id;
    if (menu && nameLabel != nullptr) {
        f["nameLabel"] = nameLabel->text;
        f["playButton"] = playButton->text;
        f["menuButton"] = menuButton->text;
        f["scoreLabel"] = scoreLabel != nullptr ? scoreLabel->text : "";
        f["statsLabel"] = statsLabel != nullptr ? statsLabel->text : "";
    }
}

} // namespace vornisk
