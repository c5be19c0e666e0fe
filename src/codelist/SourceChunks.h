#pragma once
// Both readers take their source in large chunks.

#include <cstddef>
#include <iosfwd>
#include <span>

namespace quv {

inline constexpr std::size_t SourceChunkSize = 64 * 1024;

// Fills `buffer` (of any size) from `source` and returns how many bytes came;
// fewer than the buffer holds means the source is at its end. A read error is
// SourceUnreadable.
std::size_t ReadSourceChunk(std::istream& source, std::span<char> buffer);

}  // namespace quv
