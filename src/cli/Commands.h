#pragma once
// The commands of quvconv-cli, one file each; main() only picks one.

namespace quv::cli {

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
