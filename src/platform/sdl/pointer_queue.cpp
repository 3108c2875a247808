// One held-state change per slot and frame, in the order the events came.
#include "platform/sdl/pointer_queue.hpp"

namespace vornisk {

PointerQueue::Slot* PointerQueue::at(int slot)
{
    return slot >= 0 && slot < pointerSlots ? &slots_[static_cast<std::size_t>(slot)] : nullptr;
}

const PointerQueue::Slot* PointerQueue::at(int slot) const
{
    return slot >= 0 && slot < pointerSlots ? &slots_[static_cast<std::size_t>(slot)] : nullptr;
}

void PointerQueue::push(int slot, bool down, double x, double y)
{
    Slot* s = at(slot);
    if (s == nullptr) {
        return;
    }
    s->x = x;
    s->y = y;
    s->moved = true;
    if (s->lastDown() == down) {
        return;
    }
    if (s->count == capacity) {
        // Full: the change before this one is the opposite of it, so the two cancel out.
        --s->count;
        return;
    }
    s->waiting[(s->first + s->count) % capacity] = Change{down, x, y};
    ++s->count;
}

void PointerQueue::press(int slot, double x, double y)
{
    push(slot, true, x, y);
}

void PointerQueue::release(int slot, double x, double y)
{
    push(slot, false, x, y);
}

void PointerQueue::move(int slot, double x, double y)
{
    if (Slot* s = at(slot)) {
        s->x = x;
        s->y = y;
        s->moved = true;
    }
}

void PointerQueue::set(int slot, bool down, double x, double y)
{
    if (Slot* s = at(slot)) {
        s->count = 0;
        s->shown = State{down, x, y};
        s->x = x;
        s->y = y;
        s->moved = false;
    }
}

bool PointerQueue::advance(int slot, State& out)
{
    Slot* s = at(slot);
    if (s == nullptr) {
        return false;
    }
    if (s->count > 0) {
        // The change is shown where it happened; the pointer's later moves wait with it.
        const Change& change = s->waiting[s->first];
        s->shown = State{change.down, change.x, change.y};
        s->first = (s->first + 1) % capacity;
        --s->count;
        out = s->shown;
        return true;
    }
    if (!s->moved) {
        out = s->shown;
        return false;
    }
    s->moved = false;
    s->shown.x = s->x;
    s->shown.y = s->y;
    out = s->shown;
    return true;
}

bool PointerQueue::busy(int slot) const
{
    const Slot* s = at(slot);
    return s != nullptr && (s->shown.down || s->count > 0);
}

bool PointerQueue::down(int slot) const
{
    const Slot* s = at(slot);
    return s != nullptr && s->shown.down;
}

bool PointerQueue::waiting(int slot) const
{
    const Slot* s = at(slot);
    return s != nullptr && s->count > 0;
}

} // namespace vornisk
