// oMenuGameEnd: the card that announces a win, a loss or a new record.
#pragma once

#include <array>
#include <string>

#include "core/runtime.hpp"
#include "input/pointer_tracker.hpp"
#include "menu/menu_control.hpp"

namespace vornisk {

// The card's rectangle in fractions of the overlay; its proportions are fixed.
inline constexpr double cardAspect = 1.6188197767145136;
struct CardSize {
    double width = 0;
    double height = 0;
};
CardSize scr_game_end_card_size(double guiWidth, double guiHeight);

class oMenuGameEnd : public Object {
public:
    const char* kind() const override { return "oMenuGameEnd"; }
    void on_create() override;
    void end_step() override;
    void on_destroy() override;
    void dump(nlohmann::json& fields) const override;

    // Run by the grid controller at the start of its step, so the card moves only while
    // the board is enabled.
    void frame_update();

    // Set by the grid controller right after creation.
    int lost = 0;
    int newHighscore = 0;
    double newHighscoreValue = 0;
    // The game's line from the statistics ("2.41 3BV/s · streak 3"); none when empty.
    std::string statsText;

    const std::string tLost = "You Lost";
    const std::string tWon = "You Won";
    const std::string tRetry = "RETRY";
    const std::string tAgain = "AGAIN";
    const std::string tMenu = "MENU";
    const std::string tRecord = "You Got a New Record!";

    Ref<oMenuControl> menu;
    oMenuObjectButton* playButton = nullptr;
    oMenuObjectButton* menuButton = nullptr;
    oMenuObjectLabel* nameLabel = nullptr;
    oMenuObjectSprite* backGround = nullptr;
    oMenuObjectLabel* scoreLabel = nullptr;
    oMenuObjectLabel* statsLabel = nullptr;

    double introTimer = 2;
    double timer = 0;
    int firstStep = 1;
    int destroy = 0;
    double destroyTimer = 0;
    // How far the card was dragged from the centre, in fractions of the overlay (positive
    // moves it left and up).
    double menuOffsetX = 0;
    double menuOffsetY = 0;
    double lastPanX = 0;
    double lastPanY = 0;
    double panSpeedX = 0;
    double panSpeedY = 0;
    // The last five per-frame drag differences, newest first.
    std::array<double, 5> panDiffsX{};
    std::array<double, 5> panDiffsY{};
    double bounceOffX = 0;
    double bounceOffY = 0;
    double bounceOffXSpd = 0;
    double bounceOffYSpd = 0;
    double bounceOffTimerX = 0;
    double bounceOffTimerY = 0;
    Ref<oInput> inputController;
    // The pointer slot dragging the card, -1 for none: the card follows only its own claim,
    // never a scroll claimed by another screen.
    int dragFinger = -1;

private:
    void start_drag(oInput& input, double gw, double gh);
    void follow_drag(oInput& input);
    void move(double dt, double gw, double gh, const CardSize& size);
    void first_update();
    // Some of the card has been inside the window: one never shown leaves without showing.
    bool shown_ = false;
    // The card's rectangle as placed by the last update, GUI units.
    double placedX_ = 0, placedY_ = 0, placedW_ = 0, placedH_ = 0;
};

} // namespace vornisk
