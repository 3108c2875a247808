// Finding the data folder relative to the program.
#include "platform/asset_dir.hpp"

namespace vornisk {

namespace {

// Picks the data folder by testing places for a fonts subfolder. An override is tested alone and
// settles the matter either way; without one, the candidates are tested in order and the first
// match wins. On failure the caller gets an empty result and a message in error, which is left
// untouched on success.
bool holds_fonts(const std::filesystem::path& dir)
{
    std::error_code error;
    return std::filesystem::is_directory(dir / "fonts", error);
}

} // namespace

std::vector<std::filesystem::path> asset_dir_candidates(const std::filesystem::path& exeDir,
                                                        const std::string& installedRelative)
{
    std::vector<std::filesystem::path> candidates;
    if (!installedRelative.empty()) {
        // Normalising works on the text alone, without touching the disk: /usr/bin with
        // ../share/vornisk becomes /usr/share/vornisk.
        candidates.push_back((exeDir / installedRelative).lexically_normal());
    }
    candidates.push_back((exeDir / "assets").lexically_normal());
    candidates.push_back((exeDir / ".." / "assets").lexically_normal());
    return candidates;
}

std::optional<std::filesystem::path> find_asset_dir(const std::filesystem::path& exeDir,
                                                    const std::string& installedRelative,
                                                    const char* override, std::string& error)
{
    // An empty value counts as unset, so the search goes on to the candidates.
    if (override != nullptr && *override != '\0') {
        const std::filesystem::path dir(override);
        if (holds_fonts(dir)) {
            return dir;
        }
        error = std::string("the folder ") + override + " named by " + assetDirVariable + " holds no fonts/";
        return std::nullopt;
    }
    std::string tried;
    for (const std::filesystem::path& dir : asset_dir_candidates(exeDir, installedRelative)) {
        if (holds_fonts(dir)) {
            return dir;
        }
        tried += (tried.empty() ? "" : ", ") + dir.string();
    }
    error = "cannot find the game's fonts: looked for fonts/ in " + tried + " (" + assetDirVariable +
            " names the folder that holds them)";
    return std::nullopt;
}

} // namespace vornisk
