#include "codelist/TextCodec.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>

namespace quv {
namespace {

// One U+FFFD per undecodable byte, whatever the reason ICU gives.
void ReplaceEachByte(const void*, UConverterToUnicodeArgs* args, const char*, int32_t length,
                     UConverterCallbackReason reason, UErrorCode* error)
{
    if (reason > UCNV_IRREGULAR) {
        return;  // reset, close, clone: nothing to replace
    }
    *error = U_ZERO_ERROR;
    const UChar replacement = ReplacementChar;
    for (int32_t i = 0; i < length && U_SUCCESS(*error); ++i) {
        ucnv_cbToUWriteUChars(args, &replacement, 1, 0, error);
    }
}

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr OpenCp932()
{
    UErrorCode error = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open("windows-932", &error));
    if (U_FAILURE(error)) {
        throw std::runtime_error("the code page 932 converter is missing from ICU");
    }
    ucnv_setToUCallBack(converter.get(), ReplaceEachByte, nullptr, nullptr, nullptr, &error);
    ucnv_setSubstChars(converter.get(), "?", 1, &error);
    if (U_FAILURE(error)) {
        throw std::runtime_error("the code page 932 converter cannot be set up");
    }
    return converter;
}

UConverter* Cp932()
{
    // ICU converters keep state between calls, so each thread has its own.
    thread_local ConverterPtr converter = OpenCp932();
    return converter.get();
}

// Most lines hold only single-byte characters (ASCII and half-width kana).
// They decode through this table without the converter, which then is never
// opened for such a list. A byte marked Slow starts a double-byte character,
// does not decode alone, or is one of the control codes 1A, 1C and 7F (which
// the converter maps its own way), and sends its line through the converter.
constexpr char16_t Slow = Cp932MultiByte;
constexpr char16_t FirstHalfWidthKana = 0xFF61;
constexpr unsigned char FirstHalfWidthKanaByte = 0xA1;
constexpr unsigned char LastHalfWidthKanaByte = 0xDF;

constexpr std::array<char16_t, 256> SingleBytes = [] {
    std::array<char16_t, 256> table{};
    table.fill(Slow);
    for (char16_t byte = 0; byte < 0x80; ++byte) {
        table[byte] = byte;
    }
    table[0x1A] = table[0x1C] = table[0x7F] = Slow;
    for (unsigned byte = FirstHalfWidthKanaByte; byte <= LastHalfWidthKanaByte; ++byte) {
        table[byte] = static_cast<char16_t>(FirstHalfWidthKana + (byte - FirstHalfWidthKanaByte));
    }
    return table;
}();

// The byte of a character that SingleBytes decodes from one byte, or 0 for any other.
constexpr unsigned char SingleByteOf(char16_t ch)
{
    if (ch < 0x80) {
        return SingleBytes[ch] == ch ? static_cast<unsigned char>(ch) : 0;
    }
    if (ch >= FirstHalfWidthKana && ch <= FirstHalfWidthKana + (LastHalfWidthKanaByte - FirstHalfWidthKanaByte)) {
        return static_cast<unsigned char>(FirstHalfWidthKanaByte + (ch - FirstHalfWidthKana));
    }
    return 0;
}

}  // namespace

const std::array<char16_t, 256>& Cp932SingleBytes()
{
    return SingleBytes;
}

bool DecodeSingleBytes(const std::array<char16_t, 256>& table, std::string_view bytes, char16_t* out)
{
    unsigned slow = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char16_t ch = table[static_cast<unsigned char>(bytes[i])];
        slow |= ch == Slow ? 1u : 0u;
        out[i] = ch;
    }
    return slow == 0;
}

void DecodeCp932(std::string_view bytes, std::u16string& out)
{
    const std::size_t start = out.size();
    out.resize(start + bytes.size());
    if (DecodeSingleBytes(SingleBytes, bytes, out.data() + start)) {
        return;
    }
    // A byte never gives more than one UTF-16 unit in this code page.
    UConverter* converter = Cp932();
    ucnv_resetToUnicode(converter);
    UChar* first = reinterpret_cast<UChar*>(out.data() + start);
    UChar* last = first;
    const char* source = bytes.data();
    UErrorCode error = U_ZERO_ERROR;
    ucnv_toUnicode(converter, &last, first + bytes.size(), &source, bytes.data() + bytes.size(), nullptr, true, &error);
    if (U_FAILURE(error)) {
        throw std::runtime_error("code page 932 decoding failed");
    }
    out.resize(start + static_cast<std::size_t>(last - first));
}

std::u16string DecodeCp932(std::string_view bytes)
{
    std::u16string text;
    DecodeCp932(bytes, text);
    return text;
}

void EncodeCp932(std::u16string_view text, std::string& out)
{
    // Text of single-byte characters (NUL aside) needs no converter either.
    const bool singleBytes = std::all_of(text.begin(), text.end(), [](char16_t ch) { return SingleByteOf(ch) != 0; });
    if (singleBytes) {
        for (const char16_t ch : text) {
            out.push_back(static_cast<char>(SingleByteOf(ch)));
        }
        return;
    }
    UConverter* converter = Cp932();
    ucnv_resetFromUnicode(converter);
    const std::size_t start = out.size();
    out.resize(start + text.size() * 2 + 2);
    char* target = out.data() + start;
    const UChar* source = reinterpret_cast<const UChar*>(text.data());
    UErrorCode error = U_ZERO_ERROR;
    ucnv_fromUnicode(converter, &target, out.data() + out.size(), &source, source + text.size(), nullptr, true,
                     &error);
    if (U_FAILURE(error)) {
        throw std::runtime_error("code page 932 encoding failed");
    }
    out.resize(static_cast<std::size_t>(target - out.data()));
}

std::string EncodeCp932(std::u16string_view text)
{
    std::string bytes;
    EncodeCp932(text, bytes);
    return bytes;
}

std::string ToUtf8(std::u16string_view text)
{
    std::string bytes(text.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strToUTF8WithSub(bytes.data(), static_cast<int32_t>(bytes.size()), &length,
                       reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
                       ReplacementChar, nullptr, &error);
    if (U_FAILURE(error)) {
        throw std::runtime_error("UTF-8 encoding failed");
    }
    bytes.resize(static_cast<std::size_t>(length));
    return bytes;
}

void DecodeUtf8(std::string_view bytes, std::u16string& out)
{
    const std::size_t start = out.size();
    out.resize(start + bytes.size() + 1);
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data() + start), static_cast<int32_t>(bytes.size() + 1),
                         &length, bytes.data(), static_cast<int32_t>(bytes.size()), ReplacementChar, nullptr,
                         &error);
    if (U_FAILURE(error)) {
        throw std::runtime_error("UTF-8 decoding failed");
    }
    out.resize(start + static_cast<std::size_t>(length));
}

std::u16string FromUtf8(std::string_view bytes)
{
    std::u16string text;
    DecodeUtf8(bytes, text);
    return text;
}

}  // namespace quv
