#pragma once

#include <string>

namespace quv {

// The operating system's reason for `errorNumber`, in the user's language
// (as far as the system has it translated).
std::u16string SystemReason(int errorNumber);

}  // namespace quv
