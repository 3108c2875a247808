// Fuzzes the file readers: the settings file, the saved game, the legacy save and the board
// import take any bytes without crashing, and a board they accept is whole and within limits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/globals.hpp"
#include "core/log.hpp"
#include "game/boot.hpp"
#include "input/camera.hpp"
#include "look/themes.hpp"
#include "minefield/grid_control.hpp"
#include "persist/board_import.hpp"
#include "persist/legacy_save.hpp"
#include "persist/saved_game.hpp"
#include "persist/settings_file.hpp"
#include "platform/platform.hpp"

namespace {

using namespace vornisk;

// The settings reader asks the display for the window's position; nothing else is needed.
class FuzzDisplay : public Display {
public:
    OsKind os_kind() const override { return OsKind::gnuLinux; }
    DeviceKind device_kind() const override { return DeviceKind::other; }
    int display_width() const override { return 1920; }
    int display_height() const override { return 1080; }
    double display_dpi() const override { return 96; }
    int window_width() const override { return 1366; }
    int window_height() const override { return 768; }
    void set_window_size(int, int) override {}
    int window_x() const override { return 10; }
    int window_y() const override { return 20; }
    void set_window_position(int, int) override {}
    int gui_width() const override { return 1366; }
    int gui_height() const override { return 768; }
    void set_gui_size(int, int) override {}
    bool paused() const override { return false; }
    void set_double_tap_as_right_button(bool) override {}
    void set_full_window_target(bool) override {}
    bool quit_requested() const override { return false; }
};

void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

// What every board a reader leaves behind must be: grids of the board's size, within the
// limit, and counters that match the grids.
void check_board(const oGridControl& g)
{
    check(board_size_fits(g.gridWidth, g.gridHeight));
    for (const auto* grid : {&g.mineGrid, &g.clearedGrid, &g.flagGrid, &g.nearGrid, &g.aboutToClearGrid}) {
        check(grid->width() == g.gridWidth && grid->height() == g.gridHeight);
    }
    check(g.removeEaseGrid.width() == g.gridWidth && g.flagEaseGrid.height() == g.gridHeight);
    check(g.leftToClear >= 0 && g.leftToClear <= g.gridWidth * g.gridHeight);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    log_set_sink([](const std::string&) {});
    static FuzzDisplay display;
    Platform facilities;
    facilities.display = &display;
    platform_install(facilities);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    global_reset();
    settings_set_defaults();
    scr_themes_create();
    global.internalWidth = 1366;
    global.internalHeight = 768;
    global.displayRatio = 1366.0 / 768;
    scr_settings_read(text);
    check(global.themes.contains(global.currentTheme));
    check(board_size_fits(global.gridWidth, global.gridHeight));
    // Whatever was read can be written again.
    scr_settings_text();

    // Objects outside the runtime: the readers act only on their fields.
    oGridControl g;
    g.gridWidth = 7;
    g.gridHeight = 10;
    g.gridMines = 10;
    scr_grid_create_grids(g);
    oCamera camera;
    camera.width = 3 * global.internalWidth;
    camera.height = 3 * global.internalHeight;
    if (scr_load_grid_text(text, g, &camera).read) {
        check(camera.width >= 1);
        scr_calculate_grid_near(g);
        g.firstPress = 0;
        scr_save_grid_text(g, &camera);
    }
    check_board(g);

    if (scr_load_grid_old_text(text, g, &camera).read) {
        check(camera.width >= 1);
    }
    check_board(g);

    // The import's text is short in practice; bound it so the fuzzer stays fast.
    if (size <= 4096) {
        scr_external_import(g, text);
        check_board(g);
    }
    return 0;
}
