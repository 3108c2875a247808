// The art sheet: every picture frame by frame and every font, tinted in each theme's colours
// on its background, written as one PNG.
#include "app/art_sheet.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "core/globals.hpp"
#include "art/art.hpp"
#include "look/themes.hpp"

namespace vornisk {

namespace {

// Lays out one panel for each theme, two to a row, on an off-screen canvas and saves the result as
// one PNG. The panel routine runs twice for a theme: first only measuring, to learn the row
// heights and so the canvas size, then painting at the place those heights give. Both passes must
// move x and y by the same amounts, so the layout steps stay outside the paint checks. The
// finished canvas is drawn, shrunk if asked, into the backend's own frame, from which the
// screenshot is saved.
constexpr double panelWidth = 1024;
constexpr double margin = 24;
constexpr double gap = 14;
// Frame 0 of a picture is shown at its own size, or shrunk to fit this box.
constexpr double pictureBox = 112;
// Applies to measuring as well as drawing the names, or they would overrun the room kept for them.
constexpr double labelScale = 0.36;
constexpr const char* sampleLine = "Vornisk 1:05.37 AGAIN Settings";

// The colour role a picture is drawn with in the game, as far as it has one.
Color picture_color(Sprite sprite, const Theme& theme)
{
    switch (sprite) {
    case Sprite::sSquare:
    case Sprite::sSquareSlightRot: return theme.solidColor;
    case Sprite::sMine: return theme.mineColor;
    case Sprite::sFlag:
    case Sprite::sFlagPole:
    case Sprite::sFlagStand:
    case Sprite::sBigFlag: return theme.flagColor;
    case Sprite::sCircle:
    case Sprite::sButtonCorner:
    case Sprite::sButtonMiddle: return theme.buttonColor;
    case Sprite::sCard: return theme.cardColor;
    case Sprite::sCircleSmall: return theme.backColor;
    default: return theme.textColor;
    }
}

// What a picture lies on in the game, when that is not the background: flags on covers,
// mines on uncovered cells, the toggle's knob on its track.
std::optional<Color> picture_backdrop(Sprite sprite, const Theme& theme)
{
    switch (sprite) {
    case Sprite::sFlag:
    case Sprite::sFlagPole:
    case Sprite::sFlagStand:
    case Sprite::sBigFlag: return theme.solidColor;
    case Sprite::sMine: return theme.clearedColor;
    case Sprite::sCircleSmall: return theme.buttonColor;
    // No value means that no rectangle is painted and the panel's background shows through.
    default: return std::nullopt;
    }
}

// Lays out (and, when `draw` is set, draws) one theme's panel with its top-left corner at
// (x0, y0); returns its height.
double panel(Draw& draw, const Theme& theme, double x0, double y0, bool paint)
{
    double x = x0 + margin;
    double y = y0 + margin;
    // Each text hangs from its top-left corner, so y can move down by measured heights.
    draw.set_text_align(HAlign::left, VAlign::top);
    if (paint) {
        draw.text(Font::fMenu, x, y, theme.name, 0.7, 0.7, 0, theme.textColor, 1);
    }
    y += draw.measure_text(Font::fMenu, theme.name).height * 0.7 + gap;

    const double labelHeight = draw.measure_text(Font::fLightMenu, "A").height * labelScale;
    double rowHeight = 0;
    const double right = x0 + panelWidth - margin;
    for (int s = 0; s < spriteCount; ++s) {
        const auto sprite = static_cast<Sprite>(s);
        const SpriteInfo& info = sprite_info(sprite);
        // The longer side decides: 224 x 100 gives 112 / 224 = 0.5, while 50 x 40 stays at 1.
        const double scale = std::min(1.0, pictureBox / std::max(info.width, info.height));
        for (int f = 0; f < info.frames; ++f) {
            const double w = sprite_frame_width(sprite, f) * scale;
            const double h = sprite_frame_height(sprite, f) * scale;
            // Frame 0 alone carries the name, and a name wider than its picture widens the cell;
            // later frames take just their own width.
            const double labelWidth =
                f == 0 ? draw.measure_text(Font::fLightMenu, info.name).width * labelScale : 0;
            const double cell = std::max(w, labelWidth);
            // The second condition keeps a cell too wide for the panel from leaving an empty row:
            // at the left edge it is placed in any case.
            if (x + cell > right && x > x0 + margin) {
                x = x0 + margin;
                y += rowHeight + gap;
                rowHeight = 0;
            }
            if (paint) {
                if (const auto backdrop = picture_backdrop(sprite, theme)) {
                    draw.fill_rect(x, y, w, h, *backdrop, 1);
                }
                // The position is moved by the scaled origin, so that the frame's corner lands on
                // (x, y), where the backdrop starts.
                draw.picture(sprite, f, x + sprite_frame_origin_x(sprite, f) * scale,
                             y + sprite_frame_origin_y(sprite, f) * scale, scale, scale, 0,
                             picture_color(sprite, theme), 1);
                if (f == 0) {
                    draw.text(Font::fLightMenu, x, y + h + 2, info.name, labelScale, labelScale, 0, theme.textColor,
                              0.7);
                }
            }
            // The name starts 2 below the picture, so 4 leaves another 2 under it.
            rowHeight = std::max(rowHeight, h + (f == 0 ? labelHeight + 4 : 0));
            // Frames of one picture stand 7 apart, and 28 separates it from the next picture.
            x += cell + (f + 1 == info.frames ? gap * 2 : gap / 2);
        }
    }
    x = x0 + margin;
    // Wrapping adds a row's height only when the next row starts, so the last row is added here.
    y += rowHeight + gap * 2;

    // The fonts: digits and a sample line, at their own size or shrunk to fit a line.
    const double textLeft = x + 150;
    for (int f = 0; f < fontCount; ++f) {
        const auto font = static_cast<Font>(f);
        const FontInfo& info = font_info(font);
        // Relies on the order of the Font enum: the fonts up to fMineTextMip3 get only the digits
        // 1 to 8.
        const bool cellNumbers = f <= static_cast<int>(Font::fMineTextMip3);
        const std::string text = cellNumbers ? std::string("12345678") : std::string("0123456789  ") + sampleLine;
        const TextSize size = draw.measure_text(font, text);
        const double scale = std::min({1.0, (cellNumbers ? 72.0 : 40.0) / info.size, (right - textLeft) / size.width});
        if (paint) {
            draw.text(Font::fLightMenu, x, y, info.name, labelScale, labelScale, 0, theme.textColor, 0.7);
            draw.text(font, textLeft, y, text, scale, scale, 0, theme.textColor, 1);
        }
        y += std::max(size.height * scale, labelHeight) + gap;
    }
    // Relative to y0, so that measuring at 0 gives the height the painted panel takes elsewhere.
    return y + margin - y0;
}

} // namespace

int write_art_sheet(SdlBackend& backend, const std::string& path, int maxWidth, int maxHeight)
{
    scr_themes_create();
    Draw& draw = backend;
    std::vector<const Theme*> themes;
    for (const std::string& name : global.themeNames) {
        // These pointers reach into the global themes, which must not be rebuilt before the sheet
        // is done.
        themes.push_back(&global.themes.at(name));
    }
    // Two panels a row.
    std::vector<double> rowHeights((themes.size() + 1) / 2, 0.0);
    // A row is as high as the taller of its two panels; five themes fill rows 0, 0, 1, 1 and 2.
    for (std::size_t i = 0; i < themes.size(); ++i) {
        rowHeights[i / 2] = std::max(rowHeights[i / 2], panel(draw, *themes[i], 0, 0, false));
    }
    double sheetHeight = 0;
    for (double h : rowHeights) {
        sheetHeight += h;
    }
    const int width = static_cast<int>(panelWidth * 2);
    const int height = static_cast<int>(std::ceil(sheetHeight));
    double shrink = 1;
    if (maxWidth > 0 && maxHeight > 0) {
        // Never enlarges. A 2048 x 3072 sheet with a maximum of 1024 x 768 takes the smaller of
        // 0.5 and 0.25, giving 512 x 768.
        shrink = std::min({1.0, maxWidth / static_cast<double>(width), maxHeight / static_cast<double>(height)});
    }
    const int outWidth = std::max(1, static_cast<int>(std::lround(width * shrink)));
    const int outHeight = std::max(1, static_cast<int>(std::lround(height * shrink)));

    const CanvasId sheet = draw.canvas_create(width, height);
    if (sheet == noCanvas) {
        std::fprintf(stderr, "vornisk: the art sheet (%d x %d) is too large for the renderer\n", width, height);
        return 1;
    }
    backend.script_resize(outWidth, outHeight);
    backend.begin_frame();
    draw.set_target(sheet);
    double y = 0;
    for (std::size_t i = 0; i < themes.size(); ++i) {
        const double x = (i % 2) * panelWidth;
        if (i % 2 == 0 && i > 0) {
            // On reaching a new row, y moves by the height of the row just finished: panel 2 adds
            // row 0.
            y += rowHeights[i / 2 - 1];
        }
        draw.fill_rect(x, y, panelWidth, rowHeights[i / 2], themes[i]->backColor, 1);
        panel(draw, *themes[i], x, y, true);
    }
    draw.set_target(noCanvas);
    draw.clear(color_hex(0x000000));
    draw.set_blend(Blend::copy);
    draw.canvas_draw(sheet, 0, 0, shrink, shrink, 1);
    // The blend mode stays set on the backend, so it is put back for whatever draws next.
    draw.set_blend(Blend::normal);
    std::string error;
    // The outcome is kept until later, so that the frame is ended and the canvas freed after a
    // failure too.
    const bool saved = backend.save_screenshot(path, error);
    backend.end_frame();
    draw.canvas_free(sheet);
    if (!saved) {
        std::fprintf(stderr, "vornisk: cannot write the art sheet %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

} // namespace vornisk
