#pragma once
// Importing emulator cheat files into one text list: each file becomes one
// game (the cheat -> group rules are cheats/CheatImport.h's).

#include "app/JobRequest.h"
#include "codelist/ConversionHost.h"

namespace quv {

// Reads every source and writes one text list, one game per source that
// gives a cheat (titled as GameTitle says), in one step: nothing is written
// when a source cannot be read, no source gives a cheat, or the output exists
// (unless Force) or cannot be written, and not on a dry run, which shows the
// plan instead. The request's Console is required (cheat files do not say
// theirs); its OutputPath is empty for the first source's name with ".txt".
// Diagnostics go to the host, each naming its file. The header line carries
// the first source's time.
ConversionOutcome RunImport(const JobRequest& request, ConversionHost& host);

}  // namespace quv
