#pragma once
// Importing emulator cheat files into one text list: each file becomes one
// game (the cheat -> group rules are cheats/CheatImport.h's).

#include "app/Consoles.h"
#include "app/Conversion.h"
#include "cheats/CheatImport.h"
#include "codelist/ConversionHost.h"

#include <optional>
#include <string>
#include <vector>

namespace quv {

struct ImportRequest {
    quv::Machine Machine = Machine::Playstation;
    std::optional<CheatFormat> Format;  // none: told from each file
    std::vector<std::u16string> SourcePaths;
    std::u16string OutputPath;  // empty: the first source's, with ".txt"
    bool Force = false;         // replace an output that exists
};

// Reads every source and writes one text list, one game per source that
// gives a cheat (titled as GameTitle says), in one step: nothing is written
// when a source cannot be read, no source gives a cheat, or the output exists
// (unless Force) or cannot be written. Diagnostics go to the host, each naming
// its file. The header line carries the first source's time.
ConversionOutcome RunImport(const ImportRequest& request, ConversionHost& host);

}  // namespace quv
