// The screens floor, over menu, render, persist, input, minefield, look, platform, art, core.
// oMenuStats: the statistics screen over the main menu: one board's figures at a time, the
// board chosen on a slider through the boards that have games (the configured board first),
// and a bar chart of its last 20 results.
#pragma once

#include <string>
#include <vector>

#include "core/runtime.hpp"
#include "menu/menu_control.hpp"
#include "persist/game_stats.hpp"

namespace vornisk {

class oMenuStats : public Object {
public:
    const char* kind() const override { return "oMenuStats"; }
    void on_create() override;
    void step() override;
    void end_step() override;
    void draw_gui() override;
    void on_destroy() override;
    void dump(nlohmann::json& fields) const override;

    Ref<oMenuControl> menu;
    double fadeTimer = 0;  // 0 to 1 as the screen fades in
    int fadeOut = 0;
    // The boards on the slider, in its order, and the one shown.
    std::vector<StatsKey> keys;
    StatsKey shown;

    oMenuObjectSlider* keySelection = nullptr;
    oMenuObjectButton* backButton = nullptr;
    oMenuObjectLabel* chartLabel = nullptr;
    // One name and one value a row.
    std::vector<oMenuObjectLabel*> rowNames;
    std::vector<oMenuObjectLabel*> rowValues;

    static constexpr double chartTop = 0.8;
    static constexpr double chartBottom = 0.88;

private:
    void show(const StatsKey& key);
};

// The rows the screen shows for a board: a name and its value each ("Win rate", "66.7%").
std::vector<std::pair<std::string, std::string>> scr_stats_rows(const BoardStats& board);

// "STATISTICS" on the main menu: the screen opens over it.
void scr_open_stats_screen();

} // namespace vornisk
