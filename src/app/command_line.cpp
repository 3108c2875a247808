// Parsing of the command line.
#include "app/command_line.hpp"

#include <charconv>

#include "app/app_icon.hpp"

namespace vornisk {

namespace {

// Turns the argument strings into options or one error message, and leaves printing and exiting to
// the caller. One pass over the arguments fills the options, with a flag's values taken from the
// arguments right after it; a chain of checks then refuses flags that do not go together. The
// first problem ends the parse, and the options read before it stay in the result, so a caller
// must look at the error first. The number helpers accept a text only when it is used up to its
// last character.
bool parse_size(const std::string& text, int& width, int& height)
{
    const auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const auto w = std::from_chars(begin, begin + x, width);
    const auto h = std::from_chars(begin + x + 1, end, height);
    // Each number must fill its side of the first x: 1366x768 passes, while x768, 1366x768x2 and
    // 0x600 fail. The outputs may already be written when this gives false.
    return w.ec == std::errc() && w.ptr == begin + x && h.ec == std::errc() && h.ptr == end && width >= 1 &&
           height >= 1 && width <= 16384 && height <= 16384;
}

// Both limits are included. Text such as 12a stops early and is refused, and a number too large
// for an int comes back as an error. A number outside the limits is still left in `out`.
bool parse_int(const std::string& text, int low, int high, int& out)
{
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), out);
    return parsed.ec == std::errc() && parsed.ptr == text.data() + text.size() && out >= low && out <= high;
}

} // namespace

// The numbers in this text are typed by hand: the icon sizes, the default of 100 boards and the
// range of --count must be changed here together with the constants and checks they describe.
std::string command_line_usage()
{
    return "Usage: vornisk [options]\n"
           "  --help               show this help and exit\n"
           "  --version            show the version and exit\n"
           "  --data-dir DIR       keep the settings and the saved game in DIR\n"
           "  --seed N             fixed random seed (the same games every run)\n"
           "  --window WxH         start as on a WxH display (headless: the simulated display)\n"
           "  --profile KIND       simulate desktop, android, ios or ipad\n"
           "  --headless           run without a display, driven by --script\n"
           "  --script FILE        the script of a headless run (see README)\n"
           "  --art-sheet FILE     with --headless: write every picture and font in every theme\n"
           "                       to the PNG FILE and exit (--window WxH: shrink it to fit)\n"
           "  --log                show the debug log on the terminal too (or VORNISK_LOG=1);\n"
           "                       it is always kept in vornisk.log in the data directory\n"
           "  --icon SIZE FILE     write the game's icon, SIZE x SIZE pixels (16 to 1024), to the\n"
           "                       PNG FILE and exit (needs no display)\n"
           "  --generate W H MINES place the mines of --count boards (100) of W x H cells,\n"
           "                       first press at the centre, seeds from --seed (1) on, and\n"
           "                       print the times and the spread of the mines (no display)\n"
           "  --no-guess           with --generate: boards cleared by logic alone\n"
           "  --count N            with --generate: how many boards (1 to 1000000)\n"
           "  --stats              print the statistics of every board played (from stats.json\n"
           "                       in the data directory) and exit (needs no display)\n"
           "  --stats-csv FILE     write the same table as CSV to FILE and exit\n"
           "Without a display (DISPLAY, WAYLAND_DISPLAY) only --headless, --icon, --generate and\n"
           "--stats run.\n"
           "\n"
           "Play: a press uncovers a cell (the first press opens a block of cells), a long press\n"
           "or a right click flags it, a press on a number whose flags match uncovers its other\n"
           "neighbours; drag to pan, pinch or turn the wheel to zoom. The setting \"Reverse\n"
           "Controls\", or the round button that \"Reverse Controls Button\" shows, swaps press and\n"
           "long press. F12 imports a board typed as one line, rows separated by the letter n:\n"
           "M a mine, F a flagged mine, a space an uncovered cell, anything else a covered cell.\n"
           "Keys: arrows, W/A/S/D or h/j/k/l move a cell cursor (Shift: five cells), Home/End\n"
           "and Page Up/Down jump to the ends, Tab to the next cell to solve; Space or Return\n"
           "uncovers or chords, F flags, I shows a safe cell, N starts a new game, + - 0 zoom.\n"
           "save.json's \"keys\" changes them. In the menus the arrows and Tab move, Enter or\n"
           "Space presses. Escape goes back; F1 or ? lists every key.\n";
}

// The list must start with the first option, without the program's name, which would be refused as
// unknown. An empty list is valid and leaves the defaults. When a flag with a value is repeated,
// the last value counts.
CommandLineParse command_line_parse(const std::vector<std::string>& arguments)
{
    CommandLineParse result;
    CommandLine& options = result.options;
    // The count has a default of 100, so its value cannot show whether --count was given; without
    // this, --count 100 would pass with no --generate.
    bool countGiven = false;
    // Returns a copy of the result with the message set, so that a failing branch can end the
    // parse in one statement.
    const auto fail = [&result](const std::string& message) {
        result.error = message;
        return result;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        // Takes the next argument and moves i onto it, so the loop does not read it as a flag. It
        // is taken whatever it looks like: after --script, the word --headless is a file name.
        // `flag` still refers to the option itself, and at the end of the list `out` stays
        // untouched.
        const auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) {
                return false;
            }
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (flag == "--help" || flag == "-h") {
            options.help = true;
        } else if (flag == "--version") {
            options.version = true;
        } else if (flag == "--log") {
            options.log = true;
        } else if (flag == "--headless") {
            options.backend.headless = true;
        } else if (flag == "--data-dir") {
            // An empty value is refused like a missing one.
            if (!value(text) || text.empty()) {
                return fail("--data-dir needs a directory");
            }
            options.backend.dataDir = text;
        } else if (flag == "--seed") {
            std::uint64_t seed = 0;
            if (!value(text)) {
                return fail("--seed needs a whole number");
            }
            const auto parsed = std::from_chars(text.data(), text.data() + text.size(), seed);
            // Both checks are needed: 12x parses as 12 but stops before the end, while a number
            // over 64 bits reaches the end with an error. A minus sign is refused, as the target
            // is unsigned.
            if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) {
                return fail("--seed needs a whole number, not '" + text + "'");
            }
            // Set only here, so that no seed and a seed of 0 remain different cases.
            options.seed = seed;
        } else if (flag == "--window") {
            if (!value(text) || !parse_size(text, options.backend.windowWidth, options.backend.windowHeight)) {
                return fail("--window needs a size such as 1366x768");
            }
        } else if (flag == "--profile") {
            if (!value(text)) {
                return fail("--profile needs desktop, android, ios or ipad");
            }
            SdlOptions& backend = options.backend;
            backend.simulateProfile = text != "desktop";
            // Cleared each time, so that --profile ipad followed by --profile android does not
            // keep the iPad device.
            backend.device = DeviceKind::other;
            if (text == "android") {
                backend.os = OsKind::android;
            } else if (text == "ios") {
                backend.os = OsKind::ios;
            } else if (text == "ipad") {
                backend.os = OsKind::ios;
                backend.device = DeviceKind::ipad;
            } else if (text != "desktop") {
                return fail("--profile needs desktop, android, ios or ipad, not '" + text + "'");
            }
        } else if (flag == "--script") {
            if (!value(text) || text.empty()) {
                return fail("--script needs a file");
            }
            options.scriptFile = text;
        } else if (flag == "--art-sheet") {
            if (!value(text) || text.empty()) {
                return fail("--art-sheet needs a file");
            }
            options.artSheetFile = text;
        } else if (flag == "--icon") {
            const std::string sizeNeeded = "--icon needs a size from " + std::to_string(appIconMinSize) + " to " +
                                           std::to_string(appIconMaxSize) + " and a file";
            if (!value(text)) {
                return fail(sizeNeeded);
            }
            const auto parsed = std::from_chars(text.data(), text.data() + text.size(), options.iconSize);
            // The size is checked before the file name is taken. An empty name must fail, because
            // the checks below read an empty iconFile as no --icon at all.
            if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() ||
                options.iconSize < appIconMinSize || options.iconSize > appIconMaxSize ||
                !value(options.iconFile) || options.iconFile.empty()) {
                return fail(sizeNeeded);
            }
        } else if (flag == "--generate") {
            const std::string needed = "--generate needs a width and a height from 1 to " +
                                       std::to_string(generateMaxSide) + " and a mine count from 0 to their cells";
            std::string w;
            std::string h;
            std::string m;
            // The order matters: the width and height are parsed first because their product
            // limits the mines. For 9 by 9 the mine count may be 0 to 81, and the largest product,
            // 4096 x 4096 = 16777216, fits an int.
            if (!value(w) || !value(h) || !value(m) ||
                !parse_int(w, 1, generateMaxSide, options.generateWidth) ||
                !parse_int(h, 1, generateMaxSide, options.generateHeight) ||
                !parse_int(m, 0, options.generateWidth * options.generateHeight, options.generateMines)) {
                return fail(needed);
            }
            options.generate = true;
        } else if (flag == "--stats") {
            options.statsTable = true;
        } else if (flag == "--stats-csv") {
            if (!value(text) || text.empty()) {
                return fail("--stats-csv needs a file");
            }
            options.statsCsvFile = text;
        } else if (flag == "--no-guess") {
            options.noGuess = true;
        } else if (flag == "--count") {
            if (!value(text) || !parse_int(text, 1, 1000000, options.generateCount)) {
                return fail("--count needs a whole number from 1 to 1000000");
            }
            countGiven = true;
        } else {
            // Plain words and empty arguments end up here too, since no option stands without a
            // flag.
            return fail("unknown option '" + flag + "'");
        }
    }
    // Help and version skip the checks on combinations, but not the errors above: --help with an
    // unknown option still fails.
    if (options.help || options.version) {
        return result;
    }
    // Comes before the early returns below, so that --stats with --count is refused as well.
    if (!options.generate && (options.noGuess || countGiven)) {
        return fail("--no-guess and --count run only with --generate");
    }
    // Both statistics flags may be given together. From here on, each mode refuses the ones it
    // cannot run with and returns, so a later check need not name an earlier mode.
    if (options.statsTable || !options.statsCsvFile.empty()) {
        if (options.generate || options.backend.headless || !options.scriptFile.empty() ||
            !options.artSheetFile.empty() || !options.iconFile.empty()) {
            return fail("--stats and --stats-csv cannot be combined with --generate, --headless, --script, "
                        "--art-sheet or --icon");
        }
        return result;
    }
    if (options.generate) {
        if (options.backend.headless || !options.scriptFile.empty() || !options.artSheetFile.empty() ||
            !options.iconFile.empty()) {
            return fail("--generate cannot be combined with --headless, --script, --art-sheet or --icon");
        }
        return result;
    }
    // Returns before the rules on --headless below, so --icon is accepted with or without it.
    if (!options.iconFile.empty()) {
        if (!options.artSheetFile.empty() || !options.scriptFile.empty()) {
            return fail("--icon cannot be combined with --art-sheet or --script");
        }
        return result;
    }
    // Must stay ahead of the next check: the art sheet is a headless run without a script, which
    // that check would refuse.
    if (!options.artSheetFile.empty()) {
        if (!options.backend.headless) {
            return fail("--art-sheet runs only with --headless");
        }
        if (!options.scriptFile.empty()) {
            return fail("--art-sheet and --script cannot be combined");
        }
        return result;
    }
    // What is left is the game itself, where --headless and --script are valid only as a pair;
    // with neither, it is a windowed run.
    if (options.backend.headless && options.scriptFile.empty()) {
        return fail("--headless needs --script FILE");
    }
    if (!options.backend.headless && !options.scriptFile.empty()) {
        return fail("--script runs only with --headless");
    }
    return result;
}

} // namespace vornisk
