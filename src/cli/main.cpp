// quvconv-cli: converts and checks code lists, and imports and exports
// emulator cheat files, and builds the list that goes on the device, from
// the command line.

#include "cli/Commands.h"

#include <clocale>

#ifdef _WIN32
#include "cli/WindowsStart.h"
#endif

int main(int argc, char** argv)
{
#ifdef _WIN32
    // UTF-8 arguments and output Windows shows as written.
    quv::cli::WindowsStart windows;
    argc = windows.Argc();
    argv = windows.Argv();
#else
    // The system's reasons for failed reads and writes in the user's language.
    std::setlocale(LC_MESSAGES, "");
#endif
    return quv::cli::RunCommandLine(argc, argv);
}
