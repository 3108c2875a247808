// oKeyOverlay: the list of the keys, shown over everything on the show-keys action (F1 or ?):
// every keyboard action with its keys as the player has bound them, then the menus' keys.
// Any key or press closes it, and is used up by it.
#pragma once

#include <string>
#include <vector>

#include "core/key_bindings.hpp"
#include "core/runtime.hpp"

namespace vornisk {

// Drawn in front of every screen.
inline constexpr double keyOverlayDepth = 10;

// One line of the list: a section's heading (keys empty) or an action and its keys.
struct KeyOverlayRow {
    std::string label;
    std::string keys;
    bool heading = false;
};

// The lines for the bindings: the board's actions, those that act everywhere, the menus'.
std::vector<KeyOverlayRow> scr_key_overlay_rows(const KeyBindings& bindings);

// Where the list lies in GUI units: the panel, the title, and each line's place.
struct KeyOverlayLayout {
    double panelX0 = 0, panelY0 = 0, panelX1 = 0, panelY1 = 0;
    double titleX = 0, titleY = 0, titleScale = 0;
    int columns = 1;
    double columnWidth = 0;
    double rowHeight = 0;
    // The rows' text scale; a line's label starts at its x, its keys end at x + columnWidth.
    double textScale = 0;
    struct Line {
        double x = 0;
        double y = 0;
    };
    std::vector<Line> lines;
    double footerY = 0;
};
// Lays the rows out in one to three columns, whichever lets the text be largest, inside a
// panel that leaves a margin of the window; the text is never wider than its column.
// `labelWidth` and `keysWidth` are the widest label and key list at scale 1, `lineHeight`
// the font's line height at scale 1.
KeyOverlayLayout scr_key_overlay_layout(double guiWidth, double guiHeight, std::size_t rows, double labelWidth,
                                        double keysWidth, double lineHeight, double titleWidth, double footerWidth);

class oKeyOverlay : public Object {
public:
    const char* kind() const override { return "oKeyOverlay"; }
    // After the pointer tracker's sampling, before anything else reads the frame's input.
    void begin_step() override;
    void draw_gui() override;
    void dump(nlohmann::json& fields) const override;

    int open = 0;
    double alpha = 0;
    std::vector<KeyOverlayRow> rows;

private:
    // True when a press or a key of this frame closes the list; it is used up.
    bool take_closing_input();
    // Leaves every held pointer to the list, so nothing under it reacts, and the mouse
    // itself, so a right click flags nothing under it.
    void claim_pointers();
    // Gives the mouse back, unless a press has made it someone's since.
    void free_mouse();
    bool mouseClaimed_ = false;
};

} // namespace vornisk
