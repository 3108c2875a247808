// The drawing interface's defaults for drawers that do not batch: held layers kept as items.
#include "platform/draw.hpp"

#include <algorithm>
#include <array>

namespace vornisk {

namespace {
// Every character once, each the text of its own letter.
constexpr std::array<char, 256> allCharacters = [] {
    std::array<char, 256> chars{};
    for (std::size_t i = 0; i < chars.size(); ++i) {
        chars[i] = static_cast<char>(i);
    }
    return chars;
}();

} // namespace

std::string_view character_text(char code)
{
    // Where char is signed, a code of -23 must become index 233 rather than a negative offset. The
    // view points into static storage, so a held letter can keep it until end().
    return {&allCharacters[static_cast<unsigned char>(code)], 1};
}

void Draw::ForwardingLayers::start(Draw* draw, int frame, Font font, Color textColor, double textAlpha)
{
    draw_ = draw;
    frame_ = frame;
    font_ = font;
    textColor_ = textColor;
    textAlpha_ = static_cast<float>(textAlpha);
    // Only the counts go back to zero; the vectors keep their storage for the next run.
    letterCount_ = 0;
    pictureCount_ = 0;
}

void Draw::ForwardingLayers::letter_other(float x, float y, float scale, float angle, char code)
{
    next_item(letters_, letterCount_) = held_letter_item(x, y, scale, angle, textAlpha_, code);
}

void Draw::ForwardingLayers::picture_other(Sprite sprite, float x, float y, float xScale, float yScale, float angle,
                                           const RunColor& color)
{
    // The frame is shared by the whole run, while opacity comes with each picture's color; letters
    // share textAlpha_ instead.
    next_item(pictures_, pictureCount_) = held_picture_item(sprite, frame_, x, y, xScale, yScale, angle, color);
}

void Draw::ForwardingLayers::end()
{
    if (letterCount_ > 0) {
        // The count bounds the span, not the vector's size: after a run of 50 letters, a run of 3
        // must draw only the first 3.
        draw_->texts(font_, textColor_, {letters_.data(), letterCount_});
    }
    if (pictureCount_ > 0) {
        draw_->pictures({pictures_.data(), pictureCount_});
    }
    // A repeated end() without a new start() then draws nothing twice.
    letterCount_ = 0;
    pictureCount_ = 0;
}

} // namespace vornisk
