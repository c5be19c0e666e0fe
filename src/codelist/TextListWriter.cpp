#include "codelist/TextListWriter.h"

#include "codelist/CharTable.h"
#include "codelist/ConversionError.h"
#include "codelist/TextCodec.h"

#include <algorithm>
#include <array>
#include <ostream>

namespace quv {
namespace {

constexpr std::size_t WriteChunk = 64 * 1024;

constexpr std::string_view WeekdayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Every entry of the character table is one byte of code page 932.
std::array<char, 256> BuildCodeBytes()
{
    std::array<char, 256> bytes{};
    for (std::size_t code = 0; code < bytes.size(); ++code) {
        const std::string encoded = EncodeCp932(std::u16string_view(&ChrTbl[code], 1));
        bytes[code] = encoded.size() == 1 ? encoded[0] : '?';
    }
    return bytes;
}

const std::array<char, 256>& CodeBytes()
{
    static const std::array<char, 256> bytes = BuildCodeBytes();
    return bytes;
}

void AppendDigits(std::string& out, int value, int width)
{
    char digits[12];
    int count = 0;
    auto magnitude = static_cast<unsigned>(value < 0 ? 0 : value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && count < 12);
    for (int i = count; i < width; ++i) {
        out.push_back('0');
    }
    while (count > 0) {
        out.push_back(digits[--count]);
    }
}

}  // namespace

TextListWriter::TextListWriter(std::ostream& output) : output_(output) {}

void TextListWriter::EndOfLine()
{
    pending_ += "\r\n";
}

void TextListWriter::HeaderLines(std::u16string_view console, std::u16string_view fileName, const SourceTime& time)
{
    std::string& out = committed_;
    out += HeaderLinePrefix;
    EncodeCp932(console, out);
    out += ' ';
    EncodeCp932(fileName, out);
    out += ' ';
    AppendDigits(out, time.Year, 4);
    out += '/';
    AppendDigits(out, time.Month, 2);
    out += '/';
    AppendDigits(out, time.Day, 2);
    out += '(';
    out += WeekdayNames[static_cast<std::size_t>(std::clamp(time.Weekday, 0, 6))];
    out += ") ";
    AppendDigits(out, time.Hour, 2);
    out += ':';
    AppendDigits(out, time.Minute, 2);
    out += ':';
    AppendDigits(out, time.Second, 2);
    out += " ---\r\n#\r\n";
}

void TextListWriter::SeparatorLine()
{
    pending_ += "#---------------------------------------";
    EndOfLine();
}

void TextListWriter::EmptyLine()
{
    EndOfLine();
}

void TextListWriter::EndLine()
{
    pending_ += ".end";
    EndOfLine();
}

void TextListWriter::NameLine(std::span<const std::uint8_t> codes, bool off)
{
    const auto& bytes = CodeBytes();
    pending_ += '"';
    for (const std::uint8_t code : codes) {
        pending_ += bytes[code];
    }
    pending_ += '"';
    if (off) {
        pending_ += ".off";
    }
    EndOfLine();
}

void TextListWriter::MasterCodeLine()
{
    pending_ += "\"Master Code\"";
    EndOfLine();
}

void TextListWriter::CodeLine(std::uint32_t address, std::uint16_t value)
{
    // Two digits per byte, from a table.
    static constexpr auto Pairs = [] {
        constexpr char Hex[] = "0123456789ABCDEF";
        std::array<std::array<char, 2>, 256> pairs{};
        for (std::size_t byte = 0; byte < pairs.size(); ++byte) {
            pairs[byte] = {Hex[byte >> 4], Hex[byte & 0xF]};
        }
        return pairs;
    }();
    char line[15];
    const auto put = [&line](std::size_t at, std::uint32_t byte) {
        const auto& pair = Pairs[byte & 0xFF];
        line[at] = pair[0];
        line[at + 1] = pair[1];
    };
    put(0, address >> 24);
    put(2, address >> 16);
    put(4, address >> 8);
    put(6, address);
    line[8] = ' ';
    put(9, static_cast<std::uint32_t>(value) >> 8);
    put(11, value);
    line[13] = '\r';
    line[14] = '\n';
    pending_.append(line, sizeof line);
}

void TextListWriter::Commit()
{
    committed_ += pending_;
    pending_.clear();
    if (committed_.size() >= WriteChunk) {
        Flush();
    }
}

void TextListWriter::Discard()
{
    pending_.clear();
}

void TextListWriter::Flush()
{
    output_.write(committed_.data(), static_cast<std::streamsize>(committed_.size()));
    committed_.clear();
    if (!output_) {
        throw ConversionError::OutputUnwritable();
    }
}

}  // namespace quv
