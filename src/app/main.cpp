// The game's entry point: command line, backend, the frame loop.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/frame_loop.hpp"
#include "core/boot.hpp"
#include "core/runtime.hpp"
#include "platform/headless/script.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "screens/scenes.hpp"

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

    std::vector<ScriptCommand> script;
    if (!options.scriptFile.empty()) {
        std::ifstream file(options.scriptFile, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "vornisk: cannot read script %s\n", options.scriptFile.c_str());
            return 2;
        }
        std::ostringstream text;
        text << file.rdbuf();
        ScriptParse parse = script_parse(text.str());
        if (!parse.error.empty()) {
            std::fprintf(stderr, "vornisk: %s: %s\n", options.scriptFile.c_str(), parse.error.c_str());
            return 2;
        }
        script = std::move(parse.commands);
    }

    SdlBackend backend;
    std::string error;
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
