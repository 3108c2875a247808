// Small array, list, map and text utilities shared by the screens, menus and file readers.
#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace vornisk {

// Index of the first element equal to value, else -1. Any range: vector, array, span.
template <class Range, class T>
int array_find_index(const Range& array, const T& value)
{
    int index = 0;
    for (const auto& element : array) {
        if (element == value) {
            return index;
        }
        ++index;
    }
    return -1;
}

template <class Range, class T>
bool array_contains(const Range& array, const T& value)
{
    return array_find_index(array, value) >= 0;
}

// Mean of the elements. Callers pass the five-entry drag histories; an empty array gives 0
// rather than NaN.
template <class Range>
double array_average(const Range& array)
{
    double sum = 0;
    int count = 0;
    for (const auto& element : array) {
        sum += static_cast<double>(element);
        ++count;
    }
    return count > 0 ? sum / count : 0;
}

// The pieces of text between separators. A separator at the very end gives no empty last
// piece; with `ignore`, empty pieces (leading or doubled separators) are dropped too.
std::vector<std::string> string_split(std::string_view text, std::string_view separator, bool ignore);

// The map's value for key, or fallback when the key is missing.
template <class Map, class Key>
typename Map::mapped_type map_find_default(const Map& map, const Key& key, const typename Map::mapped_type& fallback)
{
    const auto found = map.find(key);
    return found == map.end() ? fallback : found->second;
}

// Deletes the first entry equal to value; returns whether there was one.
template <class List, class T>
bool list_delete_value(List& list, const T& value)
{
    const auto found = std::find(std::begin(list), std::end(list), value);
    if (found == std::end(list)) {
        return false;
    }
    list.erase(found);
    return true;
}

} // namespace vornisk
