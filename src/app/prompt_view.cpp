// The modal prompt's picture, in the theme's colours.
#include "app/prompt_view.hpp"

#include <algorithm>
#include <string_view>

#include "core/globals.hpp"
#include "platform/platform.hpp"

namespace vornisk {

namespace {
bool is_continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// The end of the line that fits in `room` pixels at `scale`: a long paste shows its tail,
// where the caret is. Only the last few hundred bytes are ever measured.
std::string_view visible_tail(Draw& draw, std::string_view line, double room, double scale)
{
    std::size_t start = line.size() > 400 ? line.size() - 400 : 0;
    while (start < line.size() && is_continuation(line[start])) {
        ++start;
    }
    std::string_view tail = line.substr(start);
    while (!tail.empty() && draw.measure_text(Font::fMenu, tail).width * scale > room) {
        std::size_t cut = 1;
        while (cut < tail.size() && is_continuation(tail[cut])) {
            ++cut;
        }
        tail.remove_prefix(cut);
    }
    return tail;
}
} // namespace

void draw_prompt(const PromptLine& prompt, double width, double height)
{
    Draw& draw = *platform().draw;
    const double dpi = std::max(global.dpiScale, 0.5);
    draw.set_target(noCanvas);
    draw.set_blend(Blend::normal);
    draw.fill_rect(0, 0, width, height, color_hex(0x000000), 0.4);

    const double boxW = std::min(width - 20 * dpi, 420 * dpi);
    // A notice (a refused paste) takes a line of its own under the field.
    const bool notice = !prompt.notice().empty();
    const double boxH = (notice ? 140 : 110) * dpi;
    const double boxX = (width - boxW) / 2;
    const double boxY = std::max((height - boxH) / 2, 0.0);
    draw.fill_rect(boxX, boxY, boxW, boxH, global.cardColor, 1);

    const double pad = 16 * dpi;
    const double titleScale = 0.5 * dpi;
    draw.set_text_align(HAlign::left, VAlign::middle);
    draw.text(Font::fLightMenu, boxX + pad, boxY + 28 * dpi, prompt.title(), titleScale, titleScale, 0,
              global.textColor, 1);

    // The field: a strip of the background with the line and its caret.
    const double fieldY = boxY + 52 * dpi;
    const double fieldH = 40 * dpi;
    const double fieldX = boxX + pad;
    const double fieldW = boxW - 2 * pad;
    draw.fill_rect(fieldX, fieldY, fieldW, fieldH, global.backColor, 1);
    const double lineScale = 0.4 * dpi;
    const double inset = 8 * dpi;
    const std::string_view tail = visible_tail(draw, prompt.line(), fieldW - 2 * inset - 4 * dpi, lineScale);
    draw.text(Font::fMenu, fieldX + inset, fieldY + fieldH / 2, tail, lineScale, lineScale, 0, global.textColor, 1);
    const double caretX = fieldX + inset + draw.measure_text(Font::fMenu, tail).width * lineScale + dpi;
    draw.fill_rect(caretX, fieldY + 8 * dpi, std::max(2 * dpi / 1.5, 1.0), fieldH - 16 * dpi, global.textColor, 1);
    if (notice) {
        const double noticeScale = 0.32 * dpi;
        draw.text(Font::fMenu, fieldX, fieldY + fieldH + 18 * dpi, prompt.notice(), noticeScale, noticeScale, 0,
                  global.textColor, 1);
    }
}

} // namespace vornisk
