// vornisk_soak: the long soak run from the command line, with its figures.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "soak/soak_run.hpp"

int main(int argc, char** argv)
{
    vornisk::soak::SoakOptions options;
    options.frames = 1'000'000;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--frames" && hasValue) {
            options.frames = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--seed" && hasValue) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--restart-every" && hasValue) {
            options.framesPerRestart = std::strtod(argv[++i], nullptr);
        } else if (arg == "--data-dir" && hasValue) {
            options.dataDir = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: vornisk_soak [--frames N] [--seed S] [--restart-every FRAMES] [--data-dir DIR]\n");
            return 2;
        }
    }
    if (options.frames <= 0 || options.framesPerRestart < 1) {
        std::fprintf(stderr, "vornisk_soak: --frames and --restart-every must be positive\n");
        return 2;
    }
    const auto stats = vornisk::soak::run_soak(options);
    std::fputs(vornisk::soak::soak_report(stats).c_str(), stdout);
    return stats.invariantFailures == 0 ? 0 : 1;
}
