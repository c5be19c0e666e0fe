#pragma once
// What both emulator cheat-file formats share: UTF-8 lines of "key = value".

#include <string_view>
#include <vector>

namespace quv {

// The lines of a UTF-8 file, without a byte-order mark before the first and
// without their line ends (LF or CR LF).
std::vector<std::string_view> CheatFileLines(std::string_view bytes);

std::string_view TrimSpaces(std::string_view text);

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

struct KeyValue {
    std::string_view Key;
    std::string_view Value;  // without the double quotes around it, if it has them
};
// A line "key = value"; false when it holds no "=".
bool SplitKeyValue(std::string_view line, KeyValue& pair);

}  // namespace quv
