#pragma once
// quvconv-cli's start on Windows. The arguments come as UTF-16 from the
// system and go on as UTF-8, as everywhere else in the program; what it
// prints goes to a console as UTF-16 (UTF-8 bytes show there as garbage in
// the console's code page) and to a pipe or a file as the very UTF-8 bytes,
// with the same line ends, that the program writes on Linux.

#include <string>
#include <vector>

namespace quv::cli {

class WindowsStart {
public:
    WindowsStart();
    WindowsStart(const WindowsStart&) = delete;
    WindowsStart& operator=(const WindowsStart&) = delete;

    int Argc() const { return static_cast<int>(pointers_.size()) - 1; }
    char** Argv() { return pointers_.data(); }

private:
    std::vector<std::string> arguments_;
    std::vector<char*> pointers_;
};

}  // namespace quv::cli
