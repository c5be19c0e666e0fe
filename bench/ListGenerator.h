#pragma once
// Canonical code lists of any size, for measuring: the same seed gives the
// same list, byte for byte, on every machine.

#include <cstdint>
#include <iosfwd>
#include <string>

namespace quv::bench {

enum class Console { Playstation, Saturn };

// Writes a canonical text list (code page 932, CR LF) of at least
// `approximateBytes` bytes, ending at a game boundary. Returns the bytes written.
std::uint64_t WriteTextList(std::ostream& out, Console console, std::uint64_t approximateBytes, std::uint64_t seed);

std::string MakeTextList(Console console, std::uint64_t approximateBytes, std::uint64_t seed);

}  // namespace quv::bench
