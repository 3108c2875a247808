// oKeyOverlay: the list of the keys: its lines, their layout, opening, closing and drawing.
#include "screens/key_overlay.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/globals.hpp"
#include "input/pointer_tracker.hpp"
#include "menu/menu_draw.hpp"
#include "platform/platform.hpp"

namespace vornisk {

namespace {

const char* const title = "Keys";
const char* const footer = "Any key or click closes this list";

// The fade, per second.
constexpr double fadeSpeed = 6;

std::string keys_text(const std::vector<KeyChord>& keys)
{
    if (keys.empty()) {
        return "none";
    }
    std::string out;
    for (const KeyChord& chord : keys) {
        out += out.empty() ? "" : ", ";
        out += key_chord_label(chord);
    }
    return out;
}

} // namespace

std::vector<KeyOverlayRow> scr_key_overlay_rows(const KeyBindings& bindings)
{
    std::vector<KeyOverlayRow> rows;
    const auto heading = [&rows](const char* text) {
        // A blank line sets each section off from the one before.
        if (!rows.empty()) {
            rows.push_back({"", "", true});
        }
        rows.push_back({text, "", true});
    };
    const auto section = [&](const char* text, KeyContext context) {
        heading(text);
        for (int a = 0; a < keyActionCount; ++a) {
            const KeyActionInfo& info = key_action_info(static_cast<KeyAction>(a));
            if (info.context == context) {
                rows.push_back({info.label, keys_text(bindings.of(info.action)), false});
            }
        }
    };
    section("On the board", KeyContext::board);
    section("Everywhere", KeyContext::everywhere);
    // The menus' own keys, which no binding changes (the board's cursor and uncover keys
    // serve there too).
    heading("In the menus");
    rows.push_back({"Move between items", "Arrows, Tab, Shift+Tab", false});
    rows.push_back({"Press or switch", "Enter, Space", false});
    rows.push_back({"Change a slider", "Left, Right", false});
    return rows;
}

KeyOverlayLayout scr_key_overlay_layout(double gw, double gh, std::size_t rows, double labelWidth, double keysWidth,
                                        double lineHeight, double titleWidth, double footerWidth)
{
    KeyOverlayLayout l;
    const double margin = 0.04 * std::min(gw, gh);
    l.panelX0 = margin;
    l.panelY0 = margin;
    l.panelX1 = gw - margin;
    l.panelY1 = gh - margin;
    const double pw = l.panelX1 - l.panelX0;
    const double ph = l.panelY1 - l.panelY0;
    if (pw <= 0 || ph <= 0 || lineHeight <= 0) {
        return l;
    }
    const double pad = 0.04 * std::min(pw, ph);
    // The title and the footer take their share of the height, as the menus' titles do.
    const double titleHeight = ph * 0.1;
    const double footerHeight = ph * 0.05;
    const double bodyTop = l.panelY0 + pad + titleHeight;
    const double bodyHeight = ph - 2 * pad - titleHeight - footerHeight;
    const double bodyWidth = pw - 2 * pad;
    // Lines no taller than the menus' small labels on this window.
    const double rowCap = 0.045 * gh;
    const double gap = 0.06;

    double best = -1;
    for (int columns = 1; columns <= 3; ++columns) {
        const auto perColumn = static_cast<double>((rows + static_cast<std::size_t>(columns) - 1)
                                                   / static_cast<std::size_t>(columns));
        const double rowHeight = std::min(rowCap, bodyHeight / std::max(perColumn, 1.0));
        const double columnWidth = (bodyWidth - (columns - 1) * bodyWidth * gap) / columns;
        const double byHeight = 0.7 * rowHeight / lineHeight;
        const double byWidth = columnWidth / (labelWidth + keysWidth + lineHeight);
        const double scale = std::min(byHeight, byWidth);
        if (scale > best) {
            best = scale;
            l.columns = columns;
            l.rowHeight = rowHeight;
            l.columnWidth = columnWidth;
            l.textScale = scale;
        }
    }
    const auto perColumn = (rows + static_cast<std::size_t>(l.columns) - 1) / static_cast<std::size_t>(l.columns);
    const double columnStep = l.columnWidth + bodyWidth * gap;
    for (std::size_t i = 0; i < rows; ++i) {
        const auto column = static_cast<double>(i / std::max<std::size_t>(perColumn, 1));
        const auto row = static_cast<double>(i % std::max<std::size_t>(perColumn, 1));
        l.lines.push_back({l.panelX0 + pad + column * columnStep, bodyTop + (row + 0.5) * l.rowHeight});
    }
    l.titleX = (l.panelX0 + l.panelX1) / 2;
    l.titleY = l.panelY0 + pad + titleHeight / 2;
    l.titleScale = std::min(0.8 * titleHeight / lineHeight, 0.9 * pw / std::max(titleWidth, 1.0));
    l.footerY = l.panelY1 - pad - footerHeight / 2;
    // The footer in the rows' size where it fits.
    l.textScale = std::max(l.textScale, 0.0);
    if (footerWidth * l.textScale > bodyWidth) {
        l.textScale = bodyWidth / footerWidth;
    }
    return l;
}

// ---- opening and closing ------------------------------------------------------------------

bool oKeyOverlay::take_closing_input()
{
    Input& input = *platform().input;
    bool closing = false;
    for (const KeyEvent& event : input.key_events()) {
        // A modifier on its own is half of a chord, not yet a key.
        const bool modifier = event.key == keyShift || event.key == keyCtrl || event.key == keyAlt;
        if (event.edge == KeyEdge::down && !event.consumed && !modifier) {
            closing = true;
        }
    }
    if (closing) {
        // Every key of the frame: the one that closes the list does nothing else.
        for (const KeyEvent& event : input.key_events()) {
            input.consume_key(event.key);
        }
    }
    if (const oInput* tracker = runtime().find<oInput>()) {
        for (int slot = 0; slot < pointerSlots; ++slot) {
            const auto i = static_cast<std::size_t>(slot);
            closing = closing || (tracker->touchPressed[i] != 0 && tracker->touchCompleted[i] == 0);
        }
    }
    // A right click too; the mouse's claim keeps it from flagging a cell under the list.
    return closing || input.right_pressed();
}

void oKeyOverlay::claim_pointers()
{
    oInput* tracker = runtime().find<oInput>();
    if (tracker == nullptr) {
        return;
    }
    for (int slot = 0; slot < pointerSlots; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        if (tracker->touchPressed[i] != 0) {
            // Used, and held by a gesture no consumer follows: no button, toggle, slider,
            // drag or cell takes it, also after the list has gone.
            tracker->touchCompleted[i] = 1;
            tracker->touchAction[i] = actionMenuScroll;
        }
    }
    // The mouse's right button is the board's only while the mouse is unclaimed.
    if (tracker->touchPressed[0] == 0) {
        tracker->touchAction[0] = actionMenuScroll;
        mouseClaimed_ = true;
    }
}

void oKeyOverlay::free_mouse()
{
    oInput* tracker = runtime().find<oInput>();
    if (tracker != nullptr && tracker->touchPressed[0] == 0 && tracker->touchAction[0] == actionMenuScroll) {
        tracker->touchAction[0] = actionNone;
    }
    mouseClaimed_ = false;
}

void oKeyOverlay::begin_step()
{
    const double dt = global.deltaTimeGameS;
    if (open != 0) {
        if (take_closing_input()) {
            open = 0;
        }
        claim_pointers();
    } else {
        // A frame after the list has gone, so the right click that closed it flags nothing.
        if (mouseClaimed_) {
            free_mouse();
        }
        Input& input = *platform().input;
        for (const KeyEvent& event : input.key_events()) {
            if (event.edge == KeyEdge::down && !event.consumed
                && global.keyBindings.binds(KeyAction::showKeys, event.chord())) {
                input.consume_key(event.key);
                // Read at opening: the bindings do not change while the list shows.
                rows = scr_key_overlay_rows(global.keyBindings);
                open = 1;
                claim_pointers();
                break;
            }
        }
    }
    alpha = std::clamp(alpha + (open != 0 ? fadeSpeed : -fadeSpeed) * dt, 0.0, 1.0);
}

// ---- drawing ------------------------------------------------------------------------------

void oKeyOverlay::draw_gui()
{
    if (!(alpha > 0)) {
        return;
    }
    Draw& d = *platform().draw;
    const double gw = global.guiWidth;
    const double gh = global.guiHeight;
    double labelWidth = 0;
    double keysWidth = 0;
    for (const KeyOverlayRow& row : rows) {
        labelWidth = std::max(labelWidth, d.measure_text(fMenu, row.label).width);
        keysWidth = std::max(keysWidth, d.measure_text(fMenu, row.keys).width);
    }
    const double lineHeight = d.measure_text(fMenu, "Ag").height;
    const KeyOverlayLayout l = scr_key_overlay_layout(gw, gh, rows.size(), labelWidth, keysWidth, lineHeight,
                                                      d.measure_text(fMenuTitle, title).width,
                                                      d.measure_text(fMenu, footer).width);

    // The screens behind stay in sight, faded back; the panel in the game-end card's colour.
    d.fill_rect(0, 0, gw, gh, global.backColor, 0.75 * alpha);
    draw_rounded_box_radius(l.panelX0, l.panelY0, l.panelX1, l.panelY1, 0.03 * std::min(gw, gh), global.cardColor,
                            alpha);

    const double k = l.textScale;
    d.set_text_align(HAlign::center, VAlign::middle);
    d.text(fMenuTitle, l.titleX, l.titleY, title, l.titleScale, l.titleScale, 0, global.textColor, alpha);
    d.text(fMenu, l.titleX, l.footerY, footer, k, k, 0, global.textColor, 0.6 * alpha);
    for (std::size_t i = 0; i < rows.size() && i < l.lines.size(); ++i) {
        const KeyOverlayRow& row = rows[i];
        const KeyOverlayLayout::Line& at = l.lines[i];
        d.set_text_align(HAlign::left, VAlign::middle);
        if (row.heading) {
            d.text(fMenu, at.x, at.y, row.label, k, k, 0, global.textColor, alpha);
            continue;
        }
        d.text(fMenu, at.x, at.y, row.label, k, k, 0, global.textColor, 0.6 * alpha);
        d.set_text_align(HAlign::right, VAlign::middle);
        d.text(fMenu, at.x + l.columnWidth, at.y, row.keys, k, k, 0, global.textColor, alpha);
    }
}

void oKeyOverlay::dump(nlohmann::json& f) const
{
    f["open"] = open;
    f["alpha"] = alpha;
    nlohmann::json lines = nlohmann::json::array();
    for (const KeyOverlayRow& row : rows) {
        lines.push_back(row.heading ? nlohmann::json(row.label) : nlohmann::json::array({row.label, row.keys}));
    }
    f["rows"] = std::move(lines);
}

} // namespace vornisk
