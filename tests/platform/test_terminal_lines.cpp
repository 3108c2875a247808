// What a player sees on the terminal: one line per real condition in the game's words, the
// debug lines in the data directory's log file (and on the terminal when asked).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/log.hpp"
#include "platform/sdl/audio_library_log.hpp"
#include "platform/sdl/openal_audio.hpp"
#include "support/run_binary.hpp"

namespace vornisk {
namespace {

// Started as a process of its own by the sound library test below: the speaker opens with
// the log routed as in the game (no sink), and the process ends at once.
const bool audioChild = [] {
    const char* mode = std::getenv("VORNISK_AUDIO_LOG_CHILD");
    if (mode == nullptr) {
        return false;
    }
    log_set_echo_debug(std::string(mode) == "echo");
    audio_library_log_quiet(log_echo_debug());
    {
        OpenAlAudio speaker("");
    }
    std::fflush(stderr);
    std::_Exit(0);
}();

std::string text_of(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A display number that no X server on this machine has taken.
int free_display()
{
    for (int n = 90;; ++n) {
        const std::string number = std::to_string(n);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + number) && !std::filesystem::exists("/tmp/.X" + number + "-lock")) {
            return n;
        }
    }
}

// Every variable that could lead SDL to a display; a bound keeps a wrong start from hanging the test.
const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER";
const std::string bound = " timeout 60";

TEST(NoDisplay, AWindowedStartNamesTheCauseInOneLineAndExitsWithCodeOne)
{
    if (std::filesystem::exists("/dev/dri")) {
        GTEST_SKIP() << "this machine has a graphics device that can show a window without a display server";
    }
    const std::string display = ":" + std::to_string(free_display());
    struct Case {
        std::string environment;
        std::string cause;
    };
    for (const Case& c : {Case{noDisplay, "no display (DISPLAY and WAYLAND_DISPLAY are unset)"},
                          Case{noDisplay + " DISPLAY=" + display, "could not open the display DISPLAY=" + display}}) {
        const test::BinaryRun run = test::run_binary("no-display", "--data-dir data", "", true, c.environment + bound);
        const std::string line = "vornisk: cannot open a window: " + c.cause + "; --headless runs without one\n";
        EXPECT_EQ(run.exitCode, 1) << c.environment;
        EXPECT_EQ(run.output, line);
        // The log file keeps why the run ended.
        EXPECT_NE(text_of(run.folder / "data/vornisk.log").find(line), std::string::npos);
    }

    // What needs no window still works there.
    const test::BinaryRun help = test::run_binary("no-display-help", "--help", "", true, noDisplay + bound);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.output.rfind("Usage: vornisk", 0), 0u) << help.output;
    const test::BinaryRun version = test::run_binary("no-display-version", "--version", "", true, noDisplay + bound);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "vornisk " VORNISK_VERSION "\n");
    const test::BinaryRun headless =
        test::run_binary("no-display-headless", "--headless", "frames 2\ndump out.json\n", true, noDisplay + bound);
    EXPECT_EQ(headless.exitCode, 0) << headless.output;
    EXPECT_TRUE(std::filesystem::exists(headless.folder / "out.json"));
}


TEST(TerminalLines, ThePlayerSeesOnlyTheLinesMeantForThePlayerAndTheLogFileKeepsEveryLine)
{
    const std::string arguments = "--headless --seed 7 --window 1366x768";
    const test::BinaryRun first = test::run_binary("log-lines", arguments, "frames 20\n");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(first.output, "");
    // A damaged settings file: the player is told it was moved aside.
    std::ofstream(first.folder / "data/save.json") << "{";
    const test::BinaryRun played = test::run_binary("log-lines", arguments, text_of(std::filesystem::path(VORNISK_TEST_SOURCE_DIR) / "scripts/first_game.txt"),
                                                    false);
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const std::string playerLine = "save.json: not read: the file (not JSON); moved to save.json.bad\n";
    EXPECT_EQ(played.output, playerLine);
    const std::string log = text_of(played.folder / "data/vornisk.log");
    for (const char* line : {"reset cam\n", "New surface\n", "Calculated the grid in "}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
    }
    EXPECT_NE(log.find(playerLine), std::string::npos) << log;
    // The run before's log is the one older copy.
    const std::string older = text_of(played.folder / "data/vornisk.log.1");
    EXPECT_NE(older.find("reset cam\n"), std::string::npos);
    EXPECT_EQ(older.find("Calculated the grid in "), std::string::npos);

    // Asked for, the debug lines show on the terminal too (the saved game is read back).
    for (const auto& [option, launcher] : {std::pair{" --log", ""}, {"", "env VORNISK_LOG=1"}}) {
        const test::BinaryRun shown = test::run_binary("log-lines", arguments + option, "frames 20\n", false, launcher);
        ASSERT_EQ(shown.exitCode, 0) << shown.output;
        EXPECT_NE(shown.output.find("reset cam\n"), std::string::npos) << shown.output;
        EXPECT_NE(shown.output.find("VALUE WE DECODE: "), std::string::npos) << shown.output;
    }
    // Two starts later the played run's log is gone: one older copy is kept, no more.
    EXPECT_EQ(text_of(played.folder / "data/vornisk.log.1").find("save.json: not read"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(played.folder / "data/vornisk.log.2"));
}

TEST(TerminalLines, TextFromAFileReachesTheTerminalAndTheLogFileWithoutItsControlBytes)
{
    const test::BinaryRun first = test::run_binary("log-escapes", "--headless", "frames 1\n");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    std::ofstream(first.folder / "data/save.json") << R"({"theme": "\u001b[2JX"})";
    const test::BinaryRun run = test::run_binary("log-escapes", "--headless", "frames 20\n", false);
    const std::string line = "save.json: ignored theme \"\\x1b[2JX\" (no such theme); moved to save.json.bad\n";
    EXPECT_EQ(run.output, line);
    EXPECT_EQ(text_of(run.folder / "data/vornisk.log").rfind(line, 0), 0u);
}

// The sound libraries in a process of their own: each reads its settings once per process.
std::string audio_child_output(const std::string& mode)
{
    const std::filesystem::path output =
        std::filesystem::temp_directory_path() / ("vornisk-audio-log-" + std::to_string(::getpid()) + ".txt");
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(out, 2);
        // ALSA alone, on a card that is nowhere: its errors come on any machine.
        ::setenv("ALSOFT_DRIVERS", "alsa", 1);
        ::setenv("ALSA_CARD", "VorniskNoSuchCard", 1);
        ::unsetenv("ALSOFT_LOGLEVEL");
        ::setenv("VORNISK_AUDIO_LOG_CHILD", mode.c_str(), 1);
        ::execl("/proc/self/exe", "/proc/self/exe", "--gtest_filter=-*", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string text = text_of(output);
    std::filesystem::remove(output);
    return text;
}

TEST(TerminalLines, WithoutASoundCardThePlayerGetsTheGamesOneLineAndNoLibraryMessages)
{
    EXPECT_EQ(audio_child_output("quiet"), "No audio device: sounds are off\n");
    // ALSA's messages are debug lines: shown when the debug log is.
    const std::string shown = audio_child_output("echo");
    EXPECT_NE(shown.find("ALSA lib "), std::string::npos) << shown;
    EXPECT_NE(shown.find("No audio device: sounds are off\n"), std::string::npos) << shown;
}

} // namespace
} // namespace vornisk
