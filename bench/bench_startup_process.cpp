// Start-up of the whole game process to its first presented frame, headless, beside a bare SDL
// program that opens the same renderer and presents one frame (bare/bare_first_frame.cpp).
// Each round starts both, one after the other, alternating which goes first, and times each
// process from its start to its exit; the peak resident memory is the child's ru_maxrss. The
// counters are the medians over the rounds and their ratios. Pin it to one CPU, as the children
// inherit the pinning:
//
//   taskset -c 5 build/bench/bench_startup_process
//
// (VORNISK_STARTUP_GAME=path/to/vornisk measures another build of the game the same way.)
//
// The game runs `--headless --script` on a script of one frame, with a data directory and a
// cache directory (VORNISK_CACHE_DIR) of its own that a first start fills, as a player's second
// start finds them. The counters cold_* are a first start's: an empty cache directory each
// round, beside the same bare runs (its first frame needs no pictures: the art is made, and the
// cache written, by the frames after it). The textured_*
// counters set the game beside the bare program run with --textured (an atlas-sized texture and
// the frame copied from a target texture, as every frame of the game is): textured_time_ratio
// and textured_rss_ratio are the game's figures over that program's.
//
// The first frames of the game show the background alone, and what they need no more than the
// bare program does is made later: the pictures, the frame target and its copy to the window.
// The menu_* counters are therefore the game's start to the first frame of the main menu (12
// frames, the pictures and text drawn), warm, beside the same bare runs: what the player waits
// for the menu, and where those costs now are.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
    double ms = 0;
    double rssMiB = 0;
    bool ok = false;
};

// Starts the program with its arguments, its output thrown away, and waits for it.
Run run_process(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return run;
    }
    int status = 0;
    rusage usage{};
    const pid_t waited = ::wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    run.ms = std::chrono::duration<double, std::milli>(end - start).count();
    run.rssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.ok = waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

void BM_StartupProcessVsBare(benchmark::State& state)
{
    const fs::path scratch = fs::temp_directory_path() / ("vornisk-startup-" + std::to_string(::getpid()));
    const fs::path cache = scratch / "cache";
    fs::create_directories(scratch / "data");
    const fs::path script = scratch / "first_frame.txt";
    std::ofstream(script) << "frames 1\n";
    const fs::path menuScript = scratch / "menu_frame.txt";
    std::ofstream(menuScript) << "frames 12\n";
    // The children inherit the cache directory.
    ::setenv("VORNISK_CACHE_DIR", cache.c_str(), 1);
    // VORNISK_STARTUP_GAME names another build's binary (to set an older version beside the
    // same references).
    const char* other = std::getenv("VORNISK_STARTUP_GAME");
    const std::string binary = other != nullptr && other[0] != '\0' ? other : VORNISK_GAME_PATH;
    const std::vector<std::string> game{binary, "--headless", "--seed", "1", "--window", "1366x768",
                                        "--data-dir", (scratch / "data").string(), "--script", script.string()};
    std::vector<std::string> menu = game;
    menu.back() = menuScript.string();
    const std::vector<std::string> bare{VORNISK_BARE_PATH, "--headless", "1366", "768"};
    const std::vector<std::string> textured{VORNISK_BARE_PATH, "--headless", "--textured", "1366", "768"};
    // A cache directory of its own, emptied each time, so the other runs keep finding theirs.
    const fs::path coldCache = scratch / "cold-cache";
    const auto cold_game = [&] {
        fs::remove_all(coldCache);
        ::setenv("VORNISK_CACHE_DIR", coldCache.c_str(), 1);
        const Run run = run_process(game);
        ::setenv("VORNISK_CACHE_DIR", cache.c_str(), 1);
        return run;
    };
    // A first start of each fills the directories and the system's file caches (the menu's
    // fills the cache of the pictures).
    if (!run_process(menu).ok || !run_process(game).ok || !run_process(bare).ok || !run_process(textured).ok) {
        state.SkipWithError("a start-up failed: run the two command lines by hand to see why");
        fs::remove_all(scratch);
        return;
    }
    std::vector<double> gameMs, bareMs, coldMs, texturedMs, menuMs, gameRss, bareRss, coldRss, texturedRss, menuRss;
    int round = 0;
    for (auto _ : state) {
        // The five starts in turn, each round beginning with another.
        Run g, b, c, t, m;
        for (int i = 0; i < 5; ++i) {
            switch ((round + i) % 5) {
            case 0: g = run_process(game); break;
            case 1: b = run_process(bare); break;
            case 2: c = cold_game(); break;
            case 3: t = run_process(textured); break;
            default: m = run_process(menu); break;
            }
        }
        ++round;
        if (!g.ok || !b.ok || !c.ok || !t.ok || !m.ok) {
            state.SkipWithError("a start-up failed");
            break;
        }
        state.SetIterationTime(g.ms / 1000);
        gameMs.push_back(g.ms);
        bareMs.push_back(b.ms);
        coldMs.push_back(c.ms);
        texturedMs.push_back(t.ms);
        texturedRss.push_back(t.rssMiB);
        gameRss.push_back(g.rssMiB);
        bareRss.push_back(b.rssMiB);
        coldRss.push_back(c.rssMiB);
        menuMs.push_back(m.ms);
        menuRss.push_back(m.rssMiB);
    }
    fs::remove_all(scratch);
    const double gm = median(gameMs), bm = median(bareMs), cm = median(coldMs);
    const double gr = median(gameRss), br = median(bareRss), cr = median(coldRss);
    state.counters["game_ms"] = gm;
    state.counters["bare_ms"] = bm;
    state.counters["time_ratio"] = bm > 0 ? gm / bm : 0;
    state.counters["game_rss_MiB"] = gr;
    state.counters["bare_rss_MiB"] = br;
    state.counters["rss_ratio"] = br > 0 ? gr / br : 0;
    state.counters["cold_ms"] = cm;
    state.counters["cold_time_ratio"] = bm > 0 ? cm / bm : 0;
    state.counters["cold_rss_MiB"] = cr;
    state.counters["cold_rss_ratio"] = br > 0 ? cr / br : 0;
    const double tm = median(texturedMs), tr = median(texturedRss);
    state.counters["textured_ms"] = tm;
    state.counters["textured_time_ratio"] = tm > 0 ? gm / tm : 0;
    state.counters["textured_rss_MiB"] = tr;
    state.counters["textured_rss_ratio"] = tr > 0 ? gr / tr : 0;
    const double mm = median(menuMs), mr = median(menuRss);
    state.counters["menu_ms"] = mm;
    state.counters["menu_time_ratio"] = bm > 0 ? mm / bm : 0;
    state.counters["menu_rss_MiB"] = mr;
    state.counters["menu_rss_ratio"] = br > 0 ? mr / br : 0;
}
BENCHMARK(BM_StartupProcessVsBare)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

} // namespace

BENCHMARK_MAIN();
