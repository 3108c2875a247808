// Where the game's data (its fonts) lies: found relative to the running program, so that the
// same binary works in its build folder, installed under any prefix, or moved with its tree.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vornisk {

// The environment variable that names the data folder outright (tests, packagers).
inline constexpr const char* assetDirVariable = "VORNISK_ASSET_DIR";

// The folders tried, in order, for a program in `exeDir`: the installed layout
// (`installedRelative` from the binary, e.g. ../share/vornisk), then the build tree's
// `assets` next to the binary and one level up (tests and benchmarks live in sub-folders).
std::vector<std::filesystem::path> asset_dir_candidates(const std::filesystem::path& exeDir,
                                                        const std::string& installedRelative);

// The data folder: the override when one is given (it must hold fonts/), else the first
// candidate that holds fonts/. Empty, with a message naming every place looked at, when none does.
std::optional<std::filesystem::path> find_asset_dir(const std::filesystem::path& exeDir,
                                                    const std::string& installedRelative,
                                                    const char* override, std::string& error);

} // namespace vornisk
