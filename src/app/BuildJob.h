#pragma once
// Building the one list that goes on the device from any mix of text lists,
// binary lists and emulator cheat files: the games chosen, merged
// (app/GameMerge.h), within the 32,768 bytes the device loads.

#include "app/JobRequest.h"
#include "app/ListJob.h"
#include "consoles/Consoles.h"
#include "codelist/ConversionHost.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quv {

// The bytes of the binary list of the chosen games of `plan`, in the order
// given, header and terminator included: what a build of them would write
// as one list.
std::int64_t ChosenListBytes(const DeviceListPlan& plan, std::span<const std::size_t> chosen);

// Reads, merges and chooses, plans the list (or its parts: the request's
// Split) with every file's verdict, then writes them, each file complete or
// not at all, and only when nothing was refused: a source that cannot be
// read, a game refused, a file that exists without Force, all are reported
// and nothing is written. A .bin output never exceeds the limit: without
// Split a list that does not fit is refused with how far it is over and
// which games fit; a .txt output is written whole, with the size warning. A
// dry run reports the plan (each file, its bytes and its games) instead.
ConversionOutcome RunBuild(const JobRequest& request, ConversionHost& host);

}  // namespace quv
