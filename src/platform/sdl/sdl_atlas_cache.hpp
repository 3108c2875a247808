// The packed pictures kept in a file of the cache directory between runs: the boxes exactly
// as they were uploaded (borders and bleeding done) in their packing order, and the tables
// that say which frame each one is. A start that finds a matching file uploads the boxes and
// makes no picture.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vornisk {

struct AtlasCacheEntry {
    // Which image this is: level 0 is a frame (slot into the frames), otherwise a smaller
    // copy (slot into the levels).
    int slot = 0;
    int level = 0;
    // The image's size; its box has the atlas's border around it.
    int width = 0;
    int height = 0;
    // Where its box's texels begin in AtlasCacheContent::texels (decoding; encoding takes the
    // boxes one after the other in the entries' order).
    std::size_t offset = 0;
};

struct AtlasCacheContent {
    int pageWidth = 0;
    int pageHeight = 0;
    int frameSlots = 0;
    int levelSlots = 0;
    // Per frame: its first smaller copy and how many it has.
    std::vector<std::pair<int, int>> frameLevels;
    std::vector<AtlasCacheEntry> entries;
    // The boxes (decoded: the whole file, which holds them).
    std::string texels;
};

inline constexpr const char* atlasCacheFile = "atlas.bin";

// Bytes of a box of an image of this size.
std::size_t atlas_box_bytes(int width, int height);

// The file in `cacheDir` decoded as atlas_cache_decode does; false when there is none (quietly)
// or it is not taken (with one log line that says why). `maxBytes` bounds what is read.
bool atlas_cache_read(const std::string& cacheDir, std::size_t maxBytes, int pageWidth, int pageHeight, int frames,
                      AtlasCacheContent& content);
// Writes the file through the crash-safe replace of the data directory's files. A cache
// directory that cannot be made or written costs one log line and the next start's time; a
// temporary file that a start killed while writing left behind is removed once it is old.
void atlas_cache_write(const std::string& cacheDir, AtlasCacheContent&& content);

// Bytes of the file beyond the boxes: reserved in the texels' string beforehand, the encoding
// makes the file in that string's memory.
std::size_t atlas_cache_overhead(std::size_t frames, std::size_t entries);
// The file's bytes.
std::string atlas_cache_encode(AtlasCacheContent&& content);
// The content of a file made by atlas_cache_encode for this art and page size, or false with
// the reason: another version's or program's file, a damaged one (checksum), a truncated one,
// tables that do not add up. `frames` is the number of frames the art has now.
bool atlas_cache_decode(std::string bytes, int pageWidth, int pageHeight, int frames, AtlasCacheContent& content,
                        std::string& reason);

} // namespace vornisk
