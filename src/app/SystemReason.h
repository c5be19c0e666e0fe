#pragma once

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

namespace quv {

// The operating system's reason for `errorNumber`, in the user's language
// (as far as the system has it translated). The number is the system's own:
// an errno here, a Windows error code on Windows.
std::u16string SystemReason(int errorNumber);

// The number of the last failed system call, in the form SystemReason takes.
int LastSystemError();

// The system's number for a folder where a file was expected.
#ifdef _WIN32
inline constexpr int FolderInTheWay = 336;  // ERROR_DIRECTORY_NOT_SUPPORTED
#else
inline constexpr int FolderInTheWay = EISDIR;
#endif

}  // namespace quv
