// The cached atlas's file format: a fixed header, the tables, the boxes' texels.
//
//   magic "VRNKATL1", key (u64), page width and height, frame slots, level slots, frames,
//   entries (i32 each), payload bytes and checksum (u64 each); then per frame its first level
//   and level count, per entry its slot, level, width and height (i32 each); then the boxes.
// Numbers are in the machine's byte order: the file never leaves the machine.
#include "platform/sdl/sdl_atlas_cache.hpp"

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "platform/sdl/art_key.hpp"
#include "core/log.hpp"
#include "platform/disk_files.hpp"
#include "platform/sdl/sdl_atlas.hpp"

namespace vornisk {

namespace {

constexpr std::array<char, 8> magic{'V', 'R', 'N', 'K', 'A', 'T', 'L', '1'};
constexpr std::size_t headerBytes = 8 + 8 + 6 * 4 + 8 + 8;

// A 64-bit hash in four independent lanes (fast enough for megabytes at every start); it
// finds damage, it is no protection against a file made to pass.
std::uint64_t checksum(const char* data, std::size_t size)
{
    constexpr std::uint64_t prime = 0x9E3779B97F4A7C15ull;
    std::uint64_t lanes[4] = {1, 2, 3, 4};
    std::size_t at = 0;
    for (; at + 32 <= size; at += 32) {
        for (int lane = 0; lane < 4; ++lane) {
            std::uint64_t word = 0;
            std::memcpy(&word, data + at + 8 * static_cast<std::size_t>(lane), 8);
            lanes[lane] = (lanes[lane] ^ word) * prime;
            lanes[lane] ^= lanes[lane] >> 31;
        }
    }
    std::uint64_t hash = size;
    for (std::uint64_t lane : lanes) {
        hash = (hash ^ lane) * prime;
    }
    for (; at < size; ++at) {
        hash = (hash ^ static_cast<unsigned char>(data[at])) * prime;
    }
    return hash ^ (hash >> 29);
}

// The art's key with what else decides the layout: the page size and the format.
std::uint64_t cache_key(int pageWidth, int pageHeight)
{
    const std::string text = std::string(VORNISK_ART_KEY) + "/" + std::to_string(pageWidth) + "x" +
                             std::to_string(pageHeight) + "/" + std::string(magic.data(), magic.size());
    return checksum(text.data(), text.size());
}

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}
    template <typename T> void put(T value)
    {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        out_.append(bytes, sizeof(T));
    }

private:
    std::string& out_;
};

class Reader {
public:
    Reader(const std::string& in, std::size_t at) : in_(in), at_(at) {}
    template <typename T> bool get(T& value)
    {
        if (in_.size() - at_ < sizeof(T)) {
            return false;
        }
        std::memcpy(&value, in_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    std::size_t at() const { return at_; }

private:
    const std::string& in_;
    std::size_t at_;
};

} // namespace

std::size_t atlas_box_bytes(int width, int height)
{
    return static_cast<std::size_t>(width + 2 * atlasBorder) * static_cast<std::size_t>(height + 2 * atlasBorder) * 4;
}

std::size_t atlas_cache_overhead(std::size_t frames, std::size_t entries)
{
    return headerBytes + frames * 2 * 4 + entries * 4 * 4;
}

std::string atlas_cache_encode(AtlasCacheContent&& content)
{
    std::string front(magic.data(), magic.size());
    Writer out(front);
    out.put<std::uint64_t>(cache_key(content.pageWidth, content.pageHeight));
    out.put<std::int32_t>(content.pageWidth);
    out.put<std::int32_t>(content.pageHeight);
    out.put<std::int32_t>(content.frameSlots);
    out.put<std::int32_t>(content.levelSlots);
    out.put<std::int32_t>(static_cast<std::int32_t>(content.frameLevels.size()));
    out.put<std::int32_t>(static_cast<std::int32_t>(content.entries.size()));
    // The payload's size and checksum, filled in below.
    out.put<std::uint64_t>(0);
    out.put<std::uint64_t>(0);
    for (const auto& [first, count] : content.frameLevels) {
        out.put<std::int32_t>(first);
        out.put<std::int32_t>(count);
    }
    for (const AtlasCacheEntry& entry : content.entries) {
        out.put<std::int32_t>(entry.slot);
        out.put<std::int32_t>(entry.level);
        out.put<std::int32_t>(entry.width);
        out.put<std::int32_t>(entry.height);
    }
    // The boxes stay where they are (with room reserved, the front moves them in place).
    std::string file = std::move(content.texels);
    file.insert(0, front);
    const std::uint64_t payload = file.size() - headerBytes;
    const std::uint64_t sum = checksum(file.data() + headerBytes, file.size() - headerBytes);
    std::memcpy(file.data() + headerBytes - 16, &payload, 8);
    std::memcpy(file.data() + headerBytes - 8, &sum, 8);
    return file;
}

bool atlas_cache_decode(std::string bytes, int pageWidth, int pageHeight, int frames, AtlasCacheContent& content,
                        std::string& reason)
{
    content = AtlasCacheContent{};
    if (bytes.size() < headerBytes || std::memcmp(bytes.data(), magic.data(), magic.size()) != 0) {
        reason = "not an atlas cache of this game";
        return false;
    }
    Reader header(bytes, magic.size());
    std::uint64_t key = 0;
    std::int32_t width = 0, height = 0, frameSlots = 0, levelSlots = 0, frameCount = 0, entryCount = 0;
    std::uint64_t payload = 0, sum = 0;
    header.get(key);
    header.get(width);
    header.get(height);
    header.get(frameSlots);
    header.get(levelSlots);
    header.get(frameCount);
    header.get(entryCount);
    header.get(payload);
    header.get(sum);
    if (key != cache_key(pageWidth, pageHeight) || width != pageWidth || height != pageHeight) {
        reason = "made by another version of the art or for another page size";
        return false;
    }
    if (payload != bytes.size() - headerBytes) {
        reason = "truncated or too long";
        return false;
    }
    if (checksum(bytes.data() + headerBytes, bytes.size() - headerBytes) != sum) {
        reason = "damaged (checksum)";
        return false;
    }
    // Only a file that is whole gets here; the tables are still checked before any use, so
    // that no entry reads outside the file or the page.
    const auto bad = [&reason](const char* what) {
        reason = what;
        return false;
    };
    if (frameCount != frames || frameSlots != frames + 1 || levelSlots < 0 || entryCount < 0 ||
        entryCount > frameSlots + levelSlots) {
        return bad("tables that do not match the art");
    }
    Reader tables(bytes, headerBytes);
    content.pageWidth = width;
    content.pageHeight = height;
    content.frameSlots = frameSlots;
    content.levelSlots = levelSlots;
    content.frameLevels.resize(static_cast<std::size_t>(frameCount));
    for (auto& [first, count] : content.frameLevels) {
        std::int32_t f = 0, c = 0;
        if (!tables.get(f) || !tables.get(c) || f < 0 || c < 0 || c > levelSlots || f > levelSlots - c) {
            return bad("a frame's levels outside the table");
        }
        first = f;
        count = c;
    }
    std::vector<bool> taken(static_cast<std::size_t>(frameSlots + levelSlots), false);
    content.entries.resize(static_cast<std::size_t>(entryCount));
    for (AtlasCacheEntry& entry : content.entries) {
        std::int32_t slot = 0, level = 0, w = 0, h = 0;
        if (!tables.get(slot) || !tables.get(level) || !tables.get(w) || !tables.get(h)) {
            return bad("truncated tables");
        }
        const int slots = level == 0 ? frameSlots : levelSlots;
        if (slot < 0 || slot >= slots || level < 0 || w <= 0 || h <= 0 || w > pageWidth - 2 || h > pageHeight - 2) {
            return bad("an entry outside the tables or the page");
        }
        const std::size_t index = static_cast<std::size_t>(level == 0 ? slot : frameSlots + slot);
        if (taken[index]) {
            return bad("an image given twice");
        }
        taken[index] = true;
        entry = AtlasCacheEntry{slot, level, w, h, 0};
    }
    std::size_t at = tables.at();
    for (AtlasCacheEntry& entry : content.entries) {
        const std::size_t box = atlas_box_bytes(entry.width, entry.height);
        if (bytes.size() - at < box) {
            return bad("texels missing");
        }
        entry.offset = at;
        at += box;
    }
    if (at != bytes.size()) {
        return bad("bytes left over");
    }
    content.texels = std::move(bytes);
    return true;
}

bool atlas_cache_read(const std::string& cacheDir, std::size_t maxBytes, int pageWidth, int pageHeight, int frames,
                      AtlasCacheContent& content)
{
    FileRead file = load_regular_file((std::filesystem::path(cacheDir) / atlasCacheFile).string(), maxBytes);
    if (file.status == ReadStatus::missing) {
        return false;
    }
    std::string reason = file.reason;
    if (file.ok() && atlas_cache_decode(std::move(file.content), pageWidth, pageHeight, frames, content, reason)) {
        return true;
    }
    log("The cached pictures in ", cacheDir, " are not used (", reason, "): making them again");
    return false;
}

void atlas_cache_write(const std::string& cacheDir, AtlasCacheContent&& content)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(cacheDir, error);
    if (::access(cacheDir.c_str(), W_OK | X_OK) != 0) {
        log("No cache of the pictures: ", cacheDir, " cannot be written");
        return;
    }
    // Another start may be writing its own temporary file right now: only old ones go.
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(10);
    for (fs::directory_iterator it(cacheDir, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(atlasCacheFile, 0) == 0 && DiskFiles::is_temporary_name(name) &&
            it->is_regular_file(error) && it->last_write_time(error) < old) {
            fs::remove(it->path(), error);
        }
    }
    DiskFiles(cacheDir).replace(atlasCacheFile, atlas_cache_encode(std::move(content)));
}

} // namespace vornisk
