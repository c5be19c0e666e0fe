#pragma once
// What is known of the Saturn's code types (the first digit of a code), from
// the code-type tables published for the console's cheat cartridges:
//   1XXXXXXX YYYY   16-bit write
//   3XXXXXXX 00YY   8-bit write
//   DXXXXXXX YYYY   the next code applies only while the 16-bit value equals YYYY
//   FXXXXXXX YYYY   master code, first line  } the pair every game's master code
//   BXXXXXXX YYYY   master code, second line }  is made of
// A list may hold other codes (type 0 is taken as plain where "$" asks); no
// published fact says that any other type misleads the device, so nothing
// is warned of on Saturn.

#include <string_view>

namespace quv::saturn {

// The first digits of the plain codes, for telling an encrypted "$" code.
inline constexpr std::string_view PlainCodeTypes = "013BDF";

}  // namespace quv::saturn
