#pragma once
// Exporting a code list to emulator cheat files, one file per game.

#include "app/Consoles.h"
#include "app/Conversion.h"
#include "cheats/CheatImport.h"
#include "codelist/ConversionHost.h"

#include <optional>
#include <string>
#include <string_view>

namespace quv {

// The file name for a game: its title with every character a file name
// cannot hold on the common file systems replaced by "_", and "_" after a
// name Windows keeps for a device (CON, NUL, COM1 ...), then ".cht".
std::u16string CheatFileName(std::u16string_view title);

struct ExportRequest {
    std::u16string SourcePath;
    std::optional<Machine> Console;           // none: told from the list's first bytes
    std::optional<quv::Direction> Direction;  // none: from the list's extension (TxtToBin: a text list)
    CheatFormat Format = CheatFormat::RetroArch;
    std::u16string OutputDirectory;  // empty: the list's own folder
    bool Force = false;              // replace files that exist
};

// Reads the list through the console's converters and writes one cheat file
// per game into the output directory, each complete or not at all. A file
// that exists is left as it is, with OutputExists, unless Force; two games of
// one title (in any letter case) get " (2)", " (3)" and so on. Failed when anything was refused.
ConversionOutcome RunExport(const ExportRequest& request, ConversionHost& host);

}  // namespace quv
