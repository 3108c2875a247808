// Flat numeric 2D grids: one value per cell, row-major, with region sums and resizing.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <vector>

namespace vornisk {

template <class T>
class Grid {
public:
    Grid() = default;
    Grid(int width, int height) { resize(width, height); }

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t size() const { return values_.size(); }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    T get(int x, int y) const
    {
        assert(inside(x, y) && "grid read outside its size");
        return values_[index(x, y)];
    }
    void set(int x, int y, T value)
    {
        assert(inside(x, y) && "grid write outside its size");
        values_[index(x, y)] = value;
    }
    T& at(int x, int y)
    {
        assert(inside(x, y) && "grid access outside its size");
        return values_[index(x, y)];
    }

    void fill(T value) { std::fill(values_.begin(), values_.end(), value); }
    void clear() { fill(T{}); }

    // Values inside both the old and the new size stay; new cells are zero.
    void resize(int width, int height)
    {
        width = std::max(width, 0);
        height = std::max(height, 0);
        if (width == width_ && height == height_) {
            return;
        }
        std::vector<T> next(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), T{});
        const int keepW = std::min(width, width_);
        const int keepH = std::min(height, height_);
        for (int y = 0; y < keepH; ++y) {
            std::copy_n(values_.begin() + static_cast<std::ptrdiff_t>(index(0, y)), keepW,
                        next.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width));
        }
        values_ = std::move(next);
        width_ = width;
        height_ = height;
    }

    // Sum over the rectangle x1..x2, y1..y2 (inclusive), clipped to the grid.
    double region_sum(int x1, int y1, int x2, int y2) const
    {
        x1 = std::max(x1, 0);
        y1 = std::max(y1, 0);
        x2 = std::min(x2, width_ - 1);
        y2 = std::min(y2, height_ - 1);
        double sum = 0;
        for (int y = y1; y <= y2; ++y) {
            const T* row = values_.data() + index(0, y);
            for (int x = x1; x <= x2; ++x) {
                sum += static_cast<double>(row[x]);
            }
        }
        return sum;
    }

    // The place of (x, y) in values(): the same in every grid of the same size.
    std::size_t index_of(int x, int y) const
    {
        assert(inside(x, y) && "grid index outside its size");
        return index(x, y);
    }
    const std::vector<T>& values() const { return values_; }
    std::vector<T>& values() { return values_; }

private:
    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    std::vector<T> values_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace vornisk
