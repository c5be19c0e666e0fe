#pragma once
// A cheat as an emulator's cheat file holds it, before anything is checked
// against the device: what both file readers give.

#include <cstdint>
#include <string>
#include <vector>

namespace quv {

// One value a cheat's placeholders may take, under a label for the user.
struct CheatOption {
    std::u16string Label{};
    std::uint64_t Value = 0;
};

struct EmulatorCheat {
    std::u16string Folder{};  // where the file files the cheat, "A/B"; empty for none
    std::u16string Name{};
    bool On = false;
    std::string Code{};  // the code text as written, its lines joined by '\n'
    std::vector<CheatOption> Options{};
    // The placeholders take any value of a range, which a list cannot offer.
    bool ValueRange = false;
    // A kind of code other than the device's own (an emulator's patch).
    bool ForeignType = false;
};

}  // namespace quv
