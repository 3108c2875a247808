// The soak: a random player over the whole game on the headless backend.
#include "soak/soak_run.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/frame_loop.hpp"
#include "core/globals.hpp"
#include "game/boot.hpp"
#include "input/camera.hpp"
#include "menu/menu_control.hpp"
#include "minefield/grid_control.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "screens/scenes.hpp"
#include "soak/soak_invariants.hpp"
#include "support/headless_boot.hpp"

namespace vornisk::soak {

namespace {

// One thing the player does, then the frames it lets pass before the next step.
struct Step {
    // Whatever the step needs is captured by value when it is planned, since it may run many
    // frames later.
    std::function<void(SdlBackend&)> act;
    // With 0 frames the next step is carried out before any frame runs, so both reach the game in
    // the same frame.
    int frames = 1;
};

// Every choice is drawn from one seeded generator, and the order of the draws is part of what a
// seed means. Adding or moving a draw changes all that follows it, so a failure noted with a seed
// may no longer appear under that seed.
class Player {
public:
    explicit Player(std::uint64_t seed) : rng_(seed) {}

    double real(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    // Both ends are included, unlike real(), which leaves out its upper end.
    int whole(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
    // Because real(0, 1) stays below 1, a chance of 1 always holds and a chance of 0 never does.
    bool chance(double p) { return real(0, 1) < p; }
    std::mt19937_64& rng() { return rng_; }

    // Plans the next action when the last one is done; returns the step for this frame.
    Step next(SdlBackend& sdl)
    {
        // plan_action() always adds at least the frame-time step, so front() below has something
        // to take.
        if (plan_.empty()) {
            plan_action(sdl);
        }
        Step step = std::move(plan_.front());
        plan_.pop_front();
        return step;
    }

    // Forgets what was planned (the application restarts); every pointer is let go.
    void drop_plan() { plan_.clear(); }

private:
    void add(std::function<void(SdlBackend&)> act, int frames = 1) { plan_.push_back(Step{std::move(act), frames}); }

    struct Point {
        double x = 0;
        double y = 0;
    };

    Point anywhere(const SdlBackend& sdl)
    {
        return Point{real(0, sdl.gui_width()), real(0, sdl.gui_height())};
    }

    // A cell's centre on screen: a covered cell without a mine most of the time, so that
    // games are won as well as lost.
    Point cell_target(const SdlBackend& sdl)
    {
        const auto* g = runtime().find<oGridControl>();
        const auto* camera = runtime().find<oCamera>();
        // Start-up and other scenes may have no board or camera yet. The width test also keeps the
        // division for the scale below from dividing by zero.
        if (g == nullptr || camera == nullptr || g->gridWidth <= 0 || camera->width <= 0) {
            return anywhere(sdl);
        }
        // This random cell stands if the preference below is not drawn, or if 64 tries find no
        // suitable cell, as can happen late in a game.
        int cx = whole(0, g->gridWidth - 1);
        int cy = whole(0, g->gridHeight - 1);
        if (chance(0.8)) {
            for (int tries = 0; tries < 64; ++tries) {
                const int x = whole(0, g->gridWidth - 1);
                const int y = whole(0, g->gridHeight - 1);
                // While firstPress is 1 the mine grid does not describe the coming game yet, so
                // any covered cell will do.
                if (g->clearedGrid.get(x, y) == 0 && (g->firstPress == 1 || g->mineGrid.get(x, y) == 0)) {
                    cx = x;
                    cy = y;
                    break;
                }
            }
        }
        // Cells are 160 world units apart and the first centre lies at 100. With the camera at 0
        // and a scale of 0.5, column 3 is at (100 + 480) * 0.5 = 290 on screen.
        const double scale = sdl.gui_width() / camera->width;
        return Point{(100 + 160.0 * cx - camera->x) * scale, (100 + 160.0 * cy - camera->y) * scale};
    }

    // The centre of a random item of the front menu, or anywhere when no menu is open.
    Point menu_target(const SdlBackend& sdl)
    {
        if (global.menuStack.empty()) {
            return anywhere(sdl);
        }
        const auto* menu = runtime().get<oMenuControl>(global.menuStack.front());
        if (menu == nullptr) {
            return anywhere(sdl);
        }
        // Buttons most of the time, so that screens are left as well as entered.
        std::vector<const oMenuObject*> items;
        if (chance(0.6)) {
            for (const auto& b : menu->buttons) {
                items.push_back(b.get());
            }
        }
        // Reached in the other 40% of cases, or when the menu has no buttons. Disabled sliders are
        // left out; a menu that offers nothing here gets a press anywhere.
        if (items.empty()) {
            for (const auto& s : menu->sliders) {
                if (s->enabled) {
                    items.push_back(s.get());
                }
            }
            for (const auto& t : menu->toggles) {
                items.push_back(t.get());
            }
        }
        if (items.empty()) {
            return anywhere(sdl);
        }
        const oMenuObject* item = items[static_cast<std::size_t>(whole(0, static_cast<int>(items.size()) - 1))];
        const double gw = sdl.gui_width();
        const double gh = sdl.gui_height();
        // An item's place and size are fractions of its menu, and the menu's are fractions of the
        // screen. With a screen 1000 wide, a menu at 0.5 of width 0.5 and an item at 0.2 of width
        // 0.4, the centre is 600 and the press lands within 60 of it, well inside the item.
        return Point{(menu->x + item->x * menu->width) * gw + real(-0.3, 0.3) * item->width * menu->width * gw,
                     (menu->y + item->y * menu->height) * gh + real(-0.3, 0.3) * item->height * menu->height * gh};
    }

    // Mostly what the screen in front offers: a menu's items while one is open, else cells.
    Point target(const SdlBackend& sdl)
    {
        // One roll splits the cases. With a menu open, 10% go anywhere, 15% to cells and 75% to
        // the menu. Without one, 10% go anywhere, 80% to cells, and the last 10% reach
        // menu_target(), which then picks any point.
        const double roll = real(0, 1);
        if (roll < 0.1) {
            return anywhere(sdl);
        }
        const bool menuOpen = !global.menuStack.empty();
        if (roll < (menuOpen ? 0.25 : 0.9)) {
            return cell_target(sdl);
        }
        return menu_target(sdl);
    }

    // Makes the text for the import step, with 'n' ending or separating rows. The fixed cases
    // cover an empty text, a single row without 'n', and rows of unequal length (3, 1 and 5); the
    // others are two rows of 2000 and random boards of up to 12 by 12.
    static std::string import_text(Player& p)
    {
        switch (p.whole(0, 4)) {
        case 0: return "";
        case 1: return "0010100";
        case 2: return "010n1n00010n";
        case 3: {
            std::string row;
            for (int i = 0; i < 2000; ++i) {
                row.push_back(p.chance(0.15) ? '1' : '0');
            }
            return row + "n" + row;
        }
        default: {
            std::string text;
            const int rows = p.whole(1, 12);
            const int cols = p.whole(1, 12);
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < cols; ++c) {
                    text.push_back(p.chance(0.2) ? '1' : '0');
                }
                text.push_back('n');
            }
            return text;
        }
        }
    }

    void set_frame_time(SdlBackend& sdl)
    {
        // About 85% of the actions run at 1/60 s, which is 16667 microseconds after rounding. 12%
        // get 1 to 200 ms, and 3% a stall of 1 to 2.5 s. The time stays set until the next action
        // is planned.
        const double roll = real(0, 1);
        double dt = 1.0 / 60;
        if (roll < 0.03) {
            dt = real(1.0, 2.5);
        } else if (roll < 0.15) {
            dt = real(0.001, 0.2);
        }
        sdl.set_frame_duration_us(std::llround(dt * 1'000'000));
    }

    // Queues one whole action, picked by a roll from 0 to 99 whose bands are the weights: 30 in
    // 100 are taps, 10 are drags, 32 are plain waiting. Targets are chosen now, from the screen as
    // it is at planning time, and may have moved when a later step runs. Each branch that presses
    // a pointer also queues its release, so an action that runs to its end leaves no finger down.
    void plan_action(SdlBackend& sdl)
    {
        // Takes no frame of its own, so the new duration already applies to the action's first
        // frame.
        add([this](SdlBackend& s) { set_frame_time(s); }, 0);
        const int roll = whole(0, 99);
        if (roll < 30) {
            const Point p = target(sdl);
            add([p](SdlBackend& s) { s.script_pointer(0, true, p.x, p.y); }, whole(1, 8));
            add([p](SdlBackend& s) { s.script_pointer(0, false, p.x, p.y); }, whole(1, 4));
        } else if (roll < 36) {
            const Point p = target(sdl);
            // A long press: 25 to 70 frames are about 0.4 to 1.2 s at 1/60 s a frame.
            add([p](SdlBackend& s) { s.script_pointer(0, true, p.x, p.y); }, whole(25, 70));
            add([p](SdlBackend& s) { s.script_pointer(0, false, p.x, p.y); }, 2);
        } else if (roll < 46) {
            // A drag: a pan, a scroll or a slider drag, fast enough at times to fling.
            const int slot = chance(0.8) ? 0 : whole(1, 4);
            Point p = target(sdl);
            add([p, slot](SdlBackend& s) { s.script_pointer(slot, true, p.x, p.y); }, 1);
            // The same step is repeated with a little jitter, so the pointer keeps a direction.
            // Twenty moves of 60 cover about 1200 units, and the point is not held inside the
            // window, so drags that leave it are played too.
            const double dx = real(-60, 60);
            const double dy = real(-60, 60);
            const int moves = whole(2, 20);
            for (int i = 0; i < moves; ++i) {
                p.x += dx + real(-5, 5);
                p.y += dy + real(-5, 5);
                add([p, slot](SdlBackend& s) { s.script_pointer(slot, true, p.x, p.y); }, 1);
            }
            add([p, slot](SdlBackend& s) { s.script_pointer(slot, false, p.x, p.y); }, whole(1, 30));
        } else if (roll < 50) {
            // Two to five fingers down one after another, spread or pinched, lifted in any order.
            const int fingers = whole(2, 5);
            // Remembers where each finger is, so that moves start from its last position and the
            // release happens there.
            std::vector<Point> at(static_cast<std::size_t>(fingers));
            for (int f = 0; f < fingers; ++f) {
                at[static_cast<std::size_t>(f)] = anywhere(sdl);
                const Point p = at[static_cast<std::size_t>(f)];
                // A wait of 0 lets two fingers land in the same frame.
                add([p, f](SdlBackend& s) { s.script_pointer(f, true, p.x, p.y); }, whole(0, 2));
            }
            // Each move multiplies the distance from the screen's centre by this factor: 15 moves
            // at 1.1 spread the fingers to about 4.2 times, and at 0.9 pinch them to about 0.2.
            const double spread = real(0.9, 1.1);
            const int moves = whole(2, 15);
            for (int i = 0; i < moves; ++i) {
                for (int f = 0; f < fingers; ++f) {
                    Point& p = at[static_cast<std::size_t>(f)];
                    p.x = sdl.gui_width() / 2.0 + (p.x - sdl.gui_width() / 2.0) * spread;
                    p.y = sdl.gui_height() / 2.0 + (p.y - sdl.gui_height() / 2.0) * spread;
                    const Point q = p;
                    // Only the last finger's step lets a frame pass, so the game sees all fingers
                    // move together.
                    add([q, f](SdlBackend& s) { s.script_pointer(f, true, q.x, q.y); }, f + 1 == fingers ? 1 : 0);
                }
            }
            std::vector<int> order(static_cast<std::size_t>(fingers));
            for (int f = 0; f < fingers; ++f) {
                order[static_cast<std::size_t>(f)] = f;
            }
            std::shuffle(order.begin(), order.end(), rng_);
            for (const int f : order) {
                const Point p = at[static_cast<std::size_t>(f)];
                add([p, f](SdlBackend& s) { s.script_pointer(f, false, p.x, p.y); }, whole(0, 2));
            }
            // The releases may all have drawn 0 frames. This empty step makes sure that a frame
            // sees the fingers lifted before the next action presses again.
            add([](SdlBackend&) {}, 1);
        } else if (roll < 54) {
            const int kind = whole(0, 2);
            // Kind 0 turns the wheel one way, 1 the other way, and 2 both ways within the same
            // frame.
            add([kind](SdlBackend& s) {
                if (kind != 1) {
                    s.script_wheel(1);
                }
                if (kind != 0) {
                    s.script_wheel(-1);
                }
            }, whole(1, 10));
        } else if (roll < 58) {
            const Point p = target(sdl);
            add([p](SdlBackend& s) { s.script_right(p.x, p.y); }, whole(1, 10));
        } else if (roll < 60) {
            add([](SdlBackend& s) { s.script_key(keyBack); }, whole(1, 20));
        } else if (roll < 61) {
            const std::string text = import_text(*this);
            const bool accept = chance(0.8);
            // Opening, typing and closing each get a frame, so the game has handled one before the
            // next arrives. One import in five is cancelled with Escape.
            add([](SdlBackend& s) { s.script_key(keyF12); }, 1);
            add([text](SdlBackend& s) { s.script_text(text); }, 1);
            add([accept](SdlBackend& s) { s.script_key(accept ? keyReturn : keyEscape); }, whole(1, 10));
        } else if (roll < 62) {
            const int w = whole(200, 1920);
            const int h = whole(200, 1080);
            add([w, h](SdlBackend& s) { s.script_resize(w, h); }, whole(1, 10));
        } else if (roll < 63) {
            add([](SdlBackend& s) { s.script_pause(); }, whole(1, 10));
        } else if (roll < 68) {
            // A board key, tapped or held over frames, sometimes with modifiers.
            static constexpr int boardKeys[] = {keyLeft, keyRight, keyUp, keyDown, keyHome, keyEnd, keyPageUp,
                                                keyPageDown, keyTab, keySpace, keyReturn, 'f', 'n', '=', '-', '0'};
            const int key = boardKeys[whole(0, static_cast<int>(std::size(boardKeys)) - 1)];
            const int modifiers = chance(0.2) ? keyModShift : 0;
            if (chance(0.7)) {
                add([key, modifiers](SdlBackend& s) { s.script_key(key, modifiers); }, whole(1, 10));
            } else {
                // Held keys need the two edges as separate steps; the frames between them are what
                // makes the key held.
                add([key, modifiers](SdlBackend& s) { s.script_key(key, modifiers, SdlBackend::ScriptKeyEdge::down); },
                    whole(1, 30));
                add([key](SdlBackend& s) { s.script_key(key, 0, SdlBackend::ScriptKeyEdge::up); }, whole(1, 5));
            }
        } else {
            add([](SdlBackend&) {}, whole(1, 30));
        }
    }

    std::mt19937_64 rng_;
    std::deque<Step> plan_;
};

// A settings file as a player might have edited it by hand: any board the game can play.
void edit_board_size(Player& player, const std::filesystem::path& dir)
{
    const auto path = dir / "save.json";
    nlohmann::json file = nlohmann::json::object();
    if (std::filesystem::exists(path)) {
        std::ifstream in(path);
        // With exceptions turned off, broken JSON gives a discarded value, which is no object. The
        // file is then left as it is.
        file = nlohmann::json::parse(in, nullptr, false);
        if (!file.is_object()) {
            return;
        }
    }
    const bool small = player.chance(0.7);
    const int w = small ? player.whole(1, 12) : player.whole(1, 200);
    const int h = small ? player.whole(1, 12) : player.whole(1, 200);
    // The usual count is up to a fifth of the cells, and at least 1 for tiny boards: 10x10 gives 1
    // to 20, and 1x3 gives 1. One time in five it is any number up to 9999, which can be more than
    // the board has cells.
    const int mines = player.chance(0.8) ? player.whole(1, std::max(1, w * h / 5)) : player.whole(1, 9999);
    // Only this key is replaced; whatever else the file held is written back.
    file["grid_size"] = {{"width", w}, {"height", h}, {"mines", mines}, {"preset", false}};
    std::ofstream out(path, std::ios::trunc);
    out << file.dump();
}

// Drives one application at a time through start, frames and stop, and carries what must survive a
// restart from stop() to the next start(). The runtime and the globals belong to the whole
// process, so two of these must not run side by side in it.
class Soak {
public:
    explicit Soak(const SoakOptions& options) : options_(options), player_(options.seed)
    {
        // Without a given directory the process id names one, which keeps parallel jobs apart.
        // Leftovers under that name are removed first, so the run begins without an old save; a
        // directory given by the caller is never emptied.
        dir_ = options.dataDir.empty()
                   ? std::filesystem::temp_directory_path() / ("vornisk-soak-" + std::to_string(::getpid()))
                   : std::filesystem::path(options.dataDir);
        if (options.dataDir.empty()) {
            std::filesystem::remove_all(dir_);
        }
        std::filesystem::create_directories(dir_);
    }

    ~Soak()
    {
        // Does nothing after a normal run(), which has already stopped. The removal below takes an
        // error code because a destructor must not throw.
        stop();
        if (options_.dataDir.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }

    SoakStats run()
    {
        start();
        bool restartWanted = false;
        while (stats_.frames < options_.frames) {
            // A game that ended by itself, for instance through the back key, is started again
            // just like one that was cut off.
            if (runtime().finished() || restartWanted) {
                restartWanted = false;
                restart();
                continue;
            }
            Step step = player_.next(*sdl_);
            step.act(*sdl_);
            // The frame limit is tested here as well, so a long step cannot run past it.
            for (int i = 0; i < step.frames && stats_.frames < options_.frames; ++i) {
                // A frame that returns false is neither counted nor checked; the outer loop then
                // looks at whether the application has finished.
                if (!run_one_frame(*sdl_)) {
                    break;
                }
                after_frame();
                // The application may end in the middle of anything the player does.
                if (player_.chance(1.0 / options_.framesPerRestart)) {
                    restartWanted = true;
                    break;
                }
            }
        }
        stop();
        return stats_;
    }

private:
    void failed(const std::string& what)
    {
        ++stats_.invariantFailures;
        // All failures are counted but only the first failuresKept are stored, so the count can be
        // larger than the list.
        if (stats_.failures.size() < options_.failuresKept) {
            stats_.failures.push_back("frame " + std::to_string(stats_.frames) + ": " + what);
        }
    }

    void start()
    {
        sdl_ = std::make_unique<SdlBackend>();
        SdlOptions sdl;
        sdl.windowWidth = player_.chance(0.7) ? 1366 : player_.whole(320, 1920);
        sdl.windowHeight = player_.chance(0.7) ? 768 : player_.whole(320, 1920);
        sdl.simulateProfile = true;
        if (player_.chance(0.25)) {
            sdl.os = player_.chance(0.5) ? OsKind::android : OsKind::ios;
        }
        sdl.dataDir = dir_.string();
        std::string error;
        // Set before the boot, so that stop() also takes down a start that failed halfway.
        running_ = true;
        if (!test::boot_headless(*sdl_, sdl, player_.rng()(), 1.0 / 60, error)) {
            failed("the game did not start: " + error);
            // Moves the count to the limit, which ends the loop in run().
            stats_.frames = options_.frames;
            return;
        }
        const auto* g = runtime().find<oGridControl>();
        if (g == nullptr) {
            failed("no grid controller after start-up");
            return;
        }
        // Only a game that was in progress has to come back. This is also expected after
        // edit_board_size() has changed the settings: the resumed game keeps the board it was
        // saved with.
        if (saved_.inProgress) {
            std::vector<std::string> failures;
            check_resumed(saved_, *g, failures);
            for (const auto& f : failures) {
                failed("after a restart: " + f);
            }
        }
        // A record may improve but not vanish or grow: with 42.5 noted, 40 passes and 43 is
        // reported.
        for (const auto& [key, time] : records_) {
            const auto found = global.highScores.find(key);
            if (found == global.highScores.end()) {
                failed("the record " + key + " was lost in a restart");
            } else if (found->second > time) {
                failed("the record " + key + " got worse in a restart");
            }
        }
        // The first frame after a start has nothing to compare with, so a resumed game is not
        // counted as a new one.
        lastGrid_ = {};
    }

    // The order matters. The board is copied while its controller still exists, the records after
    // shut_down() but before global_reset(), and the backend is closed last. Calling this twice is
    // harmless because of running_.
    void stop()
    {
        if (!running_) {
            return;
        }
        const auto* g = runtime().find<oGridControl>();
        saved_ = g != nullptr ? snapshot_game(*g) : GameSnapshot{};
        runtime().shut_down();
        records_ = global.highScores;
        runtime().reset();
        global_reset();
        sdl_->close();
        sdl_.reset();
        running_ = false;
    }

    void restart()
    {
        ++stats_.restarts;
        player_.drop_plan();
        stop();
        // The file is edited between stop() and start(), when no game is running, so the next
        // start reads the edited version.
        if (player_.chance(0.3)) {
            edit_board_size(player_, dir_);
        }
        start();
    }

    void after_frame()
    {
        ++stats_.frames;
        const auto* g = runtime().find<oGridControl>();
        if (g == nullptr) {
            // Other scenes may lack a controller, and their frames count without further checks;
            // in the main scene it has to be there.
            if (runtime().scene() == mainScene) {
                failed("the main scene has no grid controller");
            }
            return;
        }
        std::vector<std::string> failures;
        check_invariants(*g, failures);
        for (const auto& f : failures) {
            failed(f);
        }
        count_games(*g);
        count_screens(*g);
    }

    // Counts changes from the frame before, not states, so a finished board that stays on screen
    // for many frames adds one win or loss.
    void count_games(const oGridControl& g)
    {
        // Values are only compared for the same controller; a new one just becomes the reference
        // for the next frame.
        if (lastGrid_.id == g.id()) {
            if (lastGrid_.firstPress == 1 && g.firstPress == 0) {
                ++stats_.games;
            }
            if (lastGrid_.won != 2 && g.won == 2) {
                ++stats_.wins;
            }
            // A settled win has lost 2 as well, so won must be 0 for this to be a loss.
            if (lastGrid_.lost != 2 && g.lost == 2 && g.won == 0) {
                ++stats_.losses;
            }
        }
        lastGrid_ = {g.id(), g.firstPress, g.won, g.lost};
    }

    void count_screens(const oGridControl& g)
    {
        bool any = false;
        for (const Object* object : runtime().live_objects()) {
            const std::string kind = object->kind();
            // The prefix test picks the menu screens by kind and leaves out their shared control
            // object.
            if (kind.rfind("oMenu", 0) == 0 && kind != "oMenuControl") {
                // Adds one for each live object, so two menu screens in one frame both gain a
                // frame and the sum over the screens can pass the frame count.
                ++stats_.screens[kind];
                any = true;
            }
        }
        // The board only gets the frame when no menu screen is alive.
        if (!any && g.enabled) {
            ++stats_.screens["board"];
        }
    }

    struct LastGrid {
        ObjectId id = noObject;
        int firstPress = 1;
        int won = 0;
        int lost = 0;
    };

    SoakOptions options_;
    Player player_;
    std::filesystem::path dir_;
    std::unique_ptr<SdlBackend> sdl_;
    bool running_ = false;
    SoakStats stats_;
    // The board as the last stop() left it, checked by the next start().
    GameSnapshot saved_;
    // High scores at the last stop(), by key; lower times are better.
    std::map<std::string, double> records_;
    LastGrid lastGrid_;
};

} // namespace

SoakStats run_soak(const SoakOptions& options)
{
    Soak soak(options);
    // The figures are returned by value, so they outlive the run, whose destructor then removes
    // its own temporary directory.
    return soak.run();
}

// The first line gives the totals, the second the frames per screen, and each kept failure follows
// on an indented line.
std::string soak_report(const SoakStats& stats)
{
    std::ostringstream out;
    out << "frames " << stats.frames << ", games " << stats.games << ", wins " << stats.wins << ", losses "
        << stats.losses << ", restarts " << stats.restarts << ", invariant failures " << stats.invariantFailures
        << "\nscreens (frames):";
    for (const auto& [screen, frames] : stats.screens) {
        out << " " << screen << " " << frames;
    }
    out << "\n";
    for (const auto& failure : stats.failures) {
        out << "  " << failure << "\n";
    }
    return out.str();
}

} // namespace vornisk::soak
