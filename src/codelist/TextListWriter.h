#pragma once
// Writing a text list: code page 932 with CR LF, in the form the binary-to-text
// converters give every list.

#include "codelist/ConversionHost.h"

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace quv {

// How the header line of every written list starts; the console's word follows.
inline constexpr std::string_view HeaderLinePrefix = "#--- ";

// Writes a text list in code page 932 with CR LF. Lines of a game are held
// until Commit(), so that a game the reader could not finish leaves no trace.
class TextListWriter {
public:
    explicit TextListWriter(std::ostream& output);
    TextListWriter(const TextListWriter&) = delete;
    TextListWriter& operator=(const TextListWriter&) = delete;

    // "#--- Playstation NAME yyyy/mm/dd(ddd) hh:nn:ss ---" and "#", written at once.
    void HeaderLines(std::u16string_view console, std::u16string_view fileName, const SourceTime& time);

    void SeparatorLine();
    void EmptyLine();
    void EndLine();
    // A double quote, the characters of the device codes, a double quote, and ".off" when off.
    void NameLine(std::span<const std::uint8_t> codes, bool off = false);
    void MasterCodeLine();
    // 8 hexadecimal digits, a space, 4 hexadecimal digits.
    void CodeLine(std::uint32_t address, std::uint16_t value);

    void Commit();
    void Discard();
    // Hands everything committed to the output; raises OutputUnwritable when it fails.
    void Flush();

private:
    void EndOfLine();

    std::ostream& output_;
    std::string committed_;
    std::string pending_;
};

}  // namespace quv
