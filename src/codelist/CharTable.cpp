/*
 * Builds the device's code-to-character table at compile time, and from the same builder a reverse
 * table for finding a character's code; CodeToChar reads the first, CharToCode the second.
 */
#include "codelist/CharTable.h"

namespace quv {
namespace {

constexpr std::array<char16_t, 256> BuildTable()
{
    std::array<char16_t, 256> table{};
    for (auto& entry : table) {
        entry = FillerChar;
    }
    // Printable ASCII, space to tilde, shows as itself; every code not set here or below stays the
    // filler.
    for (int code = 32; code <= 126; ++code) {
        table[static_cast<std::size_t>(code)] = static_cast<char16_t>(code);
    }
    // The device's kana order: it follows the code page only from ｱ to ﾉ.
    constexpr char16_t kana[] = u"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉ"
                                u"ｧｨｩｪｫ"
                                u"ﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛ"
                                u"ﾞﾟﾜｦﾝｯｬｭｮｰ";
    // The count includes the terminating null, and the loop stops before it, so codes 132 to 189
    // are filled.
    static_assert(sizeof(kana) / sizeof(kana[0]) == 190 - 132 + 1);
    for (std::size_t i = 0; i + 1 < sizeof(kana) / sizeof(kana[0]); ++i) {
        table[132 + i] = kana[i];
    }
    return table;
}

constexpr ReverseCharTable BuildReverse(const std::array<char16_t, 256>& table)
{
    ReverseCharTable reverse{};
    // High byte 0x00 selects page 0, 0xFF selects page 1, and every other high byte selects page
    // 2. Page 2 is never written, so it stays 255, which is UnshownCode.
    reverse.PageOf.fill(2);
    reverse.PageOf[0x00] = 0;
    reverse.PageOf[0xFF] = 1;
    for (auto& page : reverse.Pages) {
        page.fill(255);
    }
    // Walk downwards so that the smallest code wins, as a linear search does.
    for (int code = 255; code >= 0; --code) {
        const char16_t ch = table[static_cast<std::size_t>(code)];
        const std::size_t page = reverse.PageOf[ch >> 8];
        if (page < 2) {
            // The filler sits at code 0 and at every unset code, so this order maps it to 0.
            reverse.Pages[page][ch & 0xFF] = static_cast<std::uint8_t>(code);
        }
    }
    return reverse;
}

}  // namespace

const std::array<char16_t, 256> ChrTbl = BuildTable();
// constinit requires constant initialisation, so the table is ready before any dynamic
// initialisation calls CharToCode.
constinit const ReverseCharTable ReverseChrTbl = BuildReverse(BuildTable());

char16_t CodeToChar(std::uint8_t code)
{
    return ChrTbl[code];
}

}  // namespace quv
