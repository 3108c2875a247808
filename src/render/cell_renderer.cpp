// The cell renderer: placement, the end waves, and the layers of covered and uncovered cells.
#include "render/cell_renderer.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "core/easing.hpp"
#include "core/globals.hpp"
#include "core/numeric.hpp"
#include "input/camera.hpp"
#include "minefield/grid_control.hpp"
#include "platform/platform.hpp"

namespace vornisk {

namespace {
constexpr std::array<Font, 4> numberFonts = {Font::fMineTextMip0, Font::fMineTextMip1, Font::fMineTextMip2,
                                             Font::fMineTextMip3};

// A picture of no size or opacity draws nothing; leaving it out keeps the batch short (a
// settled win has a zero-sized mine under every flag).
[[gnu::always_inline]] inline void add(HeldLayers& layers, Sprite sprite, double x, double y, double xScale,
                                       double yScale, double angle, const RunColor& color, double alpha = 1)
{
    if (xScale != 0 && yScale != 0 && alpha > 0) {
        layers.picture(sprite, static_cast<float>(x), static_cast<float>(y), static_cast<float>(xScale),
                       static_cast<float>(yScale), static_cast<float>(angle), color);
    }
}

// An easing of a grid value, kept for the next cell: most cells of a pass stand at the same
// point of their animation (every mine out, every flag up), so the curve is worked out once
// for each run of equal values.
template <double (*Ease)(double)>
struct LastEase {
    double in = std::numeric_limits<double>::quiet_NaN();
    double out = 0;
    double operator()(double value)
    {
        if (!(value == in)) {
            in = value;
            out = Ease(value);
        }
        return out;
    }
};
double mine_pop(double m)
{
    return ease_backOut(0, 1, m, 1, 3.5);
}
double mine_out_beside_pole(double m)
{
    return ease_backOut(0, 0.76, m, 1, 3.5);
}
double flag_rise(double flag)
{
    return ease_expoIn(0, 1, flag, 1);
}
double pole_lean(double m)
{
    return ease_quadInOut(0, 30, m, 1);
}

// A cell's base, left out as add() leaves a picture out.
[[gnu::always_inline]] inline void add_base(PictureRun& bases, double x, double y, double scale, double angle, const RunColor& color)
{
    if (scale != 0 && color.alpha > 0) {
        bases.put(static_cast<float>(x), static_cast<float>(y), static_cast<float>(scale), static_cast<float>(angle),
                  color);
    }
}

// What a cell's drawing reads of the board, all read for every cell: a full redraw walks the
// grids column by column, and a load made for every cell lets the processor fetch the next
// rows ahead, where a load made for some cells only misses the cache.
struct CellState {
    bool cleared;
    bool mine;
    int near;
    double flag;
    double remove;
    double mineEase;
    double preview;
};

// The board as one pass of cells reads it: the grids' rows and the game's state, taken once
// a pass. Read through the grid controller, every value would be fetched again for each
// cell, since the items written in between could, as far as the compiler knows, change it.
struct CellBoard {
    CellBoard(const oGridControl& g, const CellView& v)
        : cleared(g.clearedGrid.values().data()), mine(g.mineGrid.values().data()), near(g.nearGrid.values().data()),
          flag(g.flagEaseGrid.values().data()), remove(g.removeEaseGrid.values().data()),
          mineEase(g.mineEaseGrid.values().data()), preview(g.previewEaseGrid.values().data()), lost(g.lost != 0),
          finalActive(g.finalActive != 0), cover(run_color(v.solidColor, 1)),
          // Only the square fades while the board leaves for the main menu.
          square(run_color(v.clearedColor, g.hideOnReset ? 1 - g.hideOnResetTimer : 1)),
          flagColor(run_color(v.flagColor, 1)), mineColor(run_color(v.mineColor, 1))
    {
        // Every grid of the board has the board's size, so one index serves them all.
        assert(g.mineGrid.size() == g.clearedGrid.size() && g.nearGrid.size() == g.clearedGrid.size() &&
               g.flagEaseGrid.size() == g.clearedGrid.size() && g.removeEaseGrid.size() == g.clearedGrid.size() &&
               g.mineEaseGrid.size() == g.clearedGrid.size() && g.previewEaseGrid.size() == g.clearedGrid.size());
    }
    CellState state(std::size_t i) const
    {
        return CellState{cleared[i] != 0, mine[i] != 0, near[i], flag[i], remove[i], mineEase[i], preview[i]};
    }

    const std::uint8_t* cleared;
    const std::uint8_t* mine;
    const std::uint8_t* near;
    const float* flag;
    const float* remove;
    const float* mineEase;
    const float* preview;
    bool lost;
    bool finalActive;
    // The colours of the bases: a cover, and an uncovered square; of flags and mines.
    RunColor cover;
    RunColor square;
    RunColor flagColor;
    RunColor mineColor;
    mutable LastEase<mine_pop> minePop;
    mutable LastEase<mine_out_beside_pole> mineBesidePole;
    mutable LastEase<flag_rise> flagRise;
    mutable LastEase<mine_pop> flagPop;
    mutable LastEase<pole_lean> poleLean;
};

// The layers above a cell's number: the cover of an uncovered cell while it leaves, its
// mine; on a covered cell everything above the cover (flag, pole, stand, mines).
void upper_uncovered(const CellBoard& b, const CellView& v, const CellPose& pose, const CellState& c,
                     HeldLayers& layers)
{
    const double s = pose.scale;
    const double r = c.remove;
    if (r < 1) {
        const double f = ease_quadOut(0, 1, r, 1);
        add(layers, Sprite::sSquare, pose.px, pose.py + 4 * f * v.p, s * (1 - f), s * (1 - f), pose.winRot - 10 * f,
            run_color(v.solidColor, 1 - f), 1 - f);
    }
    if (c.mine) {
        const double ms = s * b.minePop(c.mineEase);
        add(layers, Sprite::sMine, pose.px, pose.py, ms, ms, pose.winRot, b.mineColor);
    }
}

void upper_covered(const CellBoard& b, const CellView& v, const CellPose& pose, const CellState& c,
                   HeldLayers& layers)
{
    const double s = pose.scale;
    const double p = v.p;
    const double flag = c.flag;
    const bool mineShown = b.lost && c.mine;
    const double m = c.mineEase;
    if (flag > 0) {
        const double ys = b.flagPop(flag);
        const double xs = (ys + b.flagRise(flag)) / 2;
        const double sx = s * xs * pose.specialScale;
        const double sy = s * ys * pose.specialScale;
        const double turn = 2 * pose.specialRot;
        if (!mineShown) {
            add(layers, Sprite::sFlag, pose.px, pose.py + 30 * p, sx, sy, turn + 10 * (1 - ys), b.flagColor);
        } else {
            // A correctly flagged mine after a loss: the pole leans over, the stand narrows
            // away and the mine comes out beside it.
            add(layers, Sprite::sFlagPole, pose.px - 2 * m * p, pose.py + (30 - 15 * m) * p, sx, sy,
                b.poleLean(m) + turn, b.flagColor);
            if (m < 1) {
                add(layers, Sprite::sFlagStand, pose.px, pose.py + 30 * p, sx * (1 - m), sy, turn, b.flagColor);
            }
            const double ms = s * b.mineBesidePole(m);
            add(layers, Sprite::sMine, pose.px + 15 * m * p, pose.py + 15 * m * p, ms, ms, pose.winRot, b.mineColor);
        }
    } else if (mineShown) {
        const double ms = s * b.minePop(m);
        add(layers, Sprite::sMine, pose.px, pose.py, ms, ms, pose.winRot, b.mineColor);
    }
}
} // namespace

CellView scr_cell_view(const oCamera& camera)
{
    CellView v;
    v.p = camera.width > 0 ? global.internalWidth / camera.width : 1;
    v.cameraX = camera.x;
    v.cameraY = camera.y;
    v.frame = std::clamp(global.mipMap, 0, 3);
    v.spriteScale = v.p * global.mipMapScale;
    v.backColor = global.backColor;
    v.clearedColor = global.clearedColor;
    v.solidColor = global.solidColor;
    v.textColor = global.textColor;
    v.flagColor = global.flagColor;
    v.mineColor = global.mineColor;
    return v;
}

double scr_loss_wave_intensity(double halfDistance, double t)
{
    return 1 - std::abs(100 - std::pow(halfDistance, 0.9999) + (value_suppress(120 * t, 0.05) - 7) * 10) / 100;
}

namespace {
double win_wave_time_term(double t)
{
    return (std::pow(t / 3 + 0.4, 1.3) - 0.305) * 10;
}

double win_wave_progress(double distance, double term)
{
    const double d = std::pow(distance / 2, 0.9);
    return std::clamp(term - d / 60, 0.0, 3.0) / 3;
}

// The same for a cell of a pass: the cells the flip has not reached or has passed skip the
// power, which is most of them on a big board.
double win_wave_progress(const CellView& v, double distance, double t)
{
    CellView::WinWaveTime& w = v.winWave;
    if (w.t != t) {
        w.t = t;
        w.term = win_wave_time_term(t);
        // term - d / 60 is 0 at d = 60 term and 3 at d = 60 (term - 3); d = half^0.9.
        w.notBegun = w.term > 0 ? std::pow(60 * w.term, 1 / 0.9) : -1;
        w.ended = w.term > 3 ? std::pow(60 * (w.term - 3), 1 / 0.9) : -1;
    }
    const double half = distance / 2;
    if (!(half < w.notBegun)) {
        return 0;
    }
    if (half < w.ended) {
        return 1;
    }
    return win_wave_progress(distance, w.term);
}
} // namespace

double scr_win_wave_progress(double distance, double t)
{
    return win_wave_progress(distance, win_wave_time_term(t));
}

namespace {
// The loss wave's share of the pose of a cell (dx, dy) world units from the press, within
// its reach.
void loss_wave_pose(const CellView& v, double dx, double dy, double squared, double t, CellPose& pose)
{
    const double dist = std::sqrt(squared);
    const double d = dist / 2;
    double intensity = scr_loss_wave_intensity(d, t);
    if (intensity >= 0 && d < 900) {
        intensity *= 1 - d / 900;
        pose.scale *= 1 + intensity / 3.5;
        // Away from the press; a cell right at the press is pushed along direction 0.
        const double cosDir = dist > 0 ? dx / dist : 1;
        const double sinDir = dist > 0 ? dy / dist : 0;
        pose.px += 18 * intensity * v.p * cosDir;
        pose.py += 18 * intensity * v.p * sinDir;
    }
}

void win_wave_pose(const CellView& v, double squared, double t, CellPose& pose)
{
    const double shiftIn = win_wave_progress(v, std::sqrt(squared), t);
    pose.scale *= ease_quadOut_peek(1, 0.9, shiftIn, 0.6, 1);
    if (shiftIn > 0.4 && shiftIn < 0.8) {
        pose.specialScale = ease_quadOut_peek(1, 0, shiftIn - 0.4, 0.2, 0.4);
    }
    pose.winRot = ease_backInOut(0, 90, shiftIn, 1, 1);
    pose.specialRot = shiftIn < 0.6 ? pose.winRot : pose.winRot - 90;
}

// The end waves' share of a cell's pose, the cell's centre at (wx, wy) in the world. Taken
// for every cell of a full redraw: the test that a cell lies beyond the loss wave's reach
// stays in line, the waves' maths not.
inline void end_wave_pose(const oGridControl& g, const CellView& v, double wx, double wy, CellPose& pose)
{
    const double dx = wx - g.finalPressX;
    const double dy = wy - g.finalPressY;
    const double squared = dx * dx + dy * dy;
    if (g.finalLost) {
        // The ring moves nothing beyond its reach: the far cells of a big board skip its
        // maths (two roots and a power for each cell of a full redraw).
        if (squared < lossWaveReach * lossWaveReach) {
            loss_wave_pose(v, dx, dy, squared, g.finalPressTime, pose);
        }
        return;
    }
    win_wave_pose(v, squared, g.finalPressTime, pose);
}

[[gnu::always_inline]] inline CellPose cell_pose(const oGridControl& g, const CellBoard& b, const CellView& v, int x, int y)
{
    CellPose pose;
    const double wx = cell_world_middle(x);
    const double wy = cell_world_middle(y);
    pose.px = (wx - v.cameraX) * v.p;
    pose.py = (wy - v.cameraY) * v.p;
    pose.scale = v.spriteScale;
    if (b.finalActive) {
        end_wave_pose(g, v, wx, wy, pose);
    }
    return pose;
}
} // namespace

CellPose scr_cell_pose(const oGridControl& g, const CellView& v, int x, int y)
{
    return cell_pose(g, CellBoard(g, v), v, x, y);
}

namespace {
[[gnu::always_inline]] inline void cell_layers(const CellBoard& b, const CellView& v, const CellPose& pose,
                                               std::size_t i, PictureRun& bases, HeldLayers& layers)
{
    const double s = pose.scale;
    const CellState c = b.state(i);
    if (c.cleared) {
        if (v.clearedColor != v.backColor) {
            add_base(bases, pose.px, pose.py, s, pose.winRot, b.square);
        }
        const int near = c.near;
        if (near >= 1 && pose.specialScale != 0) {
            layers.letter(static_cast<float>(pose.px), static_cast<float>(pose.py),
                          static_cast<float>(s * pose.specialScale), static_cast<float>(2 * pose.specialRot),
                          static_cast<char>('0' + std::min(near, 9)));
        }
        if (c.remove < 1 || c.mine) {
            upper_uncovered(b, v, pose, c, layers);
        }
    } else {
        const double q = c.preview;
        const double cover = s * (1 - 0.2 * q);
        add_base(bases, pose.px, pose.py, cover, 5 * q + pose.winRot, b.cover);
        if (c.flag > 0 || (b.lost && c.mine)) {
            upper_covered(b, v, pose, c, layers);
        }
    }
}
} // namespace

namespace {
// The pose of a cell no end wave moves: only its place depends on the cell.
[[gnu::always_inline]] inline CellPose resting_pose(const CellView& v, int x, int y)
{
    CellPose pose;
    pose.px = (cell_world_middle(x) - v.cameraX) * v.p;
    pose.py = (cell_world_middle(y) - v.cameraY) * v.p;
    pose.scale = v.spriteScale;
    return pose;
}

// Whether no cell of `count` from (x, y) on along a row lies within the loss wave's reach:
// the cell nearest the press decides, as cell_pose() would for each.
bool row_at_rest(const oGridControl& g, int x, int y, int count)
{
    if (!g.finalActive) {
        return true;
    }
    if (!g.finalLost) {
        return false;
    }
    const double first = cell_world_middle(x);
    const double last = cell_world_middle(x + count - 1);
    // Any press between the ends counts as at the nearest cell's centre or nearer.
    const double nearest = g.finalPressX < first ? first : (g.finalPressX > last ? last : g.finalPressX);
    const double dx = nearest - g.finalPressX;
    const double dy = cell_world_middle(y) - g.finalPressY;
    return !(dx * dx + dy * dy < lossWaveReach * lossWaveReach);
}

// `count` cells from (x, y) on, a step of (Dx, Dy) cells each.
template <int Dx, int Dy>
void cell_layers_line(const oGridControl& g, const CellView& view, int x, int y, int count, PictureRun& bases,
                      HeldLayers& layers)
{
    const CellBoard board(g, view);
    const std::size_t step = Dx + Dy * static_cast<std::size_t>(g.clearedGrid.width());
    std::size_t i = g.clearedGrid.index_of(x, y);
    for (int n = 0; n < count; ++n, x += Dx, y += Dy, i += step) {
        cell_layers(board, view, cell_pose(g, board, view, x, y), i, bases, layers);
    }
}

// What every cell of a row at rest shares: all but its place along the row.
struct RestingRow {
    RestingRow(const oGridControl& g, const CellView& view, int row)
        : b(g, view), v(view), y(row), s(view.spriteScale), scale(static_cast<float>(s)),
          py((cell_world_middle(row) - view.cameraY) * view.p), fy(static_cast<float>(py)),
          // add_base() leaves out a base of no size or opacity; here that holds for a whole pass.
          squares(view.clearedColor != view.backColor && s != 0 && b.square.alpha > 0),
          covers(s != 0 && b.cover.alpha > 0)
    {
    }
    double place(int x) const { return (cell_world_middle(x) - v.cameraX) * v.p; }

    const CellBoard b;
    const CellView& v;
    const int y;
    const double s;
    const float scale;
    const double py;
    const float fy;
    const bool squares;
    const bool covers;
};

// Up to 64 cells of a row from `x` on, the first at index `i` of the grids: the cells with a
// number and those with something above it, as bits (cell x + k at bit k), made without a
// branch a cell, and whether any cover there is pressed in.
struct RestingChunk {
    int x;
    std::size_t i;
    int count;
    std::uint64_t numbers = 0;
    std::uint64_t above = 0;
    bool pressed = false;
};
// The bytes of 64 marks (each 0 or 1) as bits, byte k at bit k, eight at a time.
std::uint64_t packed_bits(const std::uint8_t (&marks)[64])
{
    std::uint64_t bits = 0;
    for (int j = 0; j < 8; ++j) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, marks + 8 * j, sizeof eight);
        // The product gathers byte k's bit at bit 56 + k, with no carry.
        bits |= ((eight * 0x0102040810204080U) >> 56) << (8 * j);
    }
    return bits;
}
// A byte a cell for each mark first, then the bytes packed: with `count` known to be 64, the
// first pass is vector code.
[[gnu::always_inline]] inline RestingChunk marked_chunk(const CellBoard& b, int x, std::size_t i, int count)
{
    const std::uint8_t* const cleared = b.cleared + i;
    const std::uint8_t* const mine = b.mine + i;
    const std::uint8_t* const near = b.near + i;
    const float* const flag = b.flag + i;
    const float* const remove = b.remove + i;
    const float* const preview = b.preview + i;
    const std::uint8_t lost = b.lost ? 1 : 0;
    std::uint8_t numbers[64] = {};
    std::uint8_t above[64] = {};
    std::uint8_t pressed = 0;
    for (int k = 0; k < count; ++k) {
        const auto open = static_cast<std::uint8_t>(cleared[k] != 0);
        const auto hidden = static_cast<std::uint8_t>(mine[k] != 0);
        const auto shut = static_cast<std::uint8_t>(open ^ 1);
        numbers[k] = open & static_cast<std::uint8_t>(near[k] >= 1);
        const auto overOpen = static_cast<std::uint8_t>(static_cast<std::uint8_t>(remove[k] < 1) | hidden);
        const auto overCover = static_cast<std::uint8_t>(static_cast<std::uint8_t>(flag[k] > 0) | (lost & hidden));
        above[k] = static_cast<std::uint8_t>((open & overOpen) | (shut & overCover));
        pressed |= shut & static_cast<std::uint8_t>(preview[k] != 0);
    }
    RestingChunk c{x, i, count};
    c.numbers = packed_bits(numbers);
    c.above = packed_bits(above);
    c.pressed = pressed != 0;
    return c;
}
RestingChunk resting_chunk(const CellBoard& b, int x, std::size_t i, int count)
{
    return count == 64 ? marked_chunk(b, x, i, 64) : marked_chunk(b, x, i, count);
}

// The chunk's bases written straight into the run, a store a corner and no branch a cell;
// false, with nothing drawn, where the run has no room for them all or would draw one of
// them another way.
bool straight_bases(const RestingRow& r, const RestingChunk& c, PictureRun& bases)
{
    const CellBoard& b = r.b;
    if (c.pressed || !(r.squares || r.covers)) {
        return false;
    }
    const auto firstX = static_cast<float>(r.place(c.x));
    const auto lastX = static_cast<float>(r.place(c.x + c.count - 1));
    // The places in between are finite where both ends are.
    if (!(firstX * 0 + lastX * 0 + r.fy * 0 == 0)) {
        return false;
    }
    const std::uint8_t leastAlpha = std::min(r.squares ? b.square.vertex.a : std::uint8_t{255},
                                             r.covers ? b.cover.vertex.a : std::uint8_t{255});
    QuadVertex* out = bases.straight_room(c.count, r.scale, leastAlpha);
    if (out == nullptr) {
        return false;
    }
    // Everything the loop reads is held in locals: a vertex written could, as far as the
    // compiler knows, change the row's fields.
    const FrameShape shape = bases.shape();
    const std::uint8_t* const cleared = b.cleared + c.i;
    const std::uint32_t square = b.square.packed;
    const std::uint32_t cover = b.cover.packed;
    const float fy = r.fy;
    const float scale = r.scale;
    const double cameraX = r.v.cameraX;
    const double p = r.v.p;
    QuadVertex* const from = out;
    // A cell without a base is written too, and written over by the next.
    const std::ptrdiff_t squareStep = r.squares ? quadVertices : 0;
    const std::ptrdiff_t coverStep = r.covers ? quadVertices : 0;
    for (int k = 0; k < c.count; ++k) {
        const bool open = cleared[k] != 0;
        const auto fx = static_cast<float>((cell_world_middle(c.x + k) - cameraX) * p);
        write_frame_quad(out, shape, fx, fy, scale, scale, open ? square : cover);
        out += open ? squareStep : coverStep;
    }
    bases.took(static_cast<int>((out - from) / quadVertices));
    return true;
}

// The same one cell at a time, a pressed cover turned as it is pressed.
void bases_one_by_one(const RestingRow& r, const RestingChunk& c, PictureRun& bases)
{
    const CellBoard& b = r.b;
    for (int k = 0; k < c.count; ++k) {
        const std::size_t i = c.i + static_cast<std::size_t>(k);
        const double px = r.place(c.x + k);
        const auto fx = static_cast<float>(px);
        if (b.cleared[i] != 0) {
            if (r.squares) {
                bases.put(fx, r.fy, r.scale, 0, b.square);
            }
            continue;
        }
        const float q = b.preview[i];
        if (q == 0) {
            if (r.covers) {
                bases.put(fx, r.fy, r.scale, 0, b.cover);
            }
        } else {
            add_base(bases, px, r.py, r.s * (1 - 0.2 * q), 5.0 * q, b.cover);
        }
    }
}

// The chunk's numbers, then what lies above them, cell by marked cell.
void resting_layers(const RestingRow& r, const RestingChunk& c, HeldLayers& layers)
{
    const CellBoard& b = r.b;
    for (std::uint64_t marks = c.numbers; marks != 0; marks &= marks - 1) {
        const int k = std::countr_zero(marks);
        const std::size_t i = c.i + static_cast<std::size_t>(k);
        layers.letter(static_cast<float>(r.place(c.x + k)), r.fy, r.scale, 0,
                      static_cast<char>('0' + std::min<int>(b.near[i], 9)));
    }
    for (std::uint64_t marks = c.above; marks != 0; marks &= marks - 1) {
        const int k = std::countr_zero(marks);
        const std::size_t i = c.i + static_cast<std::size_t>(k);
        const int x = c.x + k;
        if (b.cleared[i] != 0) {
            upper_uncovered(b, r.v, resting_pose(r.v, x, r.y), b.state(i), layers);
        } else if (b.flag[i] > 0) {
            upper_covered(b, r.v, resting_pose(r.v, x, r.y), b.state(i), layers);
        } else {
            // An unflagged mine of a lost board, the most common picture above a cover.
            const double px = r.place(x);
            const double ms = r.s * b.minePop(b.mineEase[i]);
            add(layers, Sprite::sMine, px, r.py, ms, ms, 0, b.mineColor);
        }
    }
}

// The same for `count` cells of row y from x on, none of them moved by an end wave: the
// bulk of a big board's redraw. What it draws is what cell_layers() draws for such a cell,
// in the same order within each layer: the row goes in chunks of 64 cells, each its bases
// first, then its numbers, then what lies above them. The pose, the same for all but the
// place, is made only for the cells with something above their number.
void resting_row(const oGridControl& g, const CellView& v, int x, int y, int count, PictureRun& bases,
                 HeldLayers& layers)
{
    const RestingRow r(g, v, y);
    const std::size_t rowStart = g.clearedGrid.index_of(x, y);
    for (int first = x; first < x + count; first += 64) {
        const RestingChunk c = resting_chunk(r.b, first, rowStart + static_cast<std::size_t>(first - x),
                                             std::min(64, x + count - first));
        if (!straight_bases(r, c, bases)) {
            bases_one_by_one(r, c, bases);
        }
        resting_layers(r, c, layers);
    }
}
} // namespace

void scr_cell_layers_column(const oGridControl& g, const CellView& view, int x, int firstY, int endY,
                            PictureRun& bases, HeldLayers& layers)
{
    if (endY > firstY) {
        cell_layers_line<0, 1>(g, view, x, firstY, endY - firstY, bases, layers);
    }
}

void scr_cell_layers_row(const oGridControl& g, const CellView& view, int y, int firstX, int endX,
                         PictureRun& bases, HeldLayers& layers)
{
    const int count = endX - firstX;
    if (count <= 0) {
        return;
    }
    // Most rows of a big board lie beyond any wave: their cells skip the pose's tests.
    if (row_at_rest(g, firstX, y, count)) {
        resting_row(g, view, firstX, y, count, bases, layers);
    } else {
        cell_layers_line<1, 0>(g, view, firstX, y, count, bases, layers);
    }
}

HeldLayers& scr_cell_layers_start(const CellView& view)
{
    return platform().draw->held_layers(view.frame, numberFonts[static_cast<std::size_t>(view.frame)],
                                        view.textColor, 0.75);
}

void scr_draw_cell(const oGridControl& g, const CellView& view, int x, int y, int mask)
{
    const CellBoard board(g, view);
    const CellPose pose = cell_pose(g, board, view, x, y);
    Draw& draw = *platform().draw;
    if (mask == 1) {
        const auto px = static_cast<float>(pose.px);
        const auto py = static_cast<float>(pose.py);
        const auto scale = static_cast<float>(pose.scale);
        draw.picture(Sprite::sMask, view.frame, px, py, scale, scale, 0, view.backColor, 1);
    }
    PictureRun& bases = draw.picture_run(Sprite::sSquare, view.frame, 1);
    HeldLayers& layers = scr_cell_layers_start(view);
    cell_layers(board, view, pose, g.clearedGrid.index_of(x, y), bases, layers);
    bases.end();
    layers.end();
}

} // namespace vornisk
