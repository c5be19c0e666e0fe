#include "codelist/Messages.h"

namespace quv::Messages {

std::u16string Decimal(std::int64_t value)
{
    std::u16string digits;
    const bool negative = value < 0;
    auto magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) {
        digits.insert(digits.begin(), u'-');
    }
    return digits;
}

std::u16string TooManyCodes(std::u16string_view prefix, int limit, std::int64_t line)
{
    std::u16string text(prefix);
    text += Decimal(limit);
    text += u"個以上のコードが設定されています。(";
    text += Decimal(line);
    text += u"行目";
    return text;
}

std::u16string SizeWarning(std::int64_t size)
{
    std::u16string text(u"ファイルサイズが32kByteを超えました。(");
    text += Decimal(size);
    text += u"Byte)";
    text += NewLine;
    text += u"このファイルはQUVにロードすることは出来ません。";
    return text;
}

std::u16string ListCutShort(std::int64_t offset)
{
    std::u16string text(u"ファイルが途中で終わっています。(オフセット ");
    text += Decimal(offset);
    text += u")";
    return text;
}

}  // namespace quv::Messages
