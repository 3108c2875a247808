// oMenuNoGuessCard: the card shown when no guess-free board was found in time for the first
// press. It says so and offers the ordinary placement for the same press, or another try;
// the back key (Escape on desktop) drops the press. It goes by itself once the press it
// belongs to is gone (a new game, the main menu, an import).
#pragma once

#include <string>

#include "core/runtime.hpp"
#include "menu/menu_control.hpp"

namespace vornisk {

class oMenuNoGuessCard : public Object {
public:
    const char* kind() const override { return "oMenuNoGuessCard"; }
    void on_create() override;
    void step() override;
    void end_step() override;
    void on_destroy() override;
    void dump(nlohmann::json& fields) const override;

    const std::string tTitle = "No Guess-Free Board";
    const std::string tMessage = "None found in 10 s. Play an ordinary board?";
    const std::string tOrdinary = "ORDINARY";
    const std::string tRetry = "TRY AGAIN";

    Ref<oMenuControl> menu;
    oMenuObjectButton* ordinaryButton = nullptr;
    oMenuObjectButton* retryButton = nullptr;
    // 0 to 1 as the card fades in.
    double fadeIn = 0;
};

// Shows the card for the board's failed generation, unless one is already up.
void scr_no_guess_card_show();

} // namespace vornisk
