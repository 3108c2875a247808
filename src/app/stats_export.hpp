// vornisk --stats and --stats-csv: the statistics of a data directory, without a window.
#pragma once

#include <cstdio>
#include <string>

namespace vornisk {

// Reads DIR/stats.json (nothing there: no games yet) and prints the table to `out` when asked,
// writes the CSV to csvFile when one is named. The file is only read, never moved or changed,
// so a running game is not disturbed. Returns the exit code: 0, or 1 when the file could not
// be read at all or the CSV not written (said on stderr).
int run_stats_export(const std::string& dataDir, bool table, const std::string& csvFile, std::FILE* out);

} // namespace vornisk
