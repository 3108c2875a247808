// The overlay's help pieces: the generation ring, the hint mark and the hint message.
#include "render/board_help.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/globals.hpp"
#include "core/overlay_scale.hpp"
#include "core/runtime.hpp"
#include "input/board_hint.hpp"
#include "input/camera.hpp"
#include "minefield/grid_control.hpp"
#include "platform/platform.hpp"

namespace vornisk {

namespace {
Draw& draw()
{
    return *platform().draw;
}

struct ScreenCell {
    double x, y, side;
};

// Where a cell lies on the screen: the board canvas maps world units to window pixels by the
// camera, one canvas pixel to one GUI unit.
ScreenCell screen_cell(const oCamera& camera, int cx, int cy)
{
    const double p = camera.width > 0 ? global.internalWidth / camera.width : 1;
    return {(cell_world_middle(cx) - camera.x) * p, (cell_world_middle(cy) - camera.y) * p, cellWorldSize * p};
}

// Twelve dots round the pressed cell: those up to the generator's progress solid, the rest
// faint, and a brighter one running round so that the ring is seen to be alive.
void draw_ring(const oGridControl& g, const oCamera& camera)
{
    const double shown = std::clamp((g.generationTime - ringDelaySeconds) * 5, 0.0, 1.0);
    if (shown <= 0 || g.generationFailed) {
        return;
    }
    const ScreenCell c = screen_cell(camera, g.pendingPressX, g.pendingPressY);
    const double k = scr_overlay_scale();
    const double radius = 34 * k;
    // The disc behind keeps the dots legible over any cells, in every theme.
    draw().picture(Sprite::sCircleShadow, 0, c.x, c.y, 0.42 * k, 0.42 * k, 0, colorWhite, 0.6 * shown);
    draw().picture(Sprite::sCircle, 0, c.x, c.y, 0.36 * k, 0.36 * k, 0, global.backColor, shown);
    constexpr int dots = 12;
    const double progress = g.generation.progress();
    const int head = static_cast<int>(std::floor(g.generationTime * dots)) % dots;
    for (int i = 0; i < dots; ++i) {
        const double angle = std::numbers::pi / 2 - 2 * std::numbers::pi * i / dots;
        const double x = c.x + radius * std::cos(angle);
        const double y = c.y - radius * std::sin(angle);
        const bool done = (i + 0.5) / dots <= progress;
        const int behind = (head - i + dots) % dots;
        const double alpha = (done ? 1.0 : 0.25) + (behind < 3 ? 0.25 * (3 - behind) / 3 : 0);
        const double scale = (behind == 0 ? 0.13 : 0.1) * k;
        draw().picture(Sprite::sCircleSmall, 0, x, y, scale, scale, 0, done ? global.buttonColor : global.textColor,
                       std::min(1.0, alpha) * shown);
    }
}

// The hinted cell: lit in the uncovered cells' colour, breathing, inside a frame in the text
// colour, fading out over its last half second.
void draw_mark(const oGridControl& g, const oCamera& camera)
{
    if (g.hintTimer <= 0 || g.hintX < 0) {
        return;
    }
    const ScreenCell c = screen_cell(camera, g.hintX, g.hintY);
    const double fade = std::min(1.0, g.hintTimer / 0.5);
    const double breath = 0.5 + 0.5 * std::sin((hintShownSeconds - g.hintTimer) * 2 * std::numbers::pi * 1.5);
    const double p = c.side / 160;
    draw().picture(Sprite::sSquare, 0, c.x, c.y, p * 0.8, p * 0.8, 0, global.clearedColor, (0.45 + 0.35 * breath) * fade);
    // Reaching a little into the gaps around the cell, so that it stands out from its row.
    const double side = c.side * 1.1;
    const double half = side / 2;
    const double line = std::max(2.0, c.side * 0.08);
    const Color frame = global.textColor;
    draw().fill_rect(c.x - half, c.y - half, side, line, frame, fade);
    draw().fill_rect(c.x - half, c.y + half - line, side, line, frame, fade);
    draw().fill_rect(c.x - half, c.y - half + line, line, side - 2 * line, frame, fade);
    draw().fill_rect(c.x + half - line, c.y - half + line, line, side - 2 * line, frame, fade);
}

void draw_message(const oGridControl& g)
{
    const char* text = scr_hint_message_text(g.hintMessage);
    if (g.hintMessageTimer <= 0 || *text == '\0') {
        return;
    }
    const double alpha = std::min(1.0, g.hintMessageTimer / 0.4);
    const double k = scr_overlay_scale();
    const double scale = k / 2.2;
    const TextSize size = draw().measure_text(Font::fMenu, text);
    const double w = size.width * scale + 40 * k;
    const double h = size.height * scale + 20 * k;
    const double x = global.guiWidth / 2;
    const double y = 90 * k;
    draw().fill_rect(x - w / 2, y - h / 2, w, h, global.cardColor, 0.92 * alpha);
    draw().set_text_align(HAlign::center, VAlign::middle);
    draw().text(Font::fMenu, x, y, text, scale, scale, 0, global.textColor, alpha);
}
} // namespace

const char* scr_hint_message_text(int message)
{
    switch (message) {
    case hintNoSafeCell: return "No cell is certainly safe: the next step is a guess";
    case hintFirstPress: return "Any cell: the first press is always safe";
    case hintGenerating: return "The board is still being made";
    default: return "";
    }
}

void scr_board_help_draw(const oGridControl& g)
{
    const oCamera* camera = runtime().find<oCamera>();
    if (camera == nullptr || !g.enabled) {
        return;
    }
    if (g.noGuessPending) {
        draw_ring(g, *camera);
    }
    draw_mark(g, *camera);
    draw_message(g);
}

} // namespace vornisk
