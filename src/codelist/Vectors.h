#pragma once
// Small helpers for the GCC/Clang generic vectors the text readers use.

#include <cstdint>
#include <cstring>

namespace quv {

// Whether any lane of a comparison's result is set.
template <class Mask>
bool AnyLane(const Mask& mask)
{
    std::uint64_t halves[2];
    static_assert(sizeof halves == sizeof mask);
    std::memcpy(halves, &mask, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

}  // namespace quv
