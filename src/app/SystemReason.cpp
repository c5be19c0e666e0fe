#include "app/SystemReason.h"

#include "codelist/TextCodec.h"

#include <system_error>

namespace quv {

#ifdef _WIN32

// Windows words its reasons in the user's language itself; a reason ends in
// a line break there, which a one-line message does without.
std::u16string SystemReason(int errorNumber)
{
    if (errorNumber == 0) {
        return {};
    }
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(errorNumber), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::u16string reason(reinterpret_cast<const char16_t*>(text), length);
    LocalFree(text);
    while (!reason.empty() && (reason.back() == u'\n' || reason.back() == u'\r' || reason.back() == u' ')) {
        reason.pop_back();
    }
    if (reason.empty()) {
        reason = u"Windows のエラー " + FromUtf8(std::to_string(errorNumber));
    }
    return reason;
}

int LastSystemError()
{
    return static_cast<int>(GetLastError());
}

#else

std::u16string SystemReason(int errorNumber)
{
    if (errorNumber == 0) {
        return {};
    }
    return FromUtf8(std::generic_category().message(errorNumber));
}

int LastSystemError()
{
    return errno;
}

#endif

}  // namespace quv
