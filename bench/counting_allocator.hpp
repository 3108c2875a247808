// Counts every heap allocation of a benchmark program: the bytes live, their peak and the
// number of allocations. Include it in exactly one file of a program: it replaces the
// global operator new and delete.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
std::size_t heapNow = 0;
std::size_t heapPeak = 0;
std::size_t heapAllocations = 0;
constexpr std::size_t header = alignof(std::max_align_t);

void* counted_alloc(std::size_t n)
{
    auto* block = static_cast<unsigned char*>(std::malloc(n + header));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *reinterpret_cast<std::size_t*>(block) = n;
    heapNow += n;
    heapPeak = std::max(heapPeak, heapNow);
    ++heapAllocations;
    return block + header;
}

void counted_free(void* p) noexcept
{
    if (p == nullptr) {
        return;
    }
    auto* block = static_cast<unsigned char*>(p) - header;
    heapNow -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}
} // namespace

void* operator new(std::size_t n)
{
    return counted_alloc(n);
}
void* operator new[](std::size_t n)
{
    return counted_alloc(n);
}
void operator delete(void* p) noexcept
{
    counted_free(p);
}
void operator delete[](void* p) noexcept
{
    counted_free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    counted_free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    counted_free(p);
}

