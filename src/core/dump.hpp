// Helpers for the headless dump: grids as rows of digits or numbers.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/grid.hpp"

namespace vornisk {

// A list of row strings when every value is a digit 0-9, else a list of rows of numbers.
template <class T>
nlohmann::json grid_to_json(const Grid<T>& grid)
{
    bool digits = true;
    for (const T value : grid.values()) {
        const double v = static_cast<double>(value);
        if (!(v >= 0 && v <= 9 && v == static_cast<double>(static_cast<int>(v)))) {
            digits = false;
            break;
        }
    }
    nlohmann::json rows = nlohmann::json::array();
    for (int y = 0; y < grid.height(); ++y) {
        if (digits) {
            std::string row;
            row.reserve(static_cast<std::size_t>(grid.width()));
            for (int x = 0; x < grid.width(); ++x) {
                row += static_cast<char>('0' + static_cast<int>(grid.get(x, y)));
            }
            rows.push_back(std::move(row));
        } else {
            nlohmann::json row = nlohmann::json::array();
            for (int x = 0; x < grid.width(); ++x) {
                row.push_back(static_cast<double>(grid.get(x, y)));
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

} // namespace vornisk
