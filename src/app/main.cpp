// The game's entry point: command line, backend, the frame loop.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/app_icon.hpp"
#include "app/art_sheet.hpp"
#include "app/command_line.hpp"
#include "app/frame_loop.hpp"
#include "app/generate_report.hpp"
#include "app/stats_export.hpp"
#if defined(__EMSCRIPTEN__)
#include "app/web_main.hpp"
#endif
#include "core/log.hpp"
#include "core/printable.hpp"
#include "core/runtime.hpp"
#include "game/boot.hpp"
#include "game/game_start.hpp"
#include "platform/disk_files.hpp"
#include "platform/headless/script.hpp"
#include "platform/sdl/sdl_backend.hpp"

namespace {
// Scripts are a few KB; the limit keeps a huge file from filling memory.
constexpr std::size_t maxScriptBytes = 16u << 20;

// Lines the player reads on the terminal: a path may hold any byte.
constexpr std::size_t shownPathBytes = 200;

bool debug_log_asked(const vornisk::CommandLine& options)
{
    const char* variable = std::getenv("VORNISK_LOG");
    return options.log || (variable != nullptr && *variable != '\0' && std::strcmp(variable, "0") != 0);
}
} // namespace

int main(int argc, char** argv)
{
    using namespace vornisk;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const CommandLineParse parsed = command_line_parse(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "vornisk: %s\n%s", parsed.error.c_str(), command_line_usage().c_str());
        return 2;
    }
    const CommandLine& options = parsed.options;
    if (options.help) {
        std::printf("%s", command_line_usage().c_str());
        return 0;
    }
    if (options.version) {
        std::printf("vornisk %s\n", VORNISK_VERSION);
        return 0;
    }

    log_set_echo_debug(debug_log_asked(options));
    if (options.generate) {
        // Placement alone: no window, no renderer, no data directory.
        GenerateRun run;
        run.width = options.generateWidth;
        run.height = options.generateHeight;
        run.mines = options.generateMines;
        run.noGuess = options.noGuess;
        run.count = options.generateCount;
        run.seed = options.seed.value_or(1);
        return run_generate_report(run, stdout);
    }
    if (options.statsTable || !options.statsCsvFile.empty()) {
        // The data directory's file alone: no window, no lock (the file is only read).
        const std::string dataDir = options.backend.dataDir.empty() ? sdl_user_data_dir() : options.backend.dataDir;
        return run_stats_export(dataDir, options.statsTable, options.statsCsvFile, stdout);
    }
    if (!options.iconFile.empty()) {
        // Pixels from the art code alone: no window, no renderer, no data directory.
        return write_app_icon(options.iconSize, options.iconFile);
    }

    std::vector<ScriptCommand> script;
    if (!options.scriptFile.empty()) {
        const std::string shownPath = printable_text(options.scriptFile, shownPathBytes);
        // Only a regular file: a FIFO without a writer would wait for ever, a device never end.
        const FileRead file = load_regular_file(options.scriptFile, maxScriptBytes);
        if (!file.ok()) {
            std::fprintf(stderr, "vornisk: cannot read script %s: %s\n", shownPath.c_str(),
                         file.status == ReadStatus::missing ? "no such file" : file.reason.c_str());
            return 2;
        }
        ScriptParse parse = script_parse(file.content);
        if (!parse.error.empty()) {
            std::fprintf(stderr, "vornisk: %s: %s\n", shownPath.c_str(), parse.error.c_str());
            return 2;
        }
        script = std::move(parse.commands);
    }

    // On the heap: a web page keeps the backend after main() returns.
    auto ownedBackend = std::make_unique<SdlBackend>();
    SdlBackend& backend = *ownedBackend;
    std::string error;
    if (!options.artSheetFile.empty()) {
        // The sheet needs the renderer only: no game starts, and the player's data directory
        // stays free for a running game.
        SdlOptions sheetBackend = options.backend;
        sheetBackend.windowWidth = 64;
        sheetBackend.windowHeight = 64;
        const std::filesystem::path scratch =
            std::filesystem::temp_directory_path() / ("vornisk-art-sheet-" + std::to_string(::getpid()));
        sheetBackend.dataDir = scratch.string();
        if (!backend.open(sheetBackend, error)) {
            std::fprintf(stderr, "vornisk: %s\n", error.c_str());
            return 1;
        }
        const int code =
            write_art_sheet(backend, options.artSheetFile, options.backend.windowWidth, options.backend.windowHeight);
        backend.close();
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
        return code;
    }
    SdlOptions backendOptions = options.backend;
    const char* presentEvery = std::getenv("VORNISK_PRESENT_EVERY_FRAME");
    backendOptions.presentEveryFrame = presentEvery != nullptr && std::strcmp(presentEvery, "1") == 0;
    if (!backend.open(backendOptions, error)) {
        std::fprintf(stderr, "vornisk: %s\n", error.c_str());
        return 1;
    }
    platform_install(backend.facilities());
    startOptions.seed = options.seed;
    game_start();

    int code = 0;
    if (options.backend.headless) {
        code = run_script(backend, script);
    } else {
#if defined(__EMSCRIPTEN__)
        // The browser runs the frames from here on.
        run_in_page(std::move(ownedBackend));
        return 0;
#else
        run_windowed(backend);
#endif
    }
    runtime().reset();
    backend.close();
    return code;
}
