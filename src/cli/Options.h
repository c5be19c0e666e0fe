#pragma once
// Every option of quvconv-cli is one row: its names, its value, its help,
// what it sets in the request and the commands that take it. A command's
// options, its help and the manual page are all made from these rows
// (cli/CommandOptions.h), so an option is added in one place.

#include "app/JobRequest.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quv::cli {

// What a command's options ask for: the job, and how the command line shows
// what it reports (no job reads those).
struct CommandRequest {
    JobRequest Job;
    // The files as given: a job's source is named by them in what is
    // printed, byte for byte, even where they are no UTF-8.
    std::vector<std::string> Files;
    bool Json = false;     // diagnostics as one JSON object a line
    bool Verbose = false;  // list and build: every message, none folded
};

enum class OptionKind {
    Flag,   // given or not
    Value,  // one value
    Values,  // repeatable, one value each time
    Files,  // the positional arguments
};

// The words a value given was refused with; none when it was taken.
using OptionProblem = std::optional<std::string>;
// Sets what the option asks for from the values given (one for Value, none
// for Flag, every one for Values and Files). Called only for an option
// given: a single value given empty to an option the command does not
// require is the option left out.
using OptionSetter = OptionProblem (*)(CommandRequest&, std::span<const std::string> values);

struct OptionUse {
    // The command that takes it: the job its request starts as. None for
    // the slots of a row's uses left over.
    std::optional<JobKind> Command;
    // Its place among the command's options in the help, lowest first.
    int Place = 0;
    // Where a command says it in its own words; empty for the row's.
    std::string_view Help{};
    std::string_view Value{};
    // CLI11 refuses the command without it.
    bool Required = false;
};

struct OptionRow {
    // CLI11's names: "-o,--output", "--force", a positional's "FILE".
    std::string_view Names;
    OptionKind Kind;
    // What the help shows for its value: "PATTERN", "OUT.bin|OUT.txt".
    std::string_view Value{};
    // Its help, where a use does not say it in the command's own words.
    std::string_view Help{};
    OptionSetter Set;
    // A slot for each command at the most.
    std::array<OptionUse, 5> Uses;
};

// Every option of every command: a table made when the program is built,
// so that a start pays nothing for the options its command does not take.
std::span<const OptionRow> OptionRows();

}  // namespace quv::cli
