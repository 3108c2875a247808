// The game's Draw interface on an SDL renderer: pictures and glyphs from texture atlases,
// batched into SDL_RenderGeometry calls; canvases as render targets; blend modes as custom
// SDL blend modes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw.hpp"
#include "platform/sdl/sdl_batch.hpp"
#include "platform/sdl/sdl_blend.hpp"
#include "platform/sdl/sdl_frame_record.hpp"
#include "platform/sdl/sdl_glyphs.hpp"
#include "platform/sdl/sdl_sprite_atlas.hpp"

namespace vornisk {

// Textures that follow the window's size are made in steps of this many pixels.
inline constexpr int textureSizeStep = 256;
// `size` rounded up to the step, but never above `limit` (the largest texture) unless `size` is.
constexpr int texture_size_step(int size, int limit)
{
    const int stepped = (size + textureSizeStep - 1) / textureSizeStep * textureSizeStep;
    return stepped > limit ? (size > limit ? size : limit) : stepped;
}

class SdlRenderer final : public Draw {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // When the pictures are made and packed: at start, or when a picture or a glyph is first
    // drawn (a first frame showing none is drawn sooner).
    enum class Pictures { atStart, whenFirstDrawn };
    // Makes the art (or takes it from the atlas cache in `cacheDir`, when one is given),
    // packs the atlases and opens the fonts in `fontDir`; false with a message. Glyphs are
    // rasterised as text is first drawn.
    bool start(const std::string& fontDir, const std::string& cacheDir, std::string& error,
               Pictures pictures = Pictures::atStart);
    // Makes the pictures now if they wait to be drawn first (between frames, when the time is
    // spent where nobody sees it).
    void make_pictures();

    // Frames begun without a screen texture (begin_frame(nullptr)) wait in their record: a
    // frame of clears alone goes to the window, and the first that draws more, or has to be
    // handed to SDL before its end, asks `makeScreen` for the screen texture and is drawn
    // there. The texture, and the copy of it to the window, come when first needed.
    void draw_to_window_until_needed(std::function<SDL_Texture*()> makeScreen);
    // The last frame went to the window: it is drawn again into `texture` (to be read back)
    // and true; false otherwise.
    bool show_last_frame_in(SDL_Texture* texture);
    bool drew_last_frame_on_window() const { return lastOnWindow_; }
    // Whether the pictures came from the cache at the last start or device reset.
    bool pictures_from_cache() const { return sprites_ && sprites_->from_cache(); }

    // The texture the screen stands for (nullptr: the window). Every frame draws there
    // first, and set_target(noCanvas) goes back to it.
    //
    // A frame's drawing on a screen texture waits until its end: when it hands SDL exactly
    // what the last frame handed it (the same clears and quads with the same textures and
    // modes) and no canvas and no glyph changed meanwhile, the texture already holds that
    // picture and the frame is not drawn again. Drawing into a canvas, reading pixels or using
    // SDL directly (flush()) hands over what waits, and the frame is then drawn as it goes.
    void begin_frame(SDL_Texture* screen);
    // Sends what is waiting and returns to the screen. False when the frame was the same as
    // the last one and nothing was drawn: the screen texture holds it already.
    bool end_frame();
    // Hands everything waiting to SDL (before SDL is used directly, and before reading pixels).
    void flush();
    // The screen texture no longer holds the last frame (a new texture, a new size, pixels
    // drawn there past the renderer): the next frame is drawn whatever it holds.
    void forget_last_frame()
    {
        lastKnown_ = false;
        frameComparable_ = false;
    }
    // Frames drawn and frames found the same as the last one since start.
    std::int64_t frames_drawn() const { return framesDrawn_; }
    std::int64_t frames_unchanged() const { return framesUnchanged_; }
    // Frames drawn only where they differed from the last one.
    std::int64_t frames_drawn_in_part() const { return framesDrawnInPart_; }

    // The renderer lost the contents of its targets: every canvas is lost.
    void targets_reset();
    // The renderer lost all its textures: canvases are lost, the atlases are uploaded again.
    void device_reset();
    // A batch as it went to SDL: a benchmark hands the same quads to SDL bare.
    struct SentBatch {
        SDL_Texture* texture = nullptr;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        std::vector<QuadVertex> vertices;
    };
    // While `into` is set, every batch is copied there as it goes to SDL; nullptr stops.
    void keep_sent_batches(std::vector<SentBatch>* into) { sentBatches_ = into; }
    SDL_Renderer* sdl_renderer() const { return renderer_; }
    // Counts a driver call made outside the renderer (the backend's frame copy).
    void count_driver_call() { ++drawCalls_; }

    bool custom_blend_modes() const { return customModes_; }
    int largest_texture() const { return maxTextureSize_; }

    // The atlas textures, and the part of them the pictures fill (the glyphs have the rest).
    struct Memory {
        std::size_t atlasTextures = 0;
        std::size_t pictures = 0;
        int pages = 0;
    };
    Memory memory() const;
    std::int64_t glyphs_rasterised() const { return glyphs_.rasterised(); }
    int glyph_evictions() const { return glyphs_.evictions(); }
    // Seconds SDL took to take batches over (SDL_RenderGeometry) since start.
    double submit_seconds() const;
    // Seconds of this thread's CPU time spent switching the render target since start. With
    // batching on, SDL hands its queued commands to the driver there: on a software GL
    // driver this is where the vertices are transformed and binned, on the calling thread.
    double target_switch_seconds() const { return targetSwitchSeconds_; }

    // Draw
    void clear(Color color, double alpha = 1) override;
    void fill_rect(double x, double y, double width, double height, Color color, double alpha) override;
    void picture(Sprite sprite, int frame, double x, double y, double xScale, double yScale, double angle,
                 Color color, double alpha) override;
    void picture_part(Sprite sprite, int frame, double left, double top, double width, double height, double x,
                      double y, double xScale, double yScale, Color color, double alpha) override;
    void pictures(std::span<const PictureItem> items) override;
    PictureRun& picture_run(Sprite sprite, int frame, std::size_t count) override;
    HeldLayers& held_layers(int frame, Font font, Color textColor, double textAlpha) override;
    void set_text_align(HAlign horizontal, VAlign vertical) override;
    void text(Font font, double x, double y, std::string_view text, double xScale, double yScale, double angle,
              Color color, double alpha) override;
    void texts(Font font, Color color, std::span<const TextItem> items) override;
    TextSize measure_text(Font font, std::string_view text) override;
    void set_blend(Blend blend) override;
    void set_alpha_test(bool on) override;
    CanvasId canvas_create(int width, int height) override;
    bool canvas_exists(CanvasId canvas) const override;
    int canvas_width(CanvasId canvas) const override;
    int canvas_height(CanvasId canvas) const override;
    bool canvas_resize(CanvasId canvas, int width, int height) override;
    void canvas_free(CanvasId canvas) override;
    void set_target(CanvasId canvas) override;
    void canvas_draw(CanvasId canvas, double x, double y, double xScale, double yScale, double alpha) override;
    std::int64_t draw_calls() const override { return drawCalls_; }

private:
    // A canvas uses the top-left width x height pixels of its texture. Textures come in size
    // steps: a canvas that follows the window takes a new one only when it leaves its step, so
    // a drag through many sizes makes few textures (drivers keep memory for each size they saw).
    struct Canvas {
        CanvasId id = noCanvas;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int textureWidth = 0;
        int textureHeight = 0;
    };
    // Corner positions (x, y) x 4 and the texture rectangle of one quad.
    struct Quad {
        float x[4];
        float y[4];
        float u0, v0, u1, v1;
    };

    // A run of pictures written straight into the batch: each takes the room left there while
    // it is unturned and at the level of detail of the last one; anything else goes through
    // picture(), after which the run takes new room.
    class BatchedRun final : public PictureRun {
    public:
        explicit BatchedRun(SdlRenderer& renderer) : renderer_(renderer) {}
        void start(Sprite sprite, int frame, std::size_t count);
        void end() override;

    private:
        void draw_other(float x, float y, float scale, float angle, const RunColor& color) override;
        // The quads written so far join the batch; the room left is given up.
        void take_in();

        SdlRenderer& renderer_;
        Sprite sprite_ = Sprite::sSquare;
        int frame_ = 0;
        const FrameQuad* frameQuad_ = nullptr;
        // Pictures still expected, for the room taken.
        std::size_t expected_ = 0;
    };

    // Held letters and pictures written straight into vertices of their own while they share
    // one texture; each layer goes to SDL after the batch that holds the bases (a short one
    // joins the batch), so one redraw is one to three calls. A letter whose glyph is not in the
    // atlas yet, a texture of another page or a blend mode of two passes sends the layer's
    // rest to texts() or pictures() at the end, in order.
    class BatchedLayers final : public HeldLayers {
    public:
        explicit BatchedLayers(SdlRenderer& renderer) : renderer_(renderer) {}
        void start(int frame, Font font, Color textColor, double textAlpha);
        void end() override;

    private:
        // The quads of one layer: its vertices, which only grow, and the texture they are
        // drawn with; `spilled` once the layer's rest goes to the items instead.
        struct Layer {
            std::vector<QuadVertex> vertices;
            int quads = 0;
            SDL_Texture* texture = nullptr;
            bool spilled = false;
        };
        void letter_other(float x, float y, float scale, float angle, char code) override;
        void picture_other(Sprite sprite, float x, float y, float xScale, float yScale, float angle,
                           const RunColor& color) override;
        void add_letter(float x, float y, float scale, float angle, char code);
        void add_picture(Sprite sprite, float x, float y, float xScale, float yScale, float angle,
                         const RunColor& color);
        // Whether a quad of `texture` may join the layer; false sends it and the rest to items.
        bool takes(Layer& layer, SDL_Texture* texture) const;
        // Room for at least one more quad at the layer's end.
        QuadVertex* room(Layer& layer, int& granted);
        void write_quad(Layer& layer, const Quad& quad, std::uint32_t color);
        void spill_letter(float x, float y, float scale, float angle, char code);
        void spill_picture(Sprite sprite, float x, float y, float xScale, float yScale, float angle,
                           const RunColor& color);
        // Hands a layer's quads on after what is waiting.
        void send(const Layer& layer);

        SdlRenderer& renderer_;
        int frame_ = 0;
        Font font_ = Font::fMenu;
        Color textColor_;
        float textAlpha_ = 1;
        // False when the blend mode, the target or the atlases keep quads from being written
        // here: everything then goes to the items.
        bool direct_ = false;
        SDL_BlendMode mode_ = SDL_BLENDMODE_BLEND;
        const FontMetrics* metrics_ = nullptr;
        Layer letters_;
        Layer pictures_;
        std::vector<TextItem> letterItems_;
        std::size_t letterItemCount_ = 0;
        std::vector<PictureItem> pictureItems_;
        std::size_t pictureItemCount_ = 0;
        // Which letters and frames the fast paths know, to forget them at the next start.
        std::array<bool, 128> lettersKnown_{};
        std::vector<unsigned char> knownLetters_;
    };

    // How the glyphs of one text are placed: face pixels to layout pixels, whether they are
    // snapped to whole pixels, and the cosine and sine of the text's turn.
    struct GlyphPlace {
        double unit = 1;
        bool snap = false;
        double c = 1;
        double s = 0;
    };
    static GlyphPlace glyph_place(Font font, const GlyphFace& face, double xScale, double yScale, double angle);
    // A glyph quad's corners around its text's origin, scaled and not turned (x four, y four),
    // and its texture rectangle.
    struct GlyphCorners {
        double lx[4];
        double ly[4];
        float u0, v0, u1, v1;
    };
    static void glyph_corners(const Glyph& glyph, const GlyphPlace& place, double pen, double baseline, double x,
                              double y, double xScale, double yScale, GlyphCorners& corners);
    static void place_corners(const GlyphCorners& corners, const GlyphPlace& place, double x, double y, Quad& quad);
    static void glyph_quad(const Glyph& glyph, const GlyphPlace& place, double pen, double baseline, double x,
                           double y, double xScale, double yScale, Quad& quad);
    double text_top(int lines, double lineSkip) const;
    double line_start(double width) const;
    // The quad of a frame with its origin at (x, y), scaled and turned, from `uv`; a turned
    // one's corners about its origin also in `turned`, when given.
    void frame_quad(const FrameQuad& frame, const LevelUv& uv, float x, float y, float xScale, float yScale,
                    double angle, Quad& quad, TurnedCorners* turned = nullptr) const;
    void emit(SDL_Texture* texture, Source source, const Quad& quad, SDL_Color color);
    // Hands the waiting quads to SDL, or to the frame's record when they are for the screen.
    void flush_batch();
    // The screen's drawing of this frame so far goes to SDL; the rest follows as it comes.
    void draw_now();
    // A canvas is drawn into, made, resized or freed, or the glyphs are moved.
    void canvases_change();
    void put(SDL_Texture* texture, SDL_BlendMode mode, const Quad& quad, SDL_Color color);
    // Hands `quads` quads to SDL, or to the frame's record when they are for the screen, as
    // one batch (in parts when longer than a batch).
    void send_quads(SDL_Texture* texture, SDL_BlendMode mode, const QuadVertex* vertices, int quads);
    void update_plans();
    // The copy of a frame drawn at `scale`: the frame itself or one of its smaller copies.
    LevelUv frame_uv(const FrameQuad& frame, double scale) const;
    // Which copy that is (0 the frame itself, k its k-th smaller copy), and the scales
    // (low, high] drawn from the same copy.
    static int frame_level(const FrameQuad& frame, double scale, float& low, float& high);
    Canvas* find(CanvasId canvas);
    const Canvas* find(CanvasId canvas) const;
    // A transparent texture of the size step that holds width x height, or nullptr.
    SDL_Texture* make_canvas_texture(int width, int height);
    void clear_texture(SDL_Texture* texture);
    void lose_canvases();
    // A frame meant for the window takes the screen texture (unless `keepWindow`); true when
    // it did.
    bool take_screen_texture(bool keepWindow = false);
    // The screen or the current canvas, as SDL is told.
    void apply_target();
    void switch_target(SDL_Texture* texture);

    SDL_Renderer* renderer_;
    int maxTextureSize_ = 8192;
    AtlasPages atlas_;
    std::unique_ptr<SpriteAtlas> sprites_;
    // Where the packed pictures are kept between runs; empty: nowhere.
    std::string cacheDir_;
    GlyphCache glyphs_;
    QuadBatch batch_;
    bool customModes_ = true;

    Blend blend_ = Blend::normal;
    bool alphaTest_ = false;
    BlendPlan straightPlan_;
    BlendPlan premultipliedPlan_;
    HAlign halign_ = HAlign::left;
    VAlign valign_ = VAlign::top;

    SDL_Texture* screen_ = nullptr;
    // Makes the screen texture for frames that began without one; this frame is such a
    // frame; the last frame drawn went to the window.
    std::function<SDL_Texture*()> makeScreen_;
    bool windowFrame_ = false;
    bool lastOnWindow_ = false;
    CanvasId target_ = noCanvas;
    // False while the target is a canvas that does not exist: drawing then goes nowhere.
    bool targetLive_ = true;
    std::vector<Canvas> canvases_;
    CanvasId nextCanvas_ = 1;

    // One-character texts placed in the current run of texts(); valid while their stamp is
    // the current one.
    struct PlacedGlyph {
        std::uint64_t stamp = 0;
        double pen = 0;
        double baseline = 0;
        Glyph glyph;
        // The corners of the last item drawn unturned and unsnapped with this glyph, at the
        // scales whose bits these are.
        bool cornersKnown = false;
        std::uint32_t cornersXScale = 0;
        std::uint32_t cornersYScale = 0;
        GlyphCorners corners{};
    };
    std::array<PlacedGlyph, 128> placed_{};
    std::uint64_t placedStamp_ = 0;

    std::int64_t drawCalls_ = 0;
    double targetSwitchSeconds_ = 0;

    // The frame between begin_frame() and end_frame(): its screen drawing is recorded in
    // frame_, and waits there while deferring_; last_ is the record of the last frame drawn.
    bool inFrame_ = false;
    bool deferring_ = false;
    // Recording stops for a frame whose screen drawing outgrows recordQuads: such frames
    // are drawn, and the next one too.
    bool recording_ = false;
    // last_ is what the screen texture holds, and that picture can be compared with.
    bool lastKnown_ = false;
    // This frame drew a canvas on the screen; a canvas changed after that leaves a picture
    // that the same drawing would not make again.
    bool canvasShown_ = false;
    bool frameComparable_ = true;
    std::int64_t glyphsAtStart_ = 0;
    std::int64_t framesDrawn_ = 0;
    std::int64_t framesUnchanged_ = 0;
    std::int64_t framesDrawnInPart_ = 0;
    FrameRecord frame_;
    FrameRecord last_;
    std::vector<SentBatch>* sentBatches_ = nullptr;
    BatchedRun run_{*this};
    BatchedLayers layers_{*this};
};

} // namespace vornisk
