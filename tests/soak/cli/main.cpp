// vornisk_soak: the long soak run from the command line, with its figures. The frames are
// shared among --jobs processes (1 by default), each with its own seed and data directory;
// a process that crashes counts as a failure.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "soak/soak_run.hpp"

namespace {

using vornisk::soak::SoakStats;

// The first line a child hands its parent: the counters, then each screen and its frames.
// The failures it kept follow, one a line.
std::string stats_line(const SoakStats& s)
{
    // The six counters go out in the order in which add_stats_line() reads them back, so the two
    // functions have to change together. A child with 100 frames, 2 games, 1 win and 1 loss starts
    // its line with "100 2 1 1 0 0".
    std::string line = std::to_string(s.frames) + " " + std::to_string(s.games) + " " + std::to_string(s.wins) + " " +
                       std::to_string(s.losses) + " " + std::to_string(s.restarts) + " " +
                       std::to_string(s.invariantFailures);
    for (const auto& [screen, frames] : s.screens) {
        // The reader splits pairs at spaces and at the first '=', so a screen name must hold
        // neither.
        line += " " + screen + "=" + std::to_string(frames);
    }
    return line + "\n";
}

void add_stats_line(const std::string& line, SoakStats& total)
{
    long v[6] = {};
    int used = 0;
    // %n stores how many characters were read and is not counted in the result, so a full line
    // gives 6. For "100 2 1 1 0 0 board=90", used becomes 13 and the pairs are read from there. An
    // empty line, from a child that wrote nothing, fails here and becomes a failure of its own.
    if (std::sscanf(line.c_str(), "%ld %ld %ld %ld %ld %ld%n", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &used) != 6) {
        ++total.invariantFailures;
        total.failures.push_back("a soak process ended without its figures (a crash?)");
        return;
    }
    total.frames += v[0];
    total.games += v[1];
    total.wins += v[2];
    total.losses += v[3];
    total.restarts += v[4];
    total.invariantFailures += v[5];
    std::size_t at = static_cast<std::size_t>(used);
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \n", at);
        if (start == std::string::npos) {
            break;
        }
        // For the last pair end is npos, and substr() then takes the rest of the line.
        const std::size_t end = line.find_first_of(" \n", start);
        const std::string pair = line.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        if (eq != std::string::npos) {
            total.screens[pair.substr(0, eq)] += std::strtol(pair.c_str() + eq + 1, nullptr, 10);
        }
        at = end == std::string::npos ? line.size() : end;
    }
}

} // namespace

int main(int argc, char** argv)
{
    vornisk::soak::SoakOptions options;
    options.frames = 1'000'000;
    long jobs = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last, without its value, falls through to the usage text.
        const bool hasValue = i + 1 < argc;
        if (arg == "--frames" && hasValue) {
            options.frames = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--seed" && hasValue) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--restart-every" && hasValue) {
            options.framesPerRestart = std::strtod(argv[++i], nullptr);
        } else if (arg == "--jobs" && hasValue) {
            jobs = std::strtol(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: vornisk_soak [--frames N] [--seed S] [--restart-every FRAMES] [--jobs N]\n");
            return 2;
        }
    }
    // Text that is no number parses as 0 and is refused here for these three options. A
    // framesPerRestart of at least 1 also keeps 1 / framesPerRestart, the chance of a restart per
    // frame, at 1 or below.
    if (options.frames <= 0 || options.framesPerRestart < 1 || jobs < 1 || jobs > 64) {
        std::fprintf(stderr, "vornisk_soak: --frames and --restart-every must be positive, --jobs 1 to 64\n");
        return 2;
    }
    // Each child soaks its share and writes its figures to a pipe; its failures go to stderr.
    std::vector<int> pipes;
    std::vector<pid_t> children;
    for (long j = 0; j < jobs; ++j) {
        int fds[2];
        if (::pipe(fds) != 0) {
            std::perror("vornisk_soak: pipe");
            return 2;
        }
        // The parent closes its write end before the next fork, so each child alone holds the
        // write end of its pipe. That is what lets the read loop below see the end of the data
        // when the child exits.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            // The game's own log lines would drown the figures.
            if (std::freopen("/dev/null", "w", stdout) == nullptr || std::freopen("/dev/null", "w", stderr) == nullptr) {
                ::_exit(3);
            }
            auto share = options;
            // Neighbouring seeds keep the players apart: seed 5 with three jobs gives 5, 6 and 7.
            share.seed = options.seed + static_cast<std::uint64_t>(j);
            // The remainder goes to the first children, one frame each: 10 frames over 3 jobs are
            // 4, 3 and 3.
            share.frames = options.frames / jobs + (j < options.frames % jobs ? 1 : 0);
            const auto stats = vornisk::soak::run_soak(share);
            std::string line = stats_line(stats);
            for (const auto& failure : stats.failures) {
                line += "seed " + std::to_string(share.seed) + ": " + failure + "\n";
            }
            if (::write(fds[1], line.data(), line.size()) < 0) {
                ::_exit(3);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        pipes.push_back(fds[0]);
        children.push_back(pid);
    }
    SoakStats total;
    for (std::size_t j = 0; j < pipes.size(); ++j) {
        std::string line;
        char buffer[4096];
        // Each pipe is drained before its child is waited for. A child whose report is larger than
        // the pipe can hold blocks in write() until it is read, so waiting first could hang both.
        for (ssize_t n; (n = ::read(pipes[j], buffer, sizeof buffer)) > 0;) {
            line.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(pipes[j]);
        int status = 0;
        ::waitpid(children[j], &status, 0);
        // A child killed by a signal fails the first test; one that left through _exit(3) fails
        // the second.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ++total.invariantFailures;
            total.failures.push_back("soak process " + std::to_string(j) + " crashed or failed");
        }
        const std::size_t firstEnd = line.find('\n');
        add_stats_line(line.substr(0, firstEnd), total);
        // Here at is the newline before the next failure. Each failure ends with a newline of its
        // own, so the loop stops once nothing follows the last one.
        for (std::size_t at = firstEnd; at != std::string::npos && at + 1 < line.size();) {
            const std::size_t end = line.find('\n', at + 1);
            total.failures.push_back(line.substr(at + 1, end - at - 1));
            at = end;
        }
    }
    std::fputs(vornisk::soak::soak_report(total).c_str(), stdout);
    // Exit status 1 means failures were found; 2 is kept for bad arguments and a pipe that could
    // not be made.
    return total.invariantFailures == 0 ? 0 : 1;
}
