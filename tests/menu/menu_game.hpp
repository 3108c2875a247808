// A running main scene with one full-screen menu, driven by pointers in window pixels.
#pragma once

#include <gtest/gtest.h>

#include "core/globals.hpp"
#include "menu/menu_control.hpp"
#include "support/scenario.hpp"

namespace vornisk::test {

class MenuGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        scenario.set_dt(0.02);
        global.menuStack.clear();
        menu = &scr_menu_create(0, 0, 1, 1);
    }

    // Window pixels of a menu-relative point of a full-screen menu.
    static double gx(double fx) { return fx * global.guiWidth; }
    static double gy(double fy) { return fy * global.guiHeight; }

    void down(double fx, double fy, int slot = 0) { scenario.set_pointer(slot, true, gx(fx), gy(fy)); }
    void up(double fx, double fy, int slot = 0) { scenario.set_pointer(slot, false, gx(fx), gy(fy)); }
    void frames(int n) { scenario.run_frames(n); }
    // Down at one point, held for `held` frames, up at another; runs the release frame.
    void tap(double fx, double fy, double ux, double uy, int held = 3)
    {
        down(fx, fy);
        frames(held);
        up(ux, uy);
        frames(1);
    }

    oInput& input() { return scenario.find<oInput>(); }

    Scenario scenario;
    oMenuControl* menu = nullptr;
};

} // namespace vornisk::test
