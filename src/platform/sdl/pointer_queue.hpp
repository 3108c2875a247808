// The presses and releases of the pointer slots as the platform's events bring them, handed
// to the game one change per slot and frame: a press and its release that both arrive between
// two frames (a quick click, a touchpad tap, a short touch) are still seen as a press held in
// one frame and released in the next.
#pragma once

#include <array>
#include <cstddef>

#include "platform/platform.hpp"

namespace vornisk {

class PointerQueue {
public:
    // Raw window positions. A press of a held slot and a release of a slot that is up change
    // nothing.
    void press(int slot, double x, double y);
    void release(int slot, double x, double y);
    // The pointer moved (or hovers) without a change of its held state.
    void move(int slot, double x, double y);
    // A state set from outside (a script): it takes effect at once, and what waited is dropped.
    void set(int slot, bool down, double x, double y);

    // At a frame start: each slot takes its next waiting change, if any. True for a slot whose
    // state or position changed since the last frame start.
    struct State {
        bool down = false;
        double x = 0;
        double y = 0;
    };
    bool advance(int slot, State& out);

    // Held, or with a change still waiting.
    bool busy(int slot) const;
    bool down(int slot) const;
    bool waiting(int slot) const;

private:
    // More changes than this between two frames (eight clicks) are not kept: the newest
    // press and its release are dropped together, so the held state never loses its pairing.
    static constexpr std::size_t capacity = 16;

    struct Change {
        bool down = false;
        double x = 0;
        double y = 0;
    };
    struct Slot {
        std::array<Change, capacity> waiting{};
        std::size_t first = 0;
        std::size_t count = 0;
        State shown;
        // The newest position of a pointer: shown once no change waits.
        double x = 0;
        double y = 0;
        bool moved = false;
        bool lastDown() const { return count > 0 ? waiting[(first + count - 1) % capacity].down : shown.down; }
    };
    void push(int slot, bool down, double x, double y);
    Slot* at(int slot);
    const Slot* at(int slot) const;

    std::array<Slot, pointerSlots> slots_{};
};

} // namespace vornisk
