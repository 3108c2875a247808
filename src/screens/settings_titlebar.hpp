// oMenuSettingsTitlebar: the settings screen's back button, the gear that turns into the
// back arrow, and the bar behind them once the column is scrolled.
#pragma once

#include "core/color.hpp"
#include "core/runtime.hpp"
#include "menu/menu_control.hpp"

namespace vornisk {

class oMenuSettings;

class oMenuSettingsTitlebar : public Object {
public:
    const char* kind() const override { return "oMenuSettingsTitlebar"; }
    void step() override;
    void draw_gui() override;
    void dump(nlohmann::json& fields) const override;

    // Takes the board's gear placement and moves it with the panel. Run at creation too: the
    // bar draws in the frame it is created, before its first step.
    void follow_gear();

    // The frame of sBackGearAnimation drawn now: 0 is the gear, 13 the back arrow.
    int gear_frame() const;

    // Set by the screen right after creation.
    Ref<oMenuSettings> screen;
    double x = 0;
    double alphaTimer = 0;
    double alpha = 1;
    int inMenu = 0;
    oMenuObjectButton* exitButton = nullptr;
    double gearX = 0;
    double gearY = 0;
    double gearScale = 1;
    double gearRot = 0;
    Color gearColor = colorWhite;
};

} // namespace vornisk
