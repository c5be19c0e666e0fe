#pragma once
// The job layer: everything between a front end's request and a converter.
// A front end says what to read (a path, or for the page a stream and its
// name), and optionally the console, the direction and whether only to
// check; the job layer plans the rest (the direction from the name, the
// console from the list's first bytes, the output beside the source), runs
// the converter and reports every diagnostic, naming the file, to the host.

#include "app/Consoles.h"
#include "app/Conversion.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace quv {

// ".txt" reads as text to binary, ".bin" as binary to text, in any letter
// case; none for any other name.
std::optional<Direction> DirectionOfName(std::u16string_view name);

}  // namespace quv
