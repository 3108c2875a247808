// A child process saves the game and the settings over and over and is killed at random
// moments: after every kill each file is absent or loads whole.
//
// More rounds: VORNISK_KILL_ROUNDS=20000 build/tests/test_persist --gtest_filter='KillDuringSaves.*'
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "input/board_actions.hpp"
#include "minefield/board_fixture.hpp"
#include "persist/saved_game.hpp"
#include "persist/settings_file.hpp"
#include "persist/stats_file.hpp"
#include "support/disk_support.hpp"

namespace vornisk {
namespace {

using test::TempDir;

// The plain build kills 500 times; the sanitizer build, where every fork costs far more, checks
// the same path for memory errors in fewer rounds.
#if defined(__SANITIZE_ADDRESS__)
constexpr int defaultRounds = 100;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int defaultRounds = 100;
#else
constexpr int defaultRounds = 500;
#endif
#else
constexpr int defaultRounds = 500;
#endif

constexpr int boardWidth = 60;
constexpr int boardHeight = 40;

// The child: takes the directory as the game does, then saves as fast as it can. It tells
// the parent once the first round's files are on the disk; it never returns.
[[noreturn]] void save_in_a_loop(const TempDir& dir, oGridControl& g, int ready)
{
    log_set_sink([](const std::string&) {});
    DiskFiles files(dir.path.string());
    std::string reason;
    if (files.lock(reason) != DiskFiles::Lock::held) {
        ::_exit(3);
    }
    Platform installed = platform();
    installed.files = &files;
    platform_install(installed);
    const int cells = g.gridWidth * g.gridHeight;
    for (long i = 0;; ++i) {
        g.gameplayTime = static_cast<double>(i);
        const int cell = static_cast<int>(i % cells);
        g.flagGrid.set(cell % g.gridWidth, cell / g.gridWidth, g.flagGrid.get(cell % g.gridWidth, cell / g.gridWidth) ^ 1);
        global.highScores["9x9 10*"] = static_cast<double>(i);
        scr_save_game();
        scr_save_settings();
        scr_stats_count_game(g, GameOutcome::lost);
        if (i == 0) {
            // The first round's files are on the disk before the parent's clock starts: the
            // writer threads may take longer than the longest delay (the sanitizer build), and
            // every kill should find something to check.
            files.finish_writes();
            if (::write(ready, "!", 1) != 1) {
                ::_exit(4);
            }
        }
    }
}

// Each file absent or whole; the globals and the board are as before the check.
bool loads_whole(const TempDir& dir, oGridControl& g, int& statsFound)
{
    bool whole = true;
    const std::string settings = dir.bytes("save.json");
    if (settings != "(none)") {
        const Globals before = global;
        const ReadResult result = scr_settings_read(settings);
        whole = result.read && result.ignored.empty() && global.highScores.contains("9x9 10*");
        global = before;
    }
    const std::string stats = dir.bytes("stats.json");
    if (stats != "(none)") {
        ++statsFound;
        GameStats read;
        const ReadResult result = stats_read(stats, read);
        whole = whole && result.read && result.ignored.empty() && read.boards.size() == 1 && read.boards[0].lost > 0;
    }
    const std::string game = dir.bytes("game.json");
    if (game != "(none)") {
        const ReadResult result = scr_load_grid_text(game, g, nullptr);
        whole = whole && result.read && result.ignored.empty() && g.gridWidth == boardWidth &&
                g.gridHeight == boardHeight;
    }
    return whole;
}

TEST(KillDuringSaves, AfterEachKillBothFilesAreAbsentOrLoadWhole)
{
    const char* asked = std::getenv("VORNISK_KILL_ROUNDS");
    const int rounds = asked != nullptr ? std::max(std::atoi(asked), 1) : defaultRounds;
    test::BoardGame game(boardWidth, boardHeight, 300);
    scr_execute_clear(game.g(), 30, 20, 0);
    ASSERT_TRUE(game_in_progress(game.g()));
    for (int i = 0; i < 300; ++i) {
        global.highScores[std::to_string(i) + "x200 1*"] = i + 0.25;
    }
    TempDir dir("kill");
    std::mt19937 random(static_cast<unsigned>(rounds));
    std::uniform_int_distribution<int> delayUs(0, 3000);
    int kills = 0;
    int unloadable = 0;
    int duringAWrite = 0;
    int statsFound = 0;
    for (int round = 0; round < rounds; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            save_in_a_loop(dir, game.g(), ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        const bool started = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(started) << "the child could not save (exit " << WEXITSTATUS(status) << ")";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ++kills;
        for (const std::string& name : dir.entries()) {
            duringAWrite += DiskFiles::is_temporary_name(name) ? 1 : 0;
        }
        if (!loads_whole(dir, game.g(), statsFound)) {
            ++unloadable;
            ADD_FAILURE() << "round " << round << ": a file does not load whole";
        }
    }
    std::printf("kills: %d, unloadable files: %d, kills during a write (temporary file left): %d\n", kills, unloadable,
                duringAWrite);
    EXPECT_EQ(kills, rounds);
    EXPECT_EQ(unloadable, 0);
    EXPECT_EQ(statsFound, rounds) << "the statistics are written beside the other files, and a kill never loses them";
}

} // namespace
} // namespace vornisk
