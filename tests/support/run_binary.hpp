// Runs the game binary as a user would, in a fresh temporary folder, and reads what it wrote.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace vornisk::test {

struct BinaryRun {
    std::filesystem::path folder;
    int exitCode = -1;
    std::string output;  // stdout and stderr together

    nlohmann::json read_json(const std::string& name) const
    {
        std::ifstream in(folder / name);
        return nlohmann::json::parse(in, nullptr, false);
    }
};

// Writes `script` to script.txt in a new folder and runs the game there with `arguments`
// (--script script.txt and --data-dir data are added when `script` is not empty). With
// `fresh` false the folder of an earlier run of that name is kept, data directory and all,
// as a player starts the game again. `launcher` comes before the binary on the command line
// (`env -u DISPLAY`, `setpriv ...`).
inline BinaryRun run_binary(const std::string& name, const std::string& arguments, const std::string& script,
                            bool fresh = true, const std::string& launcher = "")
{
    BinaryRun run;
    // The process id keeps runs of several checkouts on one machine apart.
    run.folder = std::filesystem::temp_directory_path() / ("vornisk-test-" + name + "-" + std::to_string(::getpid()));
    if (fresh) {
        std::filesystem::remove_all(run.folder);
    }
    std::filesystem::create_directories(run.folder);
    std::string command = "cd '" + run.folder.string() + "' && " + launcher + " '" VORNISK_BINARY "' " + arguments;
    if (!script.empty()) {
        std::ofstream(run.folder / "script.txt") << script;
        command += " --data-dir data --script script.txt";
    }
    command += " > output.txt 2>&1";
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(run.folder / "output.txt");
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

} // namespace vornisk::test
