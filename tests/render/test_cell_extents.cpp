// What a cell draws stays inside its own square, at every pose the incremental pass can meet
// and at every level of detail: the pass erases only the cell's own square, so a picture
// reaching beyond it would leave its overshoot in the neighbour (or be cut off by the
// neighbour's next erase).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>

#include "art/art.hpp"
#include "render/render_fixture.hpp"

namespace vornisk::test {
namespace {

using Kind = DrawCall::Kind;

struct Box {
    double left = 1e300;
    double top = 1e300;
    double right = -1e300;
    double bottom = -1e300;
    void add(double x, double y)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

// The four corners of a rectangle given around its origin (at scale 1), scaled, turned
// counterclockwise on screen (y down) and placed at (x, y), as the renderer draws its quad.
Box placed(double left, double top, double width, double height, const DrawCall& c)
{
    const double radians = c.angle * std::numbers::pi / 180;
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    Box box;
    for (const double lx : {left, left + width}) {
        for (const double ly : {top, top + height}) {
            const double sx = lx * c.xScale;
            const double sy = ly * c.yScale;
            box.add(c.x + sx * cs + sy * sn, c.y - sx * sn + sy * cs);
        }
    }
    return box;
}

// The extent of a picture call: its frame's box around the origin.
Box picture_box(const DrawCall& c)
{
    return placed(-sprite_frame_origin_x(c.sprite, c.frame), -sprite_frame_origin_y(c.sprite, c.frame),
                  sprite_frame_width(c.sprite, c.frame), sprite_frame_height(c.sprite, c.frame), c);
}

// The extent of a text call, centred both ways as the cell renderer's caller sets it.
Box text_box(NullDraw& draw, const DrawCall& c)
{
    const TextSize size = draw.measure_text(c.font, c.text);
    return placed(-size.width / 2, -size.height / 2, size.width, size.height, c);
}

// A board state the incremental pass draws, with one animated value t running 0..1.
struct PoseCase {
    const char* what;
    std::function<void(oGridControl&, double)> set;
};

class CellExtents : public CellFixture {
protected:
    // Draws cell (1, 1) as the incremental pass does at every level of detail and at t from
    // 0 to 1; counts the calls that leave the cell's square and describes the first.
    int count_outside(const PoseCase& pose, std::string& first)
    {
        int outside = 0;
        std::ostringstream text;
        for (int level = 0; level < 4; ++level) {
            view.frame = level;
            view.spriteScale = view.p * (1 << level);
            const double half = 80 * view.p;
            // The cell renderer draws in float: a box on the edge may lie a rounding past it.
            const double slack = 1e-4;
            constexpr int steps = 400;
            for (int i = 0; i <= steps; ++i) {
                const double t = static_cast<double>(i) / steps;
                pose.set(g, t);
                for (const DrawCall& c : draw(1, 1, 1)) {
                    const Box b = c.kind == Kind::text ? text_box(platform.draw, c) : picture_box(c);
                    const bool inside = b.left >= px - half - slack && b.right <= px + half + slack &&
                                        b.top >= py - half - slack && b.bottom <= py + half + slack;
                    if (!inside && outside++ == 0) {
                        text << (c.kind == Kind::text ? "text" : sprite_info(c.sprite).name) << " at level " << level
                             << ", t " << t << ": " << (b.left - px) / view.p << ".." << (b.right - px) / view.p
                             << " x " << (b.top - py) / view.p << ".." << (b.bottom - py) / view.p
                             << " units from the cell's centre";
                    }
                }
            }
        }
        first = text.str();
        return outside;
    }
    void expect_inside(const PoseCase& pose)
    {
        std::string first;
        EXPECT_EQ(count_outside(pose, first), 0) << pose.what << "; first: " << first;
    }
};

// Each animation of the incremental pass runs through all its values; the states at rest
// that follow a game's end are drawn again by it too (a final redraw queued before the
// end). The mine wave, the reset ripple and the two end waves are not here: every frame of
// theirs is a full redraw, where nothing is erased.
TEST_F(CellExtents, EveryPoseOfTheIncrementalPassStaysInsideTheCell)
{
    const auto covered = [](oGridControl& board) {
        board.clearedGrid.set(1, 1, 0);
        board.removeEaseGrid.set(1, 1, 0);
    };
    const auto uncovered = [](oGridControl& board, double remove) {
        board.clearedGrid.set(1, 1, 1);
        board.removeEaseGrid.set(1, 1, static_cast<float>(remove));
    };
    // A covered cell of a game that has ended, its mine wave (if it was lost) run out.
    const auto ended = [&](oGridControl& board, bool mine, double mineEase, bool flag) {
        board.lost = 2;
        covered(board);
        board.mineGrid.set(1, 1, mine ? 1 : 0);
        board.mineEaseGrid.set(1, 1, static_cast<float>(mineEase));
        board.flagEaseGrid.set(1, 1, flag ? 1.0F : 0.0F);
    };
    const std::array<PoseCase, 9> cases{{
        {"a flag growing or shrinking",
         [&](oGridControl& board, double t) {
             covered(board);
             board.flagEaseGrid.set(1, 1, static_cast<float>(t));
         }},
        {"a growing flag on a cover pressed in by a chord preview",
         [&](oGridControl& board, double t) {
             covered(board);
             board.flagEaseGrid.set(1, 1, static_cast<float>(t));
             board.previewEaseGrid.set(1, 1, static_cast<float>(1 - t));
         }},
        {"a chord preview springing back",
         [&](oGridControl& board, double t) {
             covered(board);
             board.previewEaseGrid.set(1, 1, static_cast<float>(t));
         }},
        {"a cover leaving a number",
         [&](oGridControl& board, double t) {
             uncovered(board, t);
             board.nearGrid.set(1, 1, 8);
         }},
        {"a cover leaving a mine after a loss",
         [&](oGridControl& board, double t) {
             board.lost = 2;
             uncovered(board, t);
             board.mineGrid.set(1, 1, 1);
             board.mineEaseGrid.set(1, 1, 1);
         }},
        {"a flagged mine after a loss, at rest: the pole leaning, the mine beside it",
         [&](oGridControl& board, double) { ended(board, true, 1, true); }},
        {"an unflagged mine after a loss, at rest", [&](oGridControl& board, double) { ended(board, true, 1, false); }},
        {"a wrong flag after a loss", [&](oGridControl& board, double) { ended(board, false, 0, true); }},
        {"a flagged mine of a settled win: pole and stand at rest, the mine of no size",
         [&](oGridControl& board, double) { ended(board, true, 0, true); }},
    }};
    for (const PoseCase& pose : cases) {
        g.lost = 0;
        g.mineGrid.set(1, 1, 0);
        g.mineEaseGrid.set(1, 1, 0);
        g.flagEaseGrid.set(1, 1, 0);
        g.previewEaseGrid.set(1, 1, 0);
        g.nearGrid.set(1, 1, 0);
        expect_inside(pose);
    }
}

// The check sees a picture that leaves the cell: a mine at the top of its pop in the mine
// wave, which only full redraws show, reaches past the square.
TEST_F(CellExtents, AMinePoppingReachesOutAndIsSeen)
{
    const PoseCase pop{"a mine popping up", [](oGridControl& board, double t) {
                           board.lost = 1;
                           board.clearedGrid.set(1, 1, 1);
                           board.removeEaseGrid.set(1, 1, 1);
                           board.mineGrid.set(1, 1, 1);
                           board.mineEaseGrid.set(1, 1, static_cast<float>(t));
                       }};
    std::string first;
    EXPECT_GT(count_outside(pop, first), 0);
    EXPECT_NE(first.find("sMine"), std::string::npos) << first;
}

} // namespace
} // namespace vornisk::test
