// The windowed game under a real X server (Xvfb) and a window manager, driven with real X
// events by xdotool as a player drives it: a plain quick click on PLAY and on a cell, a right
// click, the wheel, a resize and the close button, a held filled button. What it shows is read
// from pictures of the X screen at sampled pixels; what it keeps, from its files after the
// close. Where Xvfb or the tools are missing the tests say so and skip.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "desktop/x_session.hpp"

namespace vornisk::test {
namespace {

using namespace std::chrono_literals;

// The default theme's colours.
constexpr Color background = color_hex(0xFFFFFF);
constexpr Color covered = color_hex(0x00C853);
constexpr Color button = color_hex(0x47E049);
constexpr Color flag = color_hex(0xFFFFFF);

// Generous on a loaded machine or a sanitizer build; a healthy run takes a fraction.
constexpr auto patience = 30s;

class RealWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = std::filesystem::temp_directory_path() / ("vornisk-real-window-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        session_ = std::make_unique<XSession>();
        started_ = session_->start(folder_, why_);
        if (started_ != XSession::Start::running) {
            session_.reset();
        }
    }
    static void TearDownTestSuite()
    {
        session_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    void SetUp() override
    {
        if (started_ == XSession::Start::noServer) {
            GTEST_SKIP() << "no X server for the real-window tests: " << why_;
        }
        ASSERT_TRUE(session_) << why_;
        dataDir = folder_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dataDir);
        std::string why;
        ASSERT_TRUE(session_->start_game({"--data-dir", dataDir.string(), "--seed", "7"}, why)) << why;
        playButton = wait_for_play_button();
        ASSERT_FALSE(playButton.empty()) << "no PLAY button on the screen\n" << session_->game_log();
    }
    void TearDown() override
    {
        if (session_) {
            session_->kill_game();
        }
    }

    XSession& x() { return *session_; }

    // The window's part of the screen, in screen pixels.
    Rect window() const { return session_->window_rect(); }

    // A screenshot once two in a row show the same pixels inside the window (what moves has
    // settled), or the last one taken.
    ScreenShot settled_shot()
    {
        ScreenShot last = x().shot();
        wait_until(
            [&] {
                ScreenShot next = x().shot();
                const bool same = next.rgba == last.rgba;
                last = std::move(next);
                return same;
            },
            patience);
        return last;
    }

    Rect wait_for_play_button()
    {
        Rect found;
        wait_until(
            [&] {
                found = color_box(x().shot(), window(), button);
                return found.width > 100 && found.height > 40;
            },
            patience);
        return found;
    }

    // Cell (cx, cy) of the 7 x 10 board whose cells span `board` on the screen: the board's
    // pitch p and cell side c give a width of 6p + c and a height of 9p + c.
    static Rect cell(const Rect& board, int cx, int cy)
    {
        const double pitch = (board.height - board.width) / 3.0;
        const double side = board.width - 6 * pitch;
        return Rect{static_cast<int>(board.x + cx * pitch), static_cast<int>(board.y + cy * pitch),
                    static_cast<int>(side), static_cast<int>(side)};
    }
    static int centre_x(const Rect& r) { return r.x + r.width / 2; }
    static int centre_y(const Rect& r) { return r.y + r.height / 2; }

    void click_screen(int screenX, int screenY, int buttonNumber)
    {
        const Rect w = window();
        x().click(screenX - w.x, screenY - w.y, buttonNumber);
    }

    // Closes the window as the window manager's close button does (WM_DELETE_WINDOW).
    void close_through_window_manager()
    {
        const CommandResult closed = x().run("wmctrl -i -c " + std::to_string(x().game_window()));
        ASSERT_EQ(closed.exitCode, 0) << closed.output;
        const int code = x().wait_game(std::chrono::duration_cast<std::chrono::seconds>(patience));
        ASSERT_EQ(code, 0) << "the game did not end on the close button\n" << x().game_log();
    }

    // The board the data directory holds, as the game reads it back (a headless run's dump).
    nlohmann::json saved_board()
    {
        const std::filesystem::path script = dataDir.parent_path() / (dataDir.filename().string() + "-dump.txt");
        const std::filesystem::path dump = dataDir.parent_path() / (dataDir.filename().string() + "-dump.json");
        std::ofstream(script) << "frames 40\ndump " << dump.string() << "\n";
        const std::string command = std::string("'") + VORNISK_BINARY + "' --headless --seed 1 --window 1366x768" +
                                    " --data-dir '" + dataDir.string() + "' --script '" + script.string() +
                                    "' > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(dump);
        const auto state = nlohmann::json::parse(in, nullptr, false);
        return state.is_object() ? state["objects"]["oGridControl"][0] : nlohmann::json();
    }

    nlohmann::json settings()
    {
        std::ifstream in(dataDir / "save.json");
        return nlohmann::json::parse(in, nullptr, false);
    }

    static inline std::unique_ptr<XSession> session_;
    static inline std::filesystem::path folder_;
    static inline XSession::Start started_ = XSession::Start::noServer;
    static inline std::string why_;
    std::filesystem::path dataDir;
    Rect playButton;
};

// A plain `xdotool click` sends the press and the release at once, between two frames.
TEST_F(RealWindow, QuickClicksPlayAndUncoverARightClickFlagsAndTheWheelZooms)
{
    x().keep_shot("main_menu");
    click_screen(centre_x(playButton), centre_y(playButton), 1);
    Rect board;
    const bool started = wait_until(
        [&] {
            const ScreenShot shot = x().shot();
            board = color_box(shot, window(), covered);
            return color_box(shot, window(), button).empty() && board.height > board.width && board.width > 200;
        },
        patience);
    ASSERT_TRUE(started) << "a quick click on PLAY did not start the game\n" << x().game_log();
    board = color_box(settled_shot(), window(), covered);
    x().keep_shot("board");

    // Uncover the middle cell with another quick click.
    const Rect middle = cell(board, 3, 5);
    click_screen(centre_x(middle), centre_y(middle), 1);
    ASSERT_TRUE(wait_until([&] { return !near(x().shot().at(centre_x(middle), centre_y(middle)), covered); },
                           patience))
        << "a quick click on a cell did not uncover it";
    ScreenShot shot = settled_shot();
    x().keep_shot("uncovered");

    // A right click flags a cell still covered.
    int flagX = -1;
    int flagY = -1;
    for (int cy = 0; cy < 10 && flagX < 0; ++cy) {
        for (int cx = 0; cx < 7 && flagX < 0; ++cx) {
            const Rect c = cell(board, cx, cy);
            if (near(shot.at(centre_x(c), centre_y(c)), covered) && near(shot.at(c.x + 3, centre_y(c)), covered)) {
                flagX = cx;
                flagY = cy;
            }
        }
    }
    ASSERT_GE(flagX, 0) << "no covered cell left";
    const Rect flagged = cell(board, flagX, flagY);
    const int whiteBefore = count_color(shot, flagged, flag);
    click_screen(centre_x(flagged), centre_y(flagged), 3);
    ASSERT_TRUE(wait_until([&] { return count_color(x().shot(), flagged, flag) > whiteBefore + 50; }, patience))
        << "a right click did not flag the cell";
    settled_shot();
    x().keep_shot("flagged");

    // The wheel zooms about the pointer: the cells change size.
    const Rect before = color_box(settled_shot(), window(), covered);
    click_screen(centre_x(board), centre_y(board), 4);
    ASSERT_TRUE(wait_until(
        [&] {
            const Rect now = color_box(x().shot(), window(), covered);
            return now.width != before.width || now.height != before.height;
        },
        patience))
        << "a wheel turn did not zoom";
    settled_shot();
    x().keep_shot("zoomed");

    close_through_window_manager();
    const nlohmann::json g = saved_board();
    ASSERT_TRUE(g.is_object()) << "no board came back from the saved game";
    EXPECT_EQ(g["clearedGrid"][5].get<std::string>()[3], '1') << g["clearedGrid"];
    EXPECT_EQ(g["flagGrid"][flagY].get<std::string>()[static_cast<std::size_t>(flagX)], '1') << g["flagGrid"];
}

TEST_F(RealWindow, AResizeThroughTheWindowSystemIsFollowedAndSavedOnClose)
{
    const CommandResult resized = x().run("xdotool windowsize " + std::to_string(x().game_window()) + " 1000 640");
    ASSERT_EQ(resized.exitCode, 0) << resized.output;
    ASSERT_TRUE(wait_until(
        [&] {
            const Rect w = window();
            if (w.width != 1000 || w.height != 640) {
                return false;
            }
            // The menu is laid out again: PLAY in the middle of the new width.
            const Rect play = color_box(x().shot(), w, button);
            return !play.empty() && std::abs(centre_x(play) - (w.x + w.width / 2)) <= 3;
        },
        patience))
        << "the game did not follow the new window size";
    const ScreenShot shot = settled_shot();
    x().keep_shot("resized");
    const Rect w = window();
    // The whole new window is drawn: its far corner shows the background.
    EXPECT_TRUE(near(shot.at(w.x + w.width - 3, w.y + w.height - 3), background));
    EXPECT_TRUE(near(shot.at(w.x + 3, w.y + w.height - 3), background));

    close_through_window_manager();
    const nlohmann::json saved = settings();
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["window_size"]["width"], 1000);
    EXPECT_EQ(saved["window_size"]["height"], 640);
}

// The press ripple of a filled button is clipped to its rounded box through the frame's alpha
// channel: in a real window too, whatever the window's own buffer holds.
TEST_F(RealWindow, AHeldFilledButtonsRippleStaysInsideItsRoundedBox)
{
    const Rect box = playButton;
    // Just outside the rounded corners, inside the straight rectangle, and beside the box.
    const int outside[][2] = {{box.x + 1, box.y + 1},
                              {box.x + box.width - 2, box.y + 1},
                              {box.x + 1, box.y + box.height - 2},
                              {box.x + box.width - 2, box.y + box.height - 2},
                              {box.x - 3, centre_y(box)},
                              {box.x + box.width / 4, box.y - 3}};
    const Rect w = window();
    // Pressed near the left edge: the ripple reaches the left corners within a few frames.
    x().press(box.x + 6 - w.x, centre_y(box) - w.y);
    // The corners' radius is 64/270 of the shorter side; this pixel lies inside the box where
    // its top edge leaves the left corner, so the ripple reaches it once it is past the corner.
    const int corner = box.height * 64 / 270;
    int rippleShots = 0;
    int pastCorner = 0;
    for (int i = 0; i < 60 && pastCorner < 2; ++i) {
        const ScreenShot shot = x().shot();
        // The ripple tints the box away from the button's colour, from the press point on.
        if (near(shot.at(box.x + 8, centre_y(box)), button)) {
            continue;
        }
        ++rippleShots;
        if (!near(shot.at(box.x + corner + 1, box.y + 2), button) && ++pastCorner == 1) {
            x().keep_shot("ripple");
        }
        for (const auto& p : outside) {
            EXPECT_TRUE(near(shot.at(p[0], p[1]), background, 2))
                << "the ripple leaks out of the box at (" << p[0] - box.x << ", " << p[1] - box.y << ")";
        }
    }
    x().release();
    EXPECT_GT(rippleShots, 0) << "no ripple was seen while the button was held";
    EXPECT_GT(pastCorner, 0) << "the ripple was never seen past the corners";
}

} // namespace
} // namespace vornisk::test
