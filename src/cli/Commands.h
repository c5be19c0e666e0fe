#pragma once
// The commands of quvconv-cli, one file each, in one registry: main() finds
// the command by its name, the root's help lists them from here, and the
// manual page is made from their help (docs/cli-man-page.py).

#include <span>
#include <string_view>

namespace quv::cli {

struct Command {
    // What follows "quvconv-cli" to ask for it; empty for the conversion and
    // the check, which take the files straight away.
    std::string_view Name;
    // One line for the root's list of commands.
    std::string_view Summary;
    // Parses the command's arguments (argv[0] is its name) and runs it; the exit status.
    int (*Run)(int argc, char** argv);
};

// The conversion first, then the named commands in the order the help lists them.
std::span<const Command> AllCommands();

// The command `argv[1]` names (the conversion when it names none) with the rest of the arguments.
int RunCommandLine(int argc, char** argv);

// quvconv-cli [--check] FILE...: converts (or checks) each list beside itself.
int ConvertCommand(int argc, char** argv);
// quvconv-cli import: emulator cheat files into one text list.
int ImportCommand(int argc, char** argv);
// quvconv-cli export: a list into emulator cheat files, one per game.
int ExportCommand(int argc, char** argv);
// quvconv-cli list: the games of lists and cheat files, with their sizes on the device.
int ListCommand(int argc, char** argv);
// quvconv-cli build: one device list from lists and cheat files.
int BuildCommand(int argc, char** argv);

}  // namespace quv::cli
