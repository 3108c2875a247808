// The private X session: processes started and ended by their own ids, tools run through the
// shell with a clean environment.
#include "desktop/x_session.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vornisk::test {

namespace {
// What the sanitizer build's launcher sets for the game; the X tools must not get it.
constexpr const char* sanitizerVariables[] = {"LD_PRELOAD", "LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"};

std::string clean_env_prefix()
{
    std::string prefix = "env";
    for (const char* name : sanitizerVariables) {
        prefix += std::string(" -u ") + name;
    }
    return prefix;
}

// Runs `argv` in a child process; its output goes to `log`. `keepFd` stays open in the child.
pid_t spawn(const std::vector<std::string>& argv, const std::filesystem::path& log, bool cleanEnv,
            const std::string& display, int keepFd = -1)
{
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    if (cleanEnv) {
        for (const char* name : sanitizerVariables) {
            unsetenv(name);
        }
    }
    if (!display.empty()) {
        setenv("DISPLAY", display.c_str(), 1);
    }
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    for (int fd = 3; fd < 256; ++fd) {
        if (fd != keepFd) {
            close(fd);
        }
    }
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

void end_process(pid_t& pid, int signal)
{
    if (pid <= 0) {
        return;
    }
    kill(pid, signal);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

bool have_tool(const std::string& name)
{
    return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}
} // namespace

XSession::Start XSession::start(const std::filesystem::path& folder, std::string& why)
{
    folder_ = folder;
    std::filesystem::create_directories(folder_);
    for (const char* tool : {"Xvfb", "xdotool", "xwininfo", "import", "openbox", "wmctrl"}) {
        if (!have_tool(tool)) {
            why = std::string(tool) + " is not installed (scripts/common.sh installs it)";
            return Start::noServer;
        }
    }
    // Servers started at the same moment by parallel runs can race for one display number,
    // and the loser's window manager then finds no display: a session that does not come up
    // is started afresh, on the number its new server picks.
    Start result = Start::failed;
    for (int attempt = 0; attempt < 3 && result == Start::failed; ++attempt) {
        result = start_session(why);
    }
    return result;
}

XSession::Start XSession::start_session(std::string& why)
{
    // Xvfb picks a free display number and writes it to the pipe: runs in parallel never meet.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        why = "no pipe";
        return Start::noServer;
    }
    xvfb_ = spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                   std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24", "-nolisten", "tcp"},
                  folder_ / "xvfb.log", true, "", pipeFds[1]);
    close(pipeFds[1]);
    std::string number;
    char c = 0;
    // Xvfb writes the number once it listens; a server that cannot start closes the pipe.
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(pipeFds[0]);
    if (number.empty()) {
        std::ifstream log(folder_ / "xvfb.log");
        std::stringstream text;
        text << log.rdbuf();
        why = "Xvfb did not start: " + text.str();
        end_process(xvfb_, SIGTERM);
        return Start::noServer;
    }
    display_ = ":" + number;
    // Its own settings and cache folders, no session manager: instances of parallel runs
    // share nothing.
    const std::string home = (folder_ / "wm").string();
    wm_ = spawn({"env", "XDG_CONFIG_HOME=" + home, "XDG_CACHE_HOME=" + home, "XDG_DATA_HOME=" + home,
                 "openbox", "--sm-disable"},
                folder_ / "openbox.log", true, display_);
    bool wmEnded = false;
    const bool wmUp = wait_until(
        [this, &wmEnded] {
            wmEnded = waitpid(wm_, nullptr, WNOHANG) == wm_;
            return wmEnded || run("wmctrl -m").exitCode == 0;
        },
        std::chrono::seconds(60));
    if (wmEnded) {
        wm_ = -1;
    }
    if (!wmUp || wmEnded) {
        std::ifstream log(folder_ / "openbox.log");
        std::stringstream text;
        text << log.rdbuf();
        why = "the window manager did not start on " + display_ + ": " + text.str();
        stop();
        return Start::failed;
    }
    return Start::running;
}

void XSession::stop()
{
    kill_game();
    end_process(wm_, SIGTERM);
    end_process(xvfb_, SIGTERM);
}

CommandResult XSession::run(const std::string& command) const
{
    CommandResult result;
    const std::string line = clean_env_prefix() + " DISPLAY=" + display_ + " " + command + " 2>&1";
    FILE* pipe = popen(line.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        result.output.append(buffer, n);
    }
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool XSession::start_game(const std::vector<std::string>& arguments, std::string& why)
{
    std::vector<std::string> argv{std::string(VORNISK_BINARY)};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // A sanitizer build starts slowly on a loaded machine: the wait is generous. On a machine
    // running many suites at once a window has, rarely, never been found at all; the game is
    // then started once more, and what was seen is kept for the message should that fail too.
    std::string seen;
    for (int attempt = 0; attempt < 2; ++attempt) {
        game_ = spawn(argv, folder_ / "game.log", false, display_);
        const CommandResult found =
            run("timeout 60 xdotool search --sync --onlyvisible --pid " + std::to_string(game_) + " --name '^Vornisk$'");
        window_ = std::strtoul(found.output.c_str(), nullptr, 10);
        if (found.exitCode == 0 && window_ != 0) {
            return true;
        }
        const bool alive = game_ > 0 && waitpid(game_, nullptr, WNOHANG) == 0;
        if (!alive) {
            game_ = -1;  // reaped, or never started
        }
        seen += "attempt " + std::to_string(attempt + 1) + ": search exit " + std::to_string(found.exitCode) + " " +
                found.output + (alive ? "game running; " : "game ended; ") +
                "windows named Vornisk: " + run("xdotool search --name Vornisk").output + game_log() + "\n";
        kill_game();
    }
    why = "no game window: " + seen;
    return false;
}

int XSession::wait_game(std::chrono::seconds limit)
{
    int code = -1;
    wait_until(
        [&] {
            int status = 0;
            if (game_ > 0 && waitpid(game_, &status, WNOHANG) == game_) {
                game_ = -1;
                code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return true;
            }
            return game_ <= 0;
        },
        limit);
    return code;
}

std::string XSession::game_log() const
{
    std::ifstream log(folder_ / "game.log");
    std::stringstream text;
    text << log.rdbuf();
    return text.str();
}

void XSession::kill_game()
{
    end_process(game_, SIGKILL);
    window_ = 0;
}

Rect XSession::window_rect() const
{
    Rect rect;
    // xwininfo gives the place on the screen; xdotool's counts the frame's offset twice.
    const CommandResult info = run("xwininfo -id " + std::to_string(window_));
    std::istringstream in(info.output);
    for (std::string line; std::getline(in, line);) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const std::string key = line.substr(0, colon);
        const int value = std::atoi(line.c_str() + colon + 1);
        if (key == "  Absolute upper-left X") {
            rect.x = value;
        } else if (key == "  Absolute upper-left Y") {
            rect.y = value;
        } else if (key == "  Width") {
            rect.width = value;
        } else if (key == "  Height") {
            rect.height = value;
        }
    }
    return rect;
}

ScreenShot XSession::shot() const
{
    ScreenShot picture;
    const std::filesystem::path file = folder_ / "screen.rgba";
    if (run("import -window root -depth 8 rgba:" + file.string()).exitCode != 0) {
        return picture;
    }
    const std::size_t bytes = static_cast<std::size_t>(screenWidth) * screenHeight * 4;
    std::error_code error;
    if (std::filesystem::file_size(file, error) != bytes) {
        return picture;
    }
    picture.rgba.resize(bytes);
    std::ifstream in(file, std::ios::binary);
    if (in.read(reinterpret_cast<char*>(picture.rgba.data()), static_cast<std::streamsize>(bytes))) {
        picture.width = screenWidth;
        picture.height = screenHeight;
    } else {
        picture.rgba.clear();
    }
    return picture;
}

void XSession::keep_shot(const std::string& name) const
{
    if (const char* dir = std::getenv("VORNISK_DESKTOP_SHOTS")) {
        std::filesystem::create_directories(dir);
        run("import -window root '" + (std::filesystem::path(dir) / (name + ".png")).string() + "'");
    }
}

void XSession::click(int x, int y, int button) const
{
    run("xdotool mousemove --window " + std::to_string(window_) + " " + std::to_string(x) + " " +
        std::to_string(y) + " click " + std::to_string(button));
}

void XSession::press(int x, int y) const
{
    run("xdotool mousemove --window " + std::to_string(window_) + " " + std::to_string(x) + " " +
        std::to_string(y) + " mousedown 1");
}

void XSession::release() const
{
    run("xdotool mouseup 1");
}

bool near(Color a, Color b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

Rect color_box(const ScreenShot& shot, const Rect& area, Color color, int tolerance)
{
    int x0 = area.x + area.width;
    int y0 = area.y + area.height;
    int x1 = area.x - 1;
    int y1 = area.y - 1;
    for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, shot.height); ++y) {
        for (int x = std::max(area.x, 0); x < std::min(area.x + area.width, shot.width); ++x) {
            if (near(shot.at(x, y), color, tolerance)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    return x1 < x0 ? Rect{} : Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

int count_color(const ScreenShot& shot, const Rect& area, Color color, int tolerance)
{
    int count = 0;
    for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, shot.height); ++y) {
        for (int x = std::max(area.x, 0); x < std::min(area.x + area.width, shot.width); ++x) {
            count += near(shot.at(x, y), color, tolerance) ? 1 : 0;
        }
    }
    return count;
}

} // namespace vornisk::test
