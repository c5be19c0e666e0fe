#include "codelist/TextFormat.h"

#include "codelist/SourceChunks.h"

#include "codelist/CharTable.h"
#include "codelist/Messages.h"
#include "codelist/TextCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <istream>
#include <ostream>

namespace quv {
namespace {

constexpr std::size_t WriteChunk = 64 * 1024;

constexpr std::u16string_view MasterName = u"MASTER CODE";
constexpr std::u16string_view MasterNameKana = u"ﾏｽﾀｰ ｺｰﾄﾞ";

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

// Without the spaces (U+0020) at both ends.
std::u16string_view TrimSpaces(std::u16string_view text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && text[first] == u' ') {
        ++first;
    }
    while (last > first && text[last - 1] == u' ') {
        --last;
    }
    return text.substr(first, last - first);
}

}  // namespace

void NormalizeLine(std::u16string& line)
{
    for (char16_t& ch : line) {
        ch = static_cast<unsigned>(ch - u'a') < 26u ? static_cast<char16_t>(ch - (u'a' - u'A')) : ch;
    }
    const std::u16string_view trimmed = TrimSpaces(line);
    const auto first = static_cast<std::size_t>(trimmed.data() - line.data());
    line.resize(first + trimmed.size());
    line.erase(0, first);
}

std::optional<std::u16string_view> CutTitle(std::u16string_view normalized)
{
    if (normalized.size() < 2) {
        return std::nullopt;
    }
    return normalized.substr(1, normalized.size() - 2);
}

bool IsOffLine(std::u16string_view normalized)
{
    return normalized.ends_with(u".OFF");
}

std::optional<std::u16string_view> CutName(std::u16string_view normalized)
{
    if (normalized.size() < 2) {
        return std::nullopt;
    }
    const std::size_t close = normalized.find(u'"', 1);
    if (close == std::u16string_view::npos) {
        return std::nullopt;
    }
    return normalized.substr(1, close - 1);
}

bool IsMasterName(std::u16string_view name)
{
    return name == MasterName || name == MasterNameKana;
}

std::optional<CodeFields> CutCodeFields(std::u16string_view normalized)
{
    if (normalized.size() < 12) {
        return std::nullopt;
    }
    return CodeFields{normalized.substr(0, 8), normalized.substr(normalized.size() - 4)};
}

namespace {

// Digit values, and 0x10 for everything that is not an upper-case hexadecimal digit.
constexpr auto HexDigits = [] {
    std::array<std::uint8_t, 128> table{};
    table.fill(0x10);
    for (std::uint8_t i = 0; i < 10; ++i) {
        table['0' + i] = i;
    }
    for (std::uint8_t i = 0; i < 6; ++i) {
        table['A' + i] = static_cast<std::uint8_t>(10 + i);
    }
    return table;
}();

// Eight characters at once.
using DigitVector = std::uint16_t __attribute__((vector_size(16)));

template <class Mask>
bool AnyLane(const Mask& mask)
{
    std::uint64_t halves[2];
    static_assert(sizeof halves == sizeof mask);
    std::memcpy(halves, &mask, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// The values of four digits, the first in the lowest 16-bit lane, as one
// number. One multiplication moves digit i (at bit 16 i) to bit 60 - 4 i; every
// other product lands below bit 48 without overlapping another, or beyond bit 63.
std::uint32_t JoinDigits(std::uint64_t lanes)
{
    return static_cast<std::uint32_t>((lanes * 0x1000'0100'0010'0001) >> 48);
}

// Both fields of a code line, all twelve digits at once; false when a
// character is not an upper-case hexadecimal digit.
bool ParseCodeFields(const char16_t* address, const char16_t* value, Code& code)
{
    DigitVector high;
    std::memcpy(&high, address, sizeof high);
    // The value's four characters, then four '0' to fill the vector. Built from
    // two words rather than stored over a vector in memory, which would stall
    // the load that follows.
    std::uint64_t valueDigits = 0;
    std::memcpy(&valueDigits, value, sizeof valueDigits);
    using Words = std::uint64_t __attribute__((vector_size(16)));
    const DigitVector low = std::bit_cast<DigitVector>(Words{valueDigits, 0x0030'0030'0030'0030});
    // A range check in one comparison: moved so that the range starts at the
    // smallest signed value, a character lies in it when it compares below its end.
    const auto digits = [](DigitVector c) {
        using Signed = std::int16_t __attribute__((vector_size(16)));
        const auto in = [c](char16_t first, int count) {
            const DigitVector moved = c + static_cast<std::uint16_t>(0x8000 - first);
            return reinterpret_cast<const Signed&>(moved) < static_cast<std::int16_t>(-0x8000 + count);
        };
        return in(u'0', 10) | in(u'A', 6);
    };
    if (AnyLane(~(digits(high) & digits(low)))) {
        return false;
    }
    // '0'..'9' end in their value; 'A'..'F' in their value less 9, and only they have bit 6.
    const auto values = [](DigitVector c) { return (c & 0xF) + (c >> 6) * 9; };
    std::uint64_t lanes[3];
    const DigitVector highValues = values(high);
    const DigitVector lowValues = values(low);
    std::memcpy(lanes, &highValues, 2 * sizeof lanes[0]);
    std::memcpy(lanes + 2, &lowValues, sizeof lanes[2]);
    code.Address = (JoinDigits(lanes[0]) << 16) | JoinDigits(lanes[1]);
    code.Value = static_cast<std::uint16_t>(JoinDigits(lanes[2]));
    return true;
}

// `count` digits from `digits`; false when one of them is not a digit.
template <std::size_t Count>
bool ParseHexDigits(const char16_t* digits, std::uint32_t& value)
{
    std::uint32_t result = 0;
    unsigned invalid = 0;
    for (std::size_t i = 0; i < Count; ++i) {
        const char16_t ch = digits[i];
        const std::uint32_t digit = ch < 0x80 ? HexDigits[ch] : 0x10u;
        invalid |= digit;
        result = (result << 4) | (digit & 0xF);
    }
    value = result;
    return (invalid & 0x10u) == 0;
}

}  // namespace

std::optional<std::uint32_t> ParseHex(std::u16string_view digits)
{
    if (digits.empty() || digits.size() > 8) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (const char16_t ch : digits) {
        const std::uint32_t digit = ch < 0x80 ? HexDigits[ch] : 0x10u;
        if (digit > 0xF) {
            return std::nullopt;
        }
        value = (value << 4) | digit;
    }
    return value;
}

void EncodeTitle(std::u16string_view normalized, std::int64_t lineNumber, std::vector<std::uint8_t>& codes)
{
    const auto title = CutTitle(normalized);
    if (!title) {
        throw ConversionError::RefusedLine(lineNumber, Messages::TitleLineInvalid);
    }
    if (title->empty()) {
        throw ConversionError::RefusedLine(lineNumber, Messages::TitleEmpty);
    }
    if (CharToCode(title->front()) == 0xFF) {
        throw ConversionError::RefusedLine(lineNumber, Messages::TitleFirstCharUnusable);
    }
    EncodeName(*title, lineNumber, codes);
}

void EncodeName(std::u16string_view name, std::int64_t lineNumber, std::vector<std::uint8_t>& codes)
{
    codes.resize(name.size());
    bool filler = false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        codes[i] = CharToCode(name[i]);
        filler |= codes[i] == 0;
    }
    if (filler) {
        throw ConversionError::RefusedLine(lineNumber, Messages::FillerInName);
    }
}

Code ParseCodeLine(std::u16string_view normalized, std::int64_t lineNumber)
{
    const auto fields = CutCodeFields(normalized);
    if (!fields) {
        throw ConversionError::RefusedLine(lineNumber, Messages::CodeMalformed);
    }
    Code code;
    if constexpr (std::endian::native == std::endian::little) {
        if (!ParseCodeFields(fields->Address.data(), fields->Value.data(), code)) {
            throw ConversionError::RefusedLine(lineNumber, Messages::CodeMalformed);
        }
        return code;
    }
    std::uint32_t address = 0;
    std::uint32_t value = 0;
    if (!ParseHexDigits<8>(fields->Address.data(), address) || !ParseHexDigits<4>(fields->Value.data(), value)) {
        throw ConversionError::RefusedLine(lineNumber, Messages::CodeMalformed);
    }
    return Code{address, static_cast<std::uint16_t>(value)};
}

// ---- reading ----------------------------------------------------------------

namespace {

using ByteVector = std::uint8_t __attribute__((vector_size(VectorBytes)));
using CharVector = std::uint16_t __attribute__((vector_size(2 * VectorBytes)));

constexpr ByteVector Lanes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
static_assert(sizeof Lanes == VectorBytes);

// Almost every line of a list is printable ASCII, which both encodings decode
// to itself. The first `count` bytes of `v` decode and upper-case into `out`
// (room for a whole vector); false, with `out` undefined, when one of them is
// anything else.
bool DecodePrintableVector(ByteVector v, std::size_t count, char16_t* out)
{
    const auto inLine = Lanes < static_cast<std::uint8_t>(count);
    if (AnyLane(inLine & ~((v >= 0x20) & (v <= 0x7E)))) {
        return false;
    }
    const auto lower = (v >= 'a') & (v <= 'z');
    v -= reinterpret_cast<const ByteVector&>(lower) & 0x20;
    const CharVector wide = __builtin_convertvector(v, CharVector);
    std::memcpy(out, &wide, sizeof wide);
    return true;
}

// The same for a line of any length, a vector at a time; reads whole vectors from `bytes`.
bool DecodePrintableAscii(const char* bytes, std::size_t count, char16_t* out)
{
    for (std::size_t at = 0; at < count; at += VectorBytes) {
        ByteVector v;
        std::memcpy(&v, bytes + at, sizeof v);
        if (!DecodePrintableVector(v, std::min(count - at, VectorBytes), out + at)) {
            return false;
        }
    }
    return true;
}

// Where the first LF among the first `count` bytes of `v` is; VectorBytes when none is.
std::size_t FindLineFeed(ByteVector v, std::size_t count)
{
    const auto found = (v == '\n') & (Lanes < static_cast<std::uint8_t>(count));
    std::uint64_t halves[2];
    std::memcpy(halves, &found, sizeof halves);
    if (halves[0] != 0) {
        return static_cast<std::size_t>(std::countr_zero(halves[0])) / 8;
    }
    if (halves[1] != 0) {
        return 8 + static_cast<std::size_t>(std::countr_zero(halves[1])) / 8;
    }
    return VectorBytes;
}

// Single-byte lines decode and upper-case in one pass through this table.
const std::array<char16_t, 256>& UpperSingleBytes()
{
    static const auto table = [] {
        auto upper = Cp932SingleBytes();
        for (char16_t& ch : upper) {
            if (ch >= u'a' && ch <= u'z') {
                ch = static_cast<char16_t>(ch - (u'a' - u'A'));
            }
        }
        return upper;
    }();
    return table;
}

// Whether the vector roads above may be taken: printable ASCII must decode to
// itself, and lanes must lie in memory as FindLineFeed counts them.
bool PrintableAsciiRoad()
{
    static const bool open = [] {
        const auto& upper = UpperSingleBytes();
        for (char16_t ch = 0x20; ch <= 0x7E; ++ch) {
            if (upper[ch] != (ch >= u'a' && ch <= u'z' ? ch - (u'a' - u'A') : ch)) {
                return false;
            }
        }
        return std::endian::native == std::endian::little;
    }();
    return open;
}

}  // namespace

// The chunk buffer holds VectorBytes more than a chunk, so that a line inside
// it can always be read in whole vectors.
TextLineReader::TextLineReader(std::istream& source)
    : source_(source), buffer_(SourceChunkSize + VectorBytes, '\0'), line_(VectorBytes, u'\0'),
      asciiRoad_(PrintableAsciiRoad())
{
}

bool TextLineReader::Refill()
{
    if (exhausted_) {
        return false;
    }
    begin_ = 0;
    end_ = ReadSourceChunk(source_, std::span(buffer_).first(SourceChunkSize));
    exhausted_ = end_ < SourceChunkSize;
    if (!started_) {
        started_ = true;
        constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
        if (std::string_view(buffer_.data(), end_).starts_with(ByteOrderMark)) {
            utf8_ = true;
            begin_ = ByteOrderMark.size();
        }
    }
    return end_ > 0;
}

void TextLineReader::Decode(std::string_view bytes, std::u16string& line) const
{
    if (utf8_) {
        DecodeUtf8(bytes, line);
    } else {
        DecodeCp932(bytes, line);
    }
}

bool TextLineReader::NextBytes(std::string_view& bytes)
{
    carry_.clear();
    while (true) {
        const char* first = buffer_.data() + begin_;
        const std::size_t available = end_ - begin_;
        const auto* newline = static_cast<const char*>(std::memchr(first, '\n', available));
        if (newline != nullptr) {
            bytes = std::string_view(first, static_cast<std::size_t>(newline - first));
            begin_ += bytes.size() + 1;
            if (!carry_.empty()) {
                carry_.append(bytes);
                bytes = carry_;
            }
            break;
        }
        carry_.append(first, available);
        begin_ = end_;
        if (!Refill()) {
            if (carry_.empty()) {
                return false;
            }
            bytes = carry_;
            break;
        }
    }
    if (bytes.ends_with('\r')) {
        bytes.remove_suffix(1);
    }
    return true;
}

bool TextLineReader::Next(std::u16string& line)
{
    line.clear();
    std::string_view bytes;
    if (!NextBytes(bytes)) {
        return false;
    }
    Decode(bytes, line);
    return true;
}

bool TextLineReader::NextNormalized(std::u16string_view& line)
{
    // The common line first: printable ASCII with its line end inside the next vector.
    if (asciiRoad_ && begin_ < end_) {
        ByteVector v;
        std::memcpy(&v, buffer_.data() + begin_, sizeof v);
        const std::size_t lineFeed = FindLineFeed(v, std::min(end_ - begin_, VectorBytes));
        if (lineFeed < VectorBytes) {
            const std::size_t length = lineFeed > 0 && buffer_[begin_ + lineFeed - 1] == '\r' ? lineFeed - 1 : lineFeed;
            if (DecodePrintableVector(v, length, line_.data())) {
                begin_ += lineFeed + 1;
                line = std::u16string_view(line_.data(), length);
                if (length > 0 && (line.front() == u' ' || line.back() == u' ')) {
                    line = TrimSpaces(line);
                }
                return true;
            }
        }
    }
    std::string_view bytes;
    if (!NextBytes(bytes)) {
        return false;
    }
    if (line_.size() < bytes.size() + VectorBytes) {
        line_.resize(bytes.size() + VectorBytes);
    }
    const bool inBuffer = bytes.data() >= buffer_.data() && bytes.data() < buffer_.data() + buffer_.size();
    if (inBuffer && asciiRoad_ && DecodePrintableAscii(bytes.data(), bytes.size(), line_.data())) {
        line = TrimSpaces(std::u16string_view(line_.data(), bytes.size()));
        return true;
    }
    if (!utf8_ && DecodeSingleBytes(UpperSingleBytes(), bytes, line_.data())) {
        line = TrimSpaces(std::u16string_view(line_.data(), bytes.size()));
        return true;
    }
    slowLine_.clear();
    Decode(bytes, slowLine_);
    NormalizeLine(slowLine_);
    line = slowLine_;
    return true;
}

// ---- writing ----------------------------------------------------------------

TextListWriter::TextListWriter(std::ostream& output) : output_(output) {}

void TextListWriter::EndOfLine()
{
    pending_ += "\r\n";
}

void TextListWriter::HeaderLines(std::u16string_view console, std::u16string_view fileName, const SourceTime& time)
{
    std::string& out = committed_;
    out += "#--- ";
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
