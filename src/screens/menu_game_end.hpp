// oMenuGameEnd: the card that announces a win, a loss or a new record.
#pragma once

#include "core/runtime.hpp"

namespace vornisk {

class oMenuGameEnd : public Object {
public:
    const char* kind() const override { return "oMenuGameEnd"; }
    void dump(nlohmann::json& fields) const override;

    // Run by the grid controller at the start of its step, so the card moves only while
    // the board is enabled.
    void frame_update();

    // Set by the grid controller right after creation.
    int lost = 0;
    int newHighscore = 0;
    double newHighscoreValue = 0;
};

} // namespace vornisk
