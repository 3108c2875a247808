// The board's cell lists and the one walk that every per-frame pass over them uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vornisk {

// An entry of an animation or work list: the cell [x, y].
struct CellEntry {
    int x = 0;
    int y = 0;
    friend bool operator==(const CellEntry&, const CellEntry&) = default;
};

// An entry of the delayed-clear list: the cell and the gameTime at which it falls due.
struct DelayedClear {
    int x = 0;
    int y = 0;
    double due = 0;
};

// A list that keeps its storage when emptied, so per-frame use does not allocate once warm.
template <class T>
class CellList {
public:
    void push(const T& entry) { items_.push_back(entry); }
    void clear()
    {
        items_.clear();
        ++clears_;
    }
    void reserve(std::size_t n) { items_.reserve(n); }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const T& operator[](std::size_t i) const { return items_[i]; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    std::size_t capacity() const { return items_.capacity(); }

    // Visits the entries that were in the list when the walk began, in order. `visit`
    // returns false to remove the entry; the walk then goes on with the entry that followed.
    // Entries pushed by `visit` wait for the next walk. When `visit` empties the list, the
    // walk stops there and the list keeps only what was pushed after the emptying.
    template <class Visit>
    void walk(Visit&& visit)
    {
        const std::uint64_t clearsAtStart = clears_;
        const std::size_t count = items_.size();
        std::size_t kept = 0;
        for (std::size_t read = 0; read < count; ++read) {
            // A copy: `visit` may push and move the storage.
            const T entry = items_[read];
            const bool keep = visit(entry);
            if (clears_ != clearsAtStart) {
                return;
            }
            if (keep) {
                items_[kept++] = entry;
            }
        }
        // Close the gap between the kept entries and those pushed during the walk.
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(kept),
                     items_.begin() + static_cast<std::ptrdiff_t>(count));
    }

    // Keeps the entries for which `keep` returns true, in their order: the walk above without
    // its guards, for a visit that neither pushes to nor empties this list.
    template <class Keep>
    void retain(Keep&& keep)
    {
        T* data = items_.data();
        const std::size_t count = items_.size();
        std::size_t kept = 0;
        for (std::size_t read = 0; read < count; ++read) {
            const T entry = data[read];
            if (keep(entry)) {
                data[kept++] = entry;
            }
        }
        items_.resize(kept);
    }

private:
    std::vector<T> items_;
    std::uint64_t clears_ = 0;
};

} // namespace vornisk
