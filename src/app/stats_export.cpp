// The statistics exported from the command line.
#include "app/stats_export.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/printable.hpp"
#include "persist/game_stats.hpp"
#include "persist/stats_file.hpp"
#include "platform/disk_files.hpp"

namespace vornisk {

namespace {
// Loads the statistics into a GameStats, then prints them as a table, writes them as CSV, or both.
// Loading comes first, so a file that cannot be read ends the run before any output is made. The
// CSV file is opened for writing from scratch, which replaces what it held.
bool write_text(const std::string& path, const std::string& text, std::string& reason)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Kept before fclose, which may set errno itself.
    const int writeError = errno;
    // Buffered bytes may reach the disk only here, so a full disk can show up as a failed close
    // after a good fwrite.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        reason = std::strerror(written ? errno : writeError);
        return false;
    }
    return true;
}
} // namespace

int run_stats_export(const std::string& dataDir, bool table, const std::string& csvFile, std::FILE* out)
{
    const std::string path = (std::filesystem::path(dataDir) / statsFile).string();
    const std::string shownPath = printable_text(path, 200);
    GameStats stats;
    const FileRead file = load_regular_file(path, statsLimits.maxBytes);
    // A missing file skips the reading and leaves stats as constructed; the table and CSV are
    // still made from it.
    if (file.status != ReadStatus::missing) {
        if (!file.ok()) {
            std::fprintf(stderr, "vornisk: cannot read %s: %s\n", shownPath.c_str(), file.reason.c_str());
            return 1;
        }
        const ReadResult result = stats_read(file.content, stats);
        if (!result.read) {
            std::fprintf(stderr, "vornisk: %s is damaged (%s); the game will move it aside at its next start\n",
                         shownPath.c_str(), result.ignored.empty() ? "unreadable" : result.ignored.front().c_str());
            return 1;
        }
        // Entries left out do not fail the export: each is named on stderr and the rest is used.
        for (const std::string& what : result.ignored) {
            std::fprintf(stderr, "vornisk: %s: left out %s\n", shownPath.c_str(), printable_text(what, 200).c_str());
        }
    }
    if (table) {
        std::fputs(stats_table(stats).c_str(), out);
    }
    if (!csvFile.empty()) {
        std::string reason;
        // The table is already printed by now, so exit code 1 can follow a complete table.
        if (!write_text(csvFile, stats_csv(stats), reason)) {
            std::fprintf(stderr, "vornisk: cannot write %s: %s\n", printable_text(csvFile, 200).c_str(), reason.c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace vornisk
