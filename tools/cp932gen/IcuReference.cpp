/*
 * Wraps one ICU windows-932 converter, set up once in the constructor with a decoding callback
 * that writes one U+FFFD per rejected byte and with "?" as the substitute for characters it cannot
 * encode. Decode and Encode reset the converter and flush at the end, so each call converts a
 * complete input and no state carries from one call to the next. Every ICU failure throws through
 * Check. The UTF-8 helpers use no converter and put U+FFFD in place of malformed input.
 */
#include "IcuReference.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>

#include <stdexcept>

namespace quv {
namespace {

constexpr UChar Replacement = 0xFFFD;

// One U+FFFD per undecodable byte, whatever the reason ICU gives.
void ReplaceEachByte(const void*, UConverterToUnicodeArgs* args, const char*, int32_t length,
                     UConverterCallbackReason reason, UErrorCode* error)
{
    if (reason > UCNV_IRREGULAR) {
        return;  // reset, close, clone: nothing to replace
    }
    *error = U_ZERO_ERROR;
    // length counts the bytes ICU rejected together, so a bad two-byte sequence gives two U+FFFD
    // rather than one.
    for (int32_t i = 0; i < length && U_SUCCESS(*error); ++i) {
        ucnv_cbToUWriteUChars(args, &Replacement, 1, 0, error);
    }
}

void Check(UErrorCode error, const char* what)
{
    if (U_FAILURE(error)) {
        throw std::runtime_error(std::string(what) + ": " + u_errorName(error));
    }
}

}  // namespace

void IcuCp932::Closer::operator()(UConverter* converter) const
{
    ucnv_close(converter);
}

IcuCp932::IcuCp932()
{
    UErrorCode error = U_ZERO_ERROR;
    converter_.reset(ucnv_open("windows-932", &error));
    Check(error, "ICU has no windows-932 converter");
    // Both setup calls share error; ICU skips a call when error already holds a failure, so the
    // single Check after them covers both.
    ucnv_setToUCallBack(converter_.get(), ReplaceEachByte, nullptr, nullptr, nullptr, &error);
    ucnv_setSubstChars(converter_.get(), "?", 1, &error);
    Check(error, "the windows-932 converter cannot be set up");
}

IcuCp932::~IcuCp932() = default;

std::u16string IcuCp932::Decode(std::string_view bytes)
{
    ucnv_resetToUnicode(converter_.get());
    // Room for one unit per byte plus one; output that does not fit would end as a buffer overflow
    // error and throw through Check.
    std::u16string text(bytes.size() + 1, u'\0');
    UChar* first = reinterpret_cast<UChar*>(text.data());
    UChar* last = first;
    const char* source = bytes.data();
    UErrorCode error = U_ZERO_ERROR;
    // Flushing ends the input here, so a lead byte left at the end goes through the callback and
    // yields U+FFFD instead of waiting for a trail byte.
    ucnv_toUnicode(converter_.get(), &last, first + text.size(), &source, bytes.data() + bytes.size(), nullptr, true,
                   &error);
    Check(error, "windows-932 decoding failed");
    text.resize(static_cast<std::size_t>(last - first));
    return text;
}

std::string IcuCp932::Encode(std::u16string_view text)
{
    ucnv_resetFromUnicode(converter_.get());
    std::string bytes(text.size() * 2 + 2, '\0');
    char* target = bytes.data();
    const UChar* source = reinterpret_cast<const UChar*>(text.data());
    UErrorCode error = U_ZERO_ERROR;
    ucnv_fromUnicode(converter_.get(), &target, bytes.data() + bytes.size(), &source, source + text.size(), nullptr,
                     true, &error);
    Check(error, "windows-932 encoding failed");
    bytes.resize(static_cast<std::size_t>(target - bytes.data()));
    return bytes;
}

std::string IcuCp932::Name() const
{
    UErrorCode error = U_ZERO_ERROR;
    const char* name = ucnv_getName(converter_.get(), &error);
    Check(error, "the windows-932 converter has no name");
    return name;
}

std::string IcuToUtf8(std::u16string_view text)
{
    // Three bytes per unit is enough: a BMP unit needs at most three, and a surrogate pair needs
    // four for its two units.
    std::string bytes(text.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strToUTF8WithSub(bytes.data(), static_cast<int32_t>(bytes.size()), &length,
                       reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), Replacement,
                       nullptr, &error);
    Check(error, "UTF-8 encoding failed");
    bytes.resize(static_cast<std::size_t>(length));
    return bytes;
}

std::u16string IcuFromUtf8(std::string_view bytes)
{
    std::u16string text(bytes.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(text.data()), static_cast<int32_t>(text.size()), &length,
                         bytes.data(), static_cast<int32_t>(bytes.size()), Replacement, nullptr, &error);
    Check(error, "UTF-8 decoding failed");
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace quv
