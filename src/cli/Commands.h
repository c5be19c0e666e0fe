#pragma once
// The commands of quvconv-cli, one file each, in one registry: main() finds
// the command by its name, the root's help lists them from here, and each is
// made from the option rows that name its job (cli/Options.h).

#include "app/JobRequest.h"

#include <span>
#include <string_view>

namespace quv::cli {

struct CommandRequest;

struct Command {
    // What follows "quvconv-cli" to ask for it; empty for the conversion and
    // the check, which take the files straight away.
    std::string_view Name;
    // One line for the root's list of commands.
    std::string_view Summary;
    // What its help says first.
    std::string_view Description;
    // The job its request starts as; the option rows that name it are its options.
    JobKind Job;
    // Runs the request its arguments filled in; the exit status.
    int (*Run)(const CommandRequest& request);
};

// The conversion first, then the named commands in the order the help lists them.
std::span<const Command> AllCommands();

// The command `argv[1]` names (the conversion when it names none) with the rest of the arguments.
int RunCommandLine(int argc, char** argv);

// quvconv-cli [--check] FILE...: converts (or checks) each list beside itself.
int ConvertCommand(const CommandRequest& request);
// quvconv-cli import: emulator cheat files into one text list.
int ImportCommand(const CommandRequest& request);
// quvconv-cli export: a list into emulator cheat files, one per game.
int ExportCommand(const CommandRequest& request);
// quvconv-cli list: the games of lists and cheat files, with their sizes on the device.
int ListCommand(const CommandRequest& request);
// quvconv-cli build: one device list from lists and cheat files.
int BuildCommand(const CommandRequest& request);

}  // namespace quv::cli
