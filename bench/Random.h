#pragma once
// What the generators of measuring input share: numbers and digits that are
// the same on every machine for the same seed.

#include <cstdint>
#include <string>
#include <string_view>

namespace quv::bench {

// splitmix64: tiny, fast and defined by its arithmetic alone, so every
// standard library gives the same lists.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // low to high, both included
    int Between(int low, int high)
    {
        return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
    }

private:
    std::uint64_t state_;
};

inline void AppendHex(std::string& out, std::uint64_t value, int digits)
{
    constexpr std::string_view hex = "0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        out += hex[(value >> shift) & 0xF];
    }
}

}  // namespace quv::bench
