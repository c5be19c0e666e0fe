#pragma once
// What a file is, by its name: a text list (.txt), a binary list (.bin) or
// an emulator's cheat file (.cht), in any letter case; and the name a list
// converted the other way gets.

#include "consoles/Consoles.h"

#include <optional>
#include <string>
#include <string_view>

namespace quv {

enum class FileKind { TextList, BinaryList, CheatFile };

// None for a name with none of the three extensions.
std::optional<FileKind> FileKindOfName(std::u16string_view name);

// ".txt" reads as text to binary, ".bin" as binary to text, in any letter
// case; none for any other name.
std::optional<Direction> DirectionOfName(std::u16string_view name);

// The path without its last three characters, then "txt" or "bin": a list
// converts beside itself, under its own name.
std::u16string MakeOutputPath(std::u16string_view sourcePath, Direction direction);

}  // namespace quv
