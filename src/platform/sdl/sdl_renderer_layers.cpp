// The SDL renderer's held layers: letters and pictures written into vertices of their own and
// handed to SDL after the bases they lie over.
#include "platform/sdl/sdl_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <SDL2/SDL.h>

#include "platform/sdl/sdl_draw_args.hpp"

namespace vornisk {

namespace {
// A layer this short joins the batch rather than going to SDL on its own: a pass of a few
// cells (the incremental one) keeps drawing in one call.
constexpr int shortLayerQuads = 256;

} // namespace

// There is one layers_ object for the renderer: a second call starts it anew and drops whatever
// end() has not sent yet.
HeldLayers& SdlRenderer::held_layers(int frame, Font font, Color textColor, double textAlpha)
{
    layers_.start(frame, font, textColor, textAlpha);
    return layers_;
}

// Colour, blend mode and font metrics are read once here and hold for the whole run. When quads
// cannot be written directly, both layers start out spilled, so everything becomes items for
// texts() and pictures().
void SdlRenderer::BatchedLayers::start(int frame, Font font, Color textColor, double textAlpha)
{
    const SdlRenderer& r = renderer_;
    frame_ = frame;
    font_ = font;
    textColor_ = textColor;
    textAlpha_ = static_cast<float>(textAlpha);
    letterColor_ = packed_color(VertexColor{textColor.r, textColor.g, textColor.b, quad_alpha(textAlpha_)});
    const BlendPlan& plan = r.straightPlan_;
    // A layer is sent once, in one mode, so a plan that skips its first pass or needs two cannot
    // be served by it.
    direct_ = r.targetLive_ && r.sprites_ != nullptr && plan.drawFirst && !plan.twoPasses;
    mode_ = plan.first;
    // The lowest alpha still drawn: with 1, a quad of alpha 0 is dropped before it is written;
    // with 0, it is kept for the modes that are not listed here.
    leastAlpha_ = r.blend_ == Blend::normal || r.blend_ == Blend::erase || r.alphaTest_ ? 1 : 0;
    metrics_ = r.glyphs_.metrics(font);
    // Only letters noted in the last run are forgotten, which spares a walk over the whole table.
    for (const unsigned char code : knownLetters_) {
        letterCorners_[code].known = false;
        lettersKnown_[code] = false;
    }
    knownLetters_.clear();
    // These shapes are kept by sprite alone, and the frame may be another one this time, so none
    // may outlive a run.
    pictureFrames_.fill(PictureFrame{});
    turnedFrame_ = TurnedFrame{};
    for (Layer* layer : {&letters_, &pictures_}) {
        layer->quads = 0;
        layer->texture = nullptr;
        layer->spilled = !direct_;
    }
    // No room is granted yet: letter_other() and picture_other() grant it after they have handled
    // a first item.
    letterOut_ = nullptr;
    letterRoom_ = 0;
    lettersWritten_ = 0;
    pictureOut_ = nullptr;
    pictureRoom_ = 0;
    picturesWritten_ = 0;
    letterItemCount_ = 0;
    pictureItemCount_ = 0;
}

// The first texture offered claims the layer, so the layer is changed here although the method is
// const. Ask only when the quad is about to be written.
bool SdlRenderer::BatchedLayers::takes(Layer& layer, SDL_Texture* texture) const
{
    if (layer.spilled) {
        return false;
    }
    if (layer.texture == nullptr) {
        layer.texture = texture;
    }
    return layer.texture == texture;
}

// The vertices at least double when they run out, and `granted` counts the whole quads left to the
// end. Growing may move them, so a pointer from an earlier call must not be used after this one.
QuadVertex* SdlRenderer::BatchedLayers::room(Layer& layer, int& granted)
{
    const auto needed = static_cast<std::size_t>(layer.quads + 1) * quadVertices;
    if (layer.vertices.size() < needed) {
        layer.vertices.resize(std::max<std::size_t>({needed, 4096, 2 * layer.vertices.size()}));
    }
    granted = static_cast<int>(layer.vertices.size() / quadVertices) - layer.quads;
    return layer.vertices.data() + static_cast<std::ptrdiff_t>(layer.quads) * quadVertices;
}

// Writes at layer.quads, so quads written through the granted room must be counted in first or
// they are overwritten.
void SdlRenderer::BatchedLayers::write_quad(Layer& layer, const Quad& q, std::uint32_t color)
{
    int granted = 0;
    write_quad_corners(room(layer, granted), q.x, q.y, color, q.u0, q.v0, q.u1, q.v1);
    ++layer.quads;
}

// Once one letter is an item, the later ones must be too: end() draws the items after the layer's
// quads, and a later quad would slip under this letter. Taking the room away makes sure of it.
void SdlRenderer::BatchedLayers::spill_letter(float x, float y, float scale, float angle, char code)
{
    letters_.spilled = true;
    letterRoom_ = 0;
    next_item(letterItems_, letterItemCount_) = held_letter_item(x, y, scale, angle, textAlpha_, code);
}

void SdlRenderer::BatchedLayers::spill_picture(Sprite sprite, float x, float y, float xScale, float yScale,
                                               float angle, const RunColor& color)
{
    pictures_.spilled = true;
    pictureRoom_ = 0;
    next_item(pictureItems_, pictureItemCount_) =
        held_picture_item(sprite, frame_, x, y, xScale, yScale, angle, color);
}

void SdlRenderer::BatchedLayers::letter_other(float x, float y, float scale, float angle, char code)
{
    // Letters written into the granted room are counted in before anything is added. With 10
    // counted and 5 written, the new letter becomes the 16th quad and the next room begins at the
    // 17th.
    letters_.quads += lettersWritten_;
    lettersWritten_ = 0;
    letterRoom_ = 0;
    add_letter(x, y, scale, angle, code);
    // A spilled layer gets no new room, so its later letters come through here and become items as
    // well.
    if (!letters_.spilled) {
        letterOut_ = room(letters_, letterRoom_);
    }
}

// As texts() draws a one-character item.
void SdlRenderer::BatchedLayers::add_letter(float x, float y, float scale, float angle, char code)
{
    // Through unsigned char, codes above 127 stay positive and are caught by the size test instead
    // of indexing before the table.
    const auto index = static_cast<unsigned char>(code);
    SdlRenderer& r = renderer_;
    if (letters_.spilled || index >= letterCorners_.size() || code == '\n') {
        spill_letter(x, y, scale, angle, code);
        return;
    }
    if (metrics_ == nullptr || !all_usable(x, y, scale, scale, angle)) {
        return;
    }
    // The face is chosen by the size of the scale without its sign, so a mirrored letter shares
    // the face of the plain one.
    GlyphFace* face = r.glyphs_.face(font_, std::abs(scale));
    if (face == nullptr) {
        return;
    }
    // Rasterising could empty the atlas under the letters held so far.
    if (!r.glyphs_.ready(*face, index)) {
        spill_letter(x, y, scale, angle, code);
        return;
    }
    const Glyph& glyph = r.glyphs_.glyph(*face, index);
    if (glyph.region.page < 0 || unpacked_color(letterColor_).a < leastAlpha_) {
        return;
    }
    SDL_Texture* const texture = r.glyphs_.texture(glyph.region.page);
    if (texture == nullptr) {
        return;
    }
    if (!takes(letters_, texture)) {
        spill_letter(x, y, scale, angle, code);
        return;
    }
    // The letter is placed as a text of one line and one character, so the current alignment
    // shifts it by its own width and line height.
    const double pen = r.line_start(metrics_->line_width(character_text(code))) + metrics_->kerning(0, index);
    const double baseline = r.text_top(1, metrics_->line_skip()) + metrics_->ascent();
    const GlyphPlace place = glyph_place(font_, *face, scale, scale, angle);
    GlyphCorners corners;
    glyph_corners(glyph, place, pen, baseline, x, y, scale, scale, corners);
    Quad quad;
    place_corners(corners, place, x, y, quad);
    write_quad(letters_, quad, letterColor_);
    // Unturned and unsnapped, the same scale gives the same corners around any origin.
    if (angle == 0 && !place.snap) {
        // Two x and two y values are enough, since an unturned quad is an upright rectangle. The
        // scale is kept as bits, so only exactly the same scale matches.
        letterCorners_[index] = LetterCorners{true, float_bits(scale), corners.lx[0], corners.lx[1], corners.ly[0],
                                              corners.ly[2], corners.u0, corners.v0, corners.u1, corners.v1};
        // Each letter is listed once, however often its corners are replaced by those of another
        // scale.
        if (!lettersKnown_[index]) {
            lettersKnown_[index] = true;
            knownLetters_.push_back(index);
        }
    }
}

// Keeps the same order as letter_other(): count in what was written, add this picture, then take
// new room unless the layer spilled.
void SdlRenderer::BatchedLayers::picture_other(Sprite sprite, float x, float y, float xScale, float yScale,
                                               float angle, const RunColor& color)
{
    pictures_.quads += picturesWritten_;
    picturesWritten_ = 0;
    pictureRoom_ = 0;
    add_picture(sprite, x, y, xScale, yScale, angle, color);
    if (!pictures_.spilled) {
        pictureOut_ = room(pictures_, pictureRoom_);
    }
}

// As pictures() draws an item.
void SdlRenderer::BatchedLayers::add_picture(Sprite sprite, float x, float y, float xScale, float yScale,
                                             float angle, const RunColor& color)
{
    SdlRenderer& r = renderer_;
    if (pictures_.spilled) {
        spill_picture(sprite, x, y, xScale, yScale, angle, color);
        return;
    }
    if (!all_usable(x, y, xScale, yScale, angle) || xScale == 0 || yScale == 0 || color.vertex.a < leastAlpha_) {
        return;
    }
    const FrameQuad* frameQuad = r.sprites_->quad(sprite, frame_);
    if (frameQuad == nullptr) {
        return;
    }
    // The larger side picks the copy: scales of -0.5 and 0.25 use the copy for 0.5, so the longer
    // side is not stretched from one that is too small.
    const float scale = std::max(std::abs(xScale), std::abs(yScale));
    float low = 0;
    float high = 0;
    frame_level(*frameQuad, scale, low, high);
    const LevelUv uv = r.frame_uv(*frameQuad, scale);
    SDL_Texture* const texture = r.sprites_->texture(uv.page);
    if (texture == nullptr) {
        return;
    }
    if (!takes(pictures_, texture)) {
        spill_picture(sprite, x, y, xScale, yScale, angle, color);
        return;
    }
    Quad quad;
    TurnedCorners corners;
    r.frame_quad(*frameQuad, uv, x, y, xScale, yScale, angle, quad, &corners);
    write_quad(pictures_, quad, color.packed);
    const auto index = static_cast<std::size_t>(sprite);
    // Only the last turned picture is remembered, by the exact bits of its scales and angle.
    if (angle != 0) {
        turnedFrame_ = TurnedFrame{index, float_bits(xScale), float_bits(yScale), float_bits(angle), corners,
                                   uv.u0, uv.v0, uv.u1, uv.v1};
    }
    // A sprite beyond the table is still drawn; its shape is just not remembered.
    if (index < pictureFrames_.size()) {
        pictureFrames_[index] = PictureFrame{low, high,
                                             FrameShape{frameQuad->originX, frameQuad->originY, frameQuad->width,
                                                        frameQuad->height, uv.u0, uv.v0, uv.u1, uv.v1}};
    }
}

void SdlRenderer::BatchedLayers::send(const Layer& layer)
{
    SdlRenderer& r = renderer_;
    if (layer.quads == 0) {
        return;
    }
    // A layer of 256 quads still joins the batch, one of 257 goes out on its own. The flush before
    // it keeps the layer above the bases that are waiting.
    if (layer.quads > shortLayerQuads) {
        r.flush_batch();
        r.send_quads(layer.texture, mode_, layer.vertices.data(), layer.quads);
        return;
    }
    // A short layer is copied into the batch, after what waits there.
    const QuadVertex* from = layer.vertices.data();
    int left = layer.quads;
    // The batch may grant less than was asked: if it takes 60 of 100 quads, the next turn starts
    // at the 61st and asks for the other 40.
    while (left > 0) {
        if (!r.batch_.holds(layer.texture, mode_)) {
            r.flush_batch();
            r.batch_.start(layer.texture, mode_);
        } else if (r.batch_.full()) {
            r.flush_batch();
        }
        int granted = 0;
        QuadVertex* to = r.batch_.room(left, granted);
        std::copy(from, from + static_cast<std::ptrdiff_t>(granted) * quadVertices, to);
        r.batch_.add(granted);
        from += static_cast<std::ptrdiff_t>(granted) * quadVertices;
        left -= granted;
    }
}

// Letters go out before pictures, and each layer's quads before its items, so pictures lie over
// letters and each layer keeps the order it was drawn in.
void SdlRenderer::BatchedLayers::end()
{
    // Quads written since the last room was granted are not in the layer's count yet; without this
    // they would not be sent.
    letters_.quads += lettersWritten_;
    pictures_.quads += picturesWritten_;
    lettersWritten_ = 0;
    picturesWritten_ = 0;
    letterRoom_ = 0;
    pictureRoom_ = 0;
    SdlRenderer& r = renderer_;
    send(letters_);
    if (letterItemCount_ > 0) {
        r.texts(font_, textColor_, {letterItems_.data(), letterItemCount_});
    }
    send(pictures_);
    if (pictureItemCount_ > 0) {
        r.pictures({pictureItems_.data(), pictureItemCount_});
    }
    // With the counts back at zero, a second end() sends nothing twice.
    letters_.quads = 0;
    pictures_.quads = 0;
    letterItemCount_ = 0;
    pictureItemCount_ = 0;
}

} // namespace vornisk
