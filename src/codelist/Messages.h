#pragma once
// The names the front ends knew the system's sentences by before the catalogue
// (Catalogue.h) held them whole.

#include "codelist/Catalogue.h"

#include <string_view>

namespace quv::Messages {

inline constexpr std::u16string_view Completion = Sentences::Completion;
inline constexpr std::u16string_view ConversionAborted = Sentences::ConversionAborted;
// The command line's whole text for an unknown console, with its options'
// hint; it is defined there (src/cli/DiagnosticOutput.cpp), since the core
// names no front end's controls.
extern const std::u16string_view ConsoleUnknown;
using quv::Decimal;

}  // namespace quv::Messages
