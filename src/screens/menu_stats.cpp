// oMenuStats: the statistics screen.
#include "screens/menu_stats.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/globals.hpp"
#include "menu/menu_draw.hpp"
#include "persist/stats_file.hpp"
#include "platform/platform.hpp"
#include "render/time_format.hpp"
#include "screens/menu_main.hpp"
#include "screens/scenes.hpp"

namespace vornisk {

namespace {
// Made on demand by scr_open_stats_screen, at menuStatsDepth.
constexpr const char* statsLayer = "MenuStats";
constexpr double rowsTop = 0.3;
constexpr double rowStep = 0.047;

// An absent time reads "-", so a board without wins never shows a time of zero.
std::string time_or_dash(const std::optional<double>& seconds)
{
    return seconds ? scr_get_formatted_time_hundredths(*seconds) : "-";
}

// Built from the current settings rather than from the stored games, so the key may have no
// statistics behind it; show() copes with that.
StatsKey configured_key()
{
    return stats_key(global.gridWidth, global.gridHeight, global.mineCount, global.noGuess != 0);
}

// The configured board first (also without games), then the others by when they were played.
std::vector<StatsKey> slider_keys()
{
    std::vector<StatsKey> keys{configured_key()};
    for (const BoardStats& b : game_stats().boards) {
        // The configured board already leads the list, so its stored entry is skipped and it
        // appears once.
        if (b.key != keys.front()) {
            keys.push_back(b.key);
        }
    }
    return keys;
}
} // namespace

// Rows come in a fixed number and order whatever the board holds: on_create counts them on an
// empty board to make the labels, and show() fills them by index. Figures that need games or wins
// read "-" instead, so a row must never be left out for lack of data.
std::vector<std::pair<std::string, std::string>> scr_stats_rows(const BoardStats& b)
{
    const auto efficiency = b.efficiency();
    // Dereferenced in the last row on the strength of bvPerSecondWins > 0 alone, so it must hold a
    // value whenever that count is positive.
    const auto meanSpeed = b.mean_bv_per_second();
    return {
        {"Played", std::to_string(b.played())},
        {"Won / lost / left", std::to_string(b.won) + " / " + std::to_string(b.lost) + " / " + std::to_string(b.abandoned)},
        {"Win rate", b.played() > 0 ? stats_fixed(b.win_rate() * 100, 1) + "%" : "-"},
        {"Win streak", std::to_string(b.streak) + " (best " + std::to_string(b.bestStreak) + ")"},
        {"Best time", time_or_dash(b.bestTime)},
        {"Mean / median", b.mean_time() ? time_or_dash(b.mean_time()) + " / " + time_or_dash(b.median_time()) : "-"},
        {"3BV (mean)", b.played() > 0 ? stats_fixed(b.mean_bv(), 1) : "-"},
        {"Efficiency", efficiency ? stats_fixed(*efficiency * 100, 0) + "%" : "-"},
        {"3BV/s best / mean", b.bvPerSecondWins > 0 ? stats_fixed(b.bestBvPerSecond, 2) + " / " + stats_fixed(*meanSpeed, 2) : "-"},
    };
}

// Builds the menu once, with empty row labels, and lets show() write the texts. The order matters:
// the keys must exist before the slider, and the labels before show().
void oMenuStats::on_create()
{
    oMenuControl& m = scr_menu_create(0, 0, 1, 1);
    // A lower depth is drawn in front, so the items lie over the background that draw_gui fills at
    // this object's own depth.
    m.set_depth(depth() - 1);
    // Invisible until step() copies the fade into it, or the items would flash before the
    // background.
    m.alpha = 0;
    menu = &m;

    scr_menu_set_button_settings(m, HAlign::center, VAlign::middle, fMenuTitle, 0.8, 0.12);
    scr_menu_create_label(m, 0.5, 0.09, "Statistics");

    keys = slider_keys();
    std::vector<std::string> labels;
    for (const StatsKey& key : keys) {
        labels.push_back(stats_key_label(key));
    }
    scr_menu_set_button_settings(m, HAlign::center, VAlign::middle, fMenu, 0.9, 0.08);
    // The list always holds the configured board, so front() is valid and the slider starts on the
    // board that show() displays below.
    keySelection = &scr_menu_create_slider(m, 0.5, 0.2, labels, labels.front(), "16x30 99* no-guess");

    for (std::size_t i = 0; i < scr_stats_rows(BoardStats{}).size(); ++i) {
        const double y = rowsTop + rowStep * static_cast<double>(i);
        // Set again for each label, because names are aligned left and values right within the
        // same pass.
        scr_menu_set_button_settings(m, HAlign::left, VAlign::middle, fMenu, 0.5, 0.042);
        rowNames.push_back(&scr_menu_create_label(m, 0.06, y, ""));
        rowNames.back()->alpha = 0.7;
        scr_menu_set_button_settings(m, HAlign::right, VAlign::middle, fMenu, 0.4, 0.042);
        rowValues.push_back(&scr_menu_create_label(m, 0.94, y, ""));
    }
    scr_menu_set_button_settings(m, HAlign::left, VAlign::middle, fMenu, 0.5, 0.035);
    chartLabel = &scr_menu_create_label(m, 0.06, chartTop - 0.025, "Last 20 games");
    chartLabel->alpha = 0.7;

    scr_menu_set_button_settings(m, HAlign::center, VAlign::middle, fMenu, 0.4, 0.07);
    backButton = &scr_menu_create_button(m, 0.5, 0.94, "BACK", "back");
    show(keys.front());
}

// Writes one board's figures into the existing labels and remembers its key, which draw_gui uses
// to look up the same board for the chart. A board without games goes through the same rows as an
// empty BoardStats, giving zeros and dashes.
void oMenuStats::show(const StatsKey& key)
{
    shown = key;
    const BoardStats* found = game_stats().find(key);
    BoardStats empty;
    empty.key = key;
    const auto rows = scr_stats_rows(found != nullptr ? *found : empty);
    for (std::size_t i = 0; i < rows.size() && i < rowNames.size(); ++i) {
        rowNames[i]->text = rows[i].first;
        rowValues[i]->text = rows[i].second;
    }
    // Counts the results really kept, so 1 reads "Last 1 game" and 7 "Last 7 games".
    chartLabel->text = found != nullptr && !found->recent.empty() ? "Last " + std::to_string(found->recent.size()) +
                                                                        (found->recent.size() == 1 ? " game" : " games")
                                                                  : "No games yet";
}

void oMenuStats::step()
{
    oMenuControl* m = menu.get();
    if (m == nullptr) {
        return;
    }
    const double dt = global.deltaTimeGameS;
    // A rate of 3 per second makes a full fade last a third of a second; closing halfway through
    // the fade-in runs back from the value reached.
    fadeTimer = std::clamp(fadeTimer + (fadeOut ? -3 : 3) * dt, 0.0, 1.0);
    if (fadeOut && fadeTimer <= 0) {
        // Destroyed only once fully faded; on_destroy then takes the menu along. Nothing may touch
        // the members after this, hence the return.
        runtime().destroy(*this);
        return;
    }
    m->width = scr_main_menu_width(global.guiWidth, global.guiHeight);
    m->height = 1;
    // Centres the column: a width of 0.6 gives x = 0.2.
    m->x = 0.5 - m->width / 2;
    m->y = 0;
    m->alpha = fadeTimer;
    // The key counts only while this menu is at the front of the stack, and is consumed so that no
    // other menu acts on the same press.
    if (!fadeOut && !global.menuStack.empty() && global.menuStack.front() == m->id() &&
        platform().input->key_pressed(keyBack)) {
        platform().input->consume_key(keyBack);
        fadeOut = 1;
        scr_menu_stack_pushtoend(*m);
    }
}

// Reads what the menu's items reported this frame. Once closing has begun it does nothing, so a
// second press on "BACK" or a late slider move has no effect.
void oMenuStats::end_step()
{
    oMenuControl* m = menu.get();
    if (m == nullptr || fadeOut) {
        return;
    }
    if (scr_menu_selected_tag(*m) == "back") {
        fadeOut = 1;
        scr_menu_stack_pushtoend(*m);
        return;
    }
    // keySelection is set in on_create, so a null result, meaning no slider moved, fails this
    // comparison as well.
    if (oMenuObjectSlider* slider = scr_menu_get_updated_slider(*m); slider == keySelection) {
        const auto* label = std::get_if<std::string>(&slider->selected);
        // The slider reports only its label, so the key is found by building each label again; two
        // boards with equal labels could not be told apart here.
        for (const StatsKey& key : keys) {
            if (label != nullptr && stats_key_label(key) == *label) {
                show(key);
            }
        }
    }
}

void oMenuStats::draw_gui()
{
    const oMenuControl* m = menu.get();
    if (m == nullptr) {
        return;
    }
    Draw& d = *platform().draw;
    // Over the main menu: its items hide beneath the screen's own background.
    d.fill_rect(0, 0, std::max(global.internalWidth, global.guiWidth), std::max(global.internalHeight, global.guiHeight),
                global.backColor, fadeTimer);
    // Looked up by key on each draw rather than kept as a pointer, so the chart follows the stored
    // statistics as they stand.
    const BoardStats* board = game_stats().find(shown);
    if (board == nullptr || board->recent.empty()) {
        return;
    }
    // One bar a game, oldest on the left, as tall as its time against the longest of them:
    // wins in the buttons' colour, losses in the mines', games given up faint.
    double longest = 0;
    for (const RecentResult& r : board->recent) {
        longest = std::max(longest, r.time);
    }
    const double left = (m->x + 0.06 * m->width) * global.guiWidth;
    const double right = (m->x + 0.94 * m->width) * global.guiWidth;
    const double top = chartTop * global.guiHeight;
    const double bottom = chartBottom * global.guiHeight;
    // Divided by the most results kept, not by those present, so bars keep their width and a short
    // history leaves the right side blank.
    const double slot = (right - left) / static_cast<double>(statsRecentResults);
    for (std::size_t i = 0; i < board->recent.size(); ++i) {
        const RecentResult& r = board->recent[i];
        // When all times are zero there is nothing to divide by, and every bar gets full height.
        const double share = longest > 0 ? r.time / longest : 1;
        // At least 15% of the strip, so a very short game stays visible: half the longest time
        // gives 0.15 + 0.85 * 0.5 = 0.575 of it.
        const double height = (bottom - top) * (0.15 + 0.85 * std::clamp(share, 0.0, 1.0));
        // The bar takes the middle 70% of its slot, leaving 15% free on either side.
        const double x0 = left + slot * static_cast<double>(i) + slot * 0.15;
        const Color color = r.outcome == GameOutcome::won    ? global.buttonColor
                            : r.outcome == GameOutcome::lost ? global.mineColor
                                                             : global.textColor;
        const double alpha = r.outcome == GameOutcome::abandoned ? 0.35 : 1.0;
        draw_rounded_box(x0, bottom - height, x0 + slot * 0.7, bottom, color, alpha * fadeTimer);
    }
}

// The menu is a separate object in the runtime and would outlive the screen if not destroyed here;
// the reference may already be empty.
void oMenuStats::on_destroy()
{
    if (oMenuControl* m = menu.get()) {
        runtime().destroy(*m);
    }
}

void oMenuStats::dump(nlohmann::json& f) const
{
    f["fadeTimer"] = fadeTimer;
    f["fadeOut"] = fadeOut;
    f["shown"] = stats_key_label(shown);
    nlohmann::json rows = nlohmann::json::array();
    // The labels belong to the menu, so their pointers are read only while it exists.
    for (std::size_t i = 0; i < rowNames.size() && menu; ++i) {
        rows.push_back({rowNames[i]->text, rowValues[i]->text});
    }
    f["rows"] = rows;
    f["menu"] = menu.id;
}

// At most one screen exists at a time; a screen still fading out counts too, so a request during
// that time is dropped.
void scr_open_stats_screen()
{
    Runtime& rt = runtime();
    if (rt.find<oMenuStats>() != nullptr) {
        return;
    }
    if (!rt.layer_exists(statsLayer)) {
        rt.layer_create(statsLayer, menuStatsDepth);
    }
    rt.create_in_layer<oMenuStats>(statsLayer);
}

} // namespace vornisk
