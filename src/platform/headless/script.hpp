// The script format of headless runs: one command a line, '#' starts a comment.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vornisk {

enum class ScriptOp { dt, frames, down, move, up, right, wheel, key, text, resize, pause, dump, screenshot, quit, solveStep };

struct ScriptCommand {
    ScriptOp op = ScriptOp::frames;
    int line = 0;
    int slot = 0;
    double x = 0;
    double y = 0;
    double seconds = 0;
    long count = 0;
    int width = 0;
    int height = 0;
    int wheel = 0;
    int key = 0;
    std::string text;
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    // Empty when the script is valid; else "line N: what is wrong".
    std::string error;
};

ScriptParse script_parse(const std::string& source);

} // namespace vornisk
