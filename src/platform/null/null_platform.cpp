// A platform without SDL.
#include "platform/null/null_platform.hpp"

#include "core/runtime.hpp"

namespace vornisk {

void NullDisplay::set_window_size(int width, int height)
{
    windowWidth = width;
    windowHeight = height;
}

void NullDisplay::set_window_position(int x, int y)
{
    windowX = x;
    windowY = y;
}

void NullDisplay::set_gui_size(int width, int height)
{
    guiWidth = width;
    guiHeight = height;
}

PointerSample NullInput::pointer(int slot) const
{
    if (slot < 0 || slot >= pointerSlots) {
        return {};
    }
    return pointers[static_cast<std::size_t>(slot)];
}

void NullInput::end_frame()
{
    rightPressed = false;
    wheelTurns = 0;
    keys.clear();
    typed.clear();
}

void NullDraw::clear(Color color)
{
    ++calls;
    lastClear = color;
}

void NullDraw::fill_rect(double, double, double, double, Color, double)
{
    ++calls;
}

std::optional<std::string> MemoryFiles::read(const std::string& name) const
{
    const auto found = content.find(name);
    if (found == content.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool MemoryFiles::replace(const std::string& name, const std::string& text)
{
    if (!file_name_is_plain(name)) {
        return false;
    }
    content[name] = text;
    ++writes;
    return true;
}

bool MemoryFiles::remove(const std::string& name)
{
    return content.erase(name) > 0;
}

bool MemoryFiles::exists(const std::string& name) const
{
    return content.contains(name);
}

void NullPlatform::install()
{
    platform_install(Platform{&display, &input, &draw, &audio, &vibration, &files, &clock});
}

void NullPlatform::run_frame()
{
    clock.nowUs += clock.frameDeltaUs;
    runtime().run_frame();
    input.end_frame();
    display.isPaused = false;
}

void NullPlatform::run_frames(int count)
{
    for (int i = 0; i < count; ++i) {
        run_frame();
    }
}

} // namespace vornisk
