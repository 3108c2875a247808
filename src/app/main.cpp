// The game's entry point: command line, backend, the frame loop.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_icon.hpp"
#include "app/art_sheet.hpp"
#include "app/command_line.hpp"
#include "app/frame_loop.hpp"
#include "core/boot.hpp"
#include "core/runtime.hpp"
#include "platform/headless/script.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "screens/scenes.hpp"

namespace {
// Scripts are a few KB; the limit keeps a device or an endless pipe from filling memory.
constexpr std::size_t maxScriptBytes = 16u << 20;

bool read_script_file(const std::string& path, std::string& text, std::string& problem)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        problem = "it is a directory";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        problem = std::strerror(errno);
        return false;
    }
    char buffer[64 * 1024];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(file.gcount()));
        if (text.size() > maxScriptBytes) {
            problem = "larger than 16 MiB";
            return false;
        }
    }
    if (file.bad()) {
        problem = "read error";
        return false;
    }
    return true;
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

    if (!options.iconFile.empty()) {
        // Pixels from the art code alone: no window, no renderer, no data directory.
        return write_app_icon(options.iconSize, options.iconFile);
    }

    std::vector<ScriptCommand> script;
    if (!options.scriptFile.empty()) {
        std::string text;
        std::string problem;
        if (!read_script_file(options.scriptFile, text, problem)) {
            std::fprintf(stderr, "vornisk: cannot read script %s: %s\n", options.scriptFile.c_str(), problem.c_str());
            return 2;
        }
        ScriptParse parse = script_parse(text);
        if (!parse.error.empty()) {
            std::fprintf(stderr, "vornisk: %s: %s\n", options.scriptFile.c_str(), parse.error.c_str());
            return 2;
        }
        script = std::move(parse.commands);
    }

    SdlBackend backend;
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
    if (!backend.open(options.backend, error)) {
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
        run_windowed(backend);
    }
    runtime().reset();
    backend.close();
    return code;
}
