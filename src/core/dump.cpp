// The headless dump's grids, written straight into the file.
#include "core/dump.hpp"

#include <cstdint>

namespace vornisk {

namespace {
// Keeps large grids out of the JSON tree. While a StreamedGrids is active, grid_to_json hands it a
// writer through defer and puts the returned placeholder in the tree; write later copies the
// finished text and runs the matching writer at each placeholder. Those writers refer to their
// grids, so the grids must live until write has run.
StreamedGrids* activeGrids = nullptr;
constexpr std::size_t bufferBytes = 64 * 1024;
} // namespace

StreamedGrids::StreamedGrids()
    : tag_("\x01grid@" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "#")
{
    activeGrids = this;
}

StreamedGrids::~StreamedGrids()
{
    // A newer object may have taken over as the active one, and must stay so.
    if (activeGrids == this) {
        activeGrids = nullptr;
    }
}

StreamedGrids* StreamedGrids::active()
{
    return activeGrids;
}

std::string StreamedGrids::defer(Writer writer)
{
    writers_.push_back(std::move(writer));
    return tag_ + std::to_string(writers_.size() - 1);
}

void StreamedGrids::write(const std::string& text, std::ostream& out)
{
    // In the JSON text the placeholder is a string whose first character is escaped.
    const std::string quotedTag = nlohmann::json(tag_).dump();
    // Without its closing quote the tag matches just before the digits of the index.
    const std::string open = quotedTag.substr(0, quotedTag.size() - 1);
    std::string buffer;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t found = text.find(open, at);
        if (found == std::string::npos) {
            out.write(text.data() + at, static_cast<std::streamsize>(text.size() - at));
            break;
        }
        out.write(text.data() + at, static_cast<std::streamsize>(found - at));
        std::size_t end = found + open.size();
        std::size_t index = 0;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            index = index * 10 + static_cast<std::size_t>(text[end] - '0');
            ++end;
        }
        if (index < writers_.size() && end < text.size() && text[end] == '"') {
            writers_[index](buffer, out);
            // Forced, because the text that follows goes straight to the stream and would overtake
            // a grid still in the buffer.
            flush_dump_buffer(buffer, out, true);
            at = end + 1;
        } else {
            // A tag with no valid index is copied as plain text.
            out.write(text.data() + found, static_cast<std::streamsize>(open.size()));
            at = found + open.size();
        }
    }
}

void flush_dump_buffer(std::string& buffer, std::ostream& out, bool force)
{
    if (force || buffer.size() >= bufferBytes) {
        out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        buffer.clear();
    }
}

void append_dump_number(std::string& buffer, double value)
{
    // Grids hold few distinct values: the text of the last one is kept.
    static double last = 0;
    static std::string lastText = "0.0";
    if (value != last || lastText.empty()) {
        last = value;
        lastText = nlohmann::json(value).dump();
    }
    buffer += lastText;
}

} // namespace vornisk
