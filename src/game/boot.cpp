// Start-up and the frame clock.
#include "game/boot.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/random.hpp"
#include "look/themes.hpp"
#include "persist/settings_file.hpp"
#include "persist/stats_file.hpp"
#include "platform/platform.hpp"

namespace vornisk {

// Read when oInit is created, so it has to be filled in before the boot scene starts.
StartOptions startOptions;

namespace {
constexpr double desktopMaxWidth = 1366;
constexpr double desktopMaxHeight = 768;

bool os_is_desktop(OsKind os)
{
    return os == OsKind::windows || os == OsKind::macos || os == OsKind::gnuLinux || os == OsKind::uwp;
}
} // namespace

void settings_set_defaults()
{
    // A freshly built Globals supplies the values, so each default is written once, in its
    // declaration. Fields not copied below keep what they hold.
    const Globals defaults;
    Globals& g = global;
    g.vibrate = defaults.vibrate;
    g.audioVolume = defaults.audioVolume;
    g.clearAnimation = defaults.clearAnimation;
    g.tweenEnabled = defaults.tweenEnabled;
    g.showTimer = defaults.showTimer;
    g.showTimerMenu = defaults.showTimerMenu;
    g.switchedControls = defaults.switchedControls;
    g.showSwitchButton = defaults.showSwitchButton;
    g.showMines = defaults.showMines;
    g.noGuess = defaults.noGuess;
    g.gridWidth = defaults.gridWidth;
    g.gridHeight = defaults.gridHeight;
    g.mineCount = defaults.mineCount;
    g.presetGrid = defaults.presetGrid;
    g.currentTheme = defaults.currentTheme;
    g.keyBindings = defaults.keyBindings;
    g.highScores.clear();
    g.saveVersion = 0;
}

void scr_init_variables()
{
    // The same 0.1 microseconds in three units: microseconds, milliseconds and seconds. These
    // stand until oControl's first begin_step replaces them.
    global.deltaTimeGameUS = 0.1;
    global.deltaTimeGame = 0.1 / 1000;
    global.deltaTimeGameS = 0.1 / 1'000'000;
    global.menuStack.clear();
}

void platform_profile()
{
    const Display& display = *platform().display;
    Globals& g = global;
    g.osType = display.os_kind();
    g.deviceType = display.device_kind();

    // Phone is the starting assumption, so a system that os_is_desktop does not list is treated as
    // one.
    g.onPhone = 1;
    g.dpiScaleFactor = 1;
    if (os_is_desktop(g.osType)) {
        g.onPhone = 0;
    }

    if (g.onPhone) {
        g.windowWidth = display.window_width();
        g.windowHeight = display.window_height();
        g.forceWindowX = display.window_x();
        g.forceWindowY = display.window_y();
        g.lastWindowX = g.forceWindowX;
        g.lastWindowY = g.forceWindowY;
    } else {
        // A 1920x1080 display gives a 1366x768 window, while 1280x720 is kept as it is.
        g.windowWidth = std::clamp(static_cast<double>(display.display_width()), 0.0, desktopMaxWidth);
        g.windowHeight = std::clamp(static_cast<double>(display.display_height()), 0.0, desktopMaxHeight);
        // -1 marks that no position is forced; oInit::step leaves the window alone then.
        g.forceWindowX = -1;
        g.forceWindowY = -1;
        g.lastWindowX = 0;
        g.lastWindowY = 0;
    }
    g.internalWidth = g.windowWidth;
    g.internalHeight = g.windowHeight;
    g.displayRatio = g.windowHeight > 0 ? g.windowWidth / g.windowHeight : 1;
    g.dpi = display.display_dpi();
    g.guiWidth = display.gui_width();
    g.guiHeight = display.gui_height();

    // 72 dpi is scale 1. A phone at 360 dpi gets 5 * 0.4 = 2.
    g.dpiScale = g.dpi / 72;
    if (g.onPhone) {
        g.dpiScaleFactor = 0.4;
    }
    // Comes after the phone case so that its factor replaces 0.4: an iPad at 216 dpi gets 3 * 0.7
    // = 2.1.
    if (g.deviceType == DeviceKind::ipad || g.deviceType == DeviceKind::ipadPro) {
        g.dpiScaleFactor = 0.7;
    }
    g.dpiScale *= g.dpiScaleFactor;
}

// The order matters: the profile supplies the window size used below, and the defaults and theme
// name go in before the settings load, so whatever the load leaves alone keeps them. The theme is
// applied only after that, by the name then current.
void oInit::on_create()
{
    platform_profile();
    settings_set_defaults();
    scr_themes_create();
    global.currentTheme = "Default";
    scr_load_settings();
    scr_load_stats();
    // Both flags are set here because oGridControl reads them in the next scene to decide which
    // saved game to try.
    global.oldSaveExists = platform().files->exists("save.sav") ? 1 : 0;
    global.saveExists = platform().files->exists("game.json") ? 1 : 0;
    // Derived again so that the internal size and ratio follow the window size as it stands after
    // the settings load.
    if (!global.onPhone) {
        global.internalWidth = global.windowWidth;
        global.internalHeight = global.windowHeight;
        global.displayRatio = global.windowHeight > 0 ? global.windowWidth / global.windowHeight : 1;
    }
    scr_theme_apply(global.currentTheme);
    timer = 0;
    Display& display = *platform().display;
    display.set_window_size(static_cast<int>(global.windowWidth), static_cast<int>(global.windowHeight));
    display.set_double_tap_as_right_button(false);
    scr_init_variables();
    display.set_full_window_target(false);
    // Tests whether a seed was given, not its value, so a seed of 0 is honoured and makes the
    // random draws repeatable.
    random_seed(startOptions.seed ? *startOptions.seed : random_varying_seed());
}

void oInit::step()
{
    timer += 1;
    // True from the eleventh step on; the change itself happens at the end of that frame.
    if (timer > 10) {
        runtime().goto_scene("rMain");
    }
    if (global.forceWindowX != -1 && global.forceWindowY != -1) {
        Display& display = *platform().display;
        // The largest position that keeps the window on the display: 1920 - 1366 = 554, so a
        // forced 700 becomes 554. A window wider than the display gives 0, since std::clamp needs
        // its upper bound not below the lower.
        const int maxX = std::max(display.display_width() - display.window_width(), 0);
        const int maxY = std::max(display.display_height() - display.window_height(), 0);
        display.set_window_position(std::clamp(static_cast<int>(global.forceWindowX), 0, maxX),
                                    std::clamp(static_cast<int>(global.forceWindowY), 0, maxY));
    }
}

void oInit::draw_gui()
{
    platform().draw->clear(global.backColor);
}

void oInit::dump(nlohmann::json& fields) const
{
    fields["timer"] = timer;
}

void oControl::begin_step()
{
    // A stall or a suspended application never counts for more than one second.
    const double dt = std::min(static_cast<double>(platform().clock->frame_delta_us()), 1'000'000.0);
    // A 20000 microsecond frame becomes 20 ms and 0.02 s; a 2.5 second stall becomes 1000 ms and 1
    // s.
    global.deltaTimeGame = dt / 1000;
    global.deltaTimeGameUS = dt;
    global.deltaTimeGameS = dt / 1'000'000;
}

} // namespace vornisk
