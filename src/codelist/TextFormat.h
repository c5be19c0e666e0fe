#pragma once
// The text code list: how its lines are read, classified and cut, and how a
// list is written.

#include "codelist/ConversionError.h"
#include "codelist/ConversionHost.h"
#include "codelist/Messages.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quv {

enum class LineClass { Comment, EndMarker, StopMarker, Blank, Content };

enum class ReadingState { ExpectTitle, ExpectGroupName, InCodes };

// Upper-cases a to z and trims U+0020 at both ends, in place.
void NormalizeLine(std::u16string& line);

// Inline: it runs for every line.
inline LineClass ClassifyLine(std::u16string_view normalized)
{
    if (normalized.empty()) {
        return LineClass::Blank;
    }
    const char16_t first = normalized.front();
    if (first == u'#' || first == u';') {
        return LineClass::Comment;
    }
    if (first == u'.') {
        if (normalized == u".END") {
            return LineClass::EndMarker;
        }
        if (normalized == u".STOP") {
            return LineClass::StopMarker;
        }
    }
    return LineClass::Content;
}

// The line without its first and last character; none for a line under 2 characters.
std::optional<std::u16string_view> CutTitle(std::u16string_view normalized);

// Off when the whole line ends in ".OFF".
bool IsOffLine(std::u16string_view normalized);

// From the second character up to the next double quote; none without that quote.
std::optional<std::u16string_view> CutName(std::u16string_view normalized);

// "MASTER CODE" or "ﾏｽﾀｰ ｺｰﾄﾞ".
bool IsMasterName(std::u16string_view name);

// The first 8 and the last 4 characters of a code line; none under 12 characters.
struct CodeFields {
    std::u16string_view Address;
    std::u16string_view Value;
};
std::optional<CodeFields> CutCodeFields(std::u16string_view normalized);

// Upper-case hexadecimal digits only (the line is normalised), at most 8 of them.
std::optional<std::uint32_t> ParseHex(std::u16string_view digits);

// What a text-to-binary converter takes from a line, refusing what a binary
// list could not hold so that it reads back (ConversionError at `lineNumber`).

// The device codes of a title line's title. Refuses a line under 2 characters,
// an empty title (its record would start with 00), a first character without
// a code (its record would start with FF) and "･" (code 00 ends a title).
void EncodeTitle(std::u16string_view normalized, std::int64_t lineNumber, std::vector<std::uint8_t>& codes);

// The device codes of a group name. Refuses "･".
void EncodeName(std::u16string_view name, std::int64_t lineNumber, std::vector<std::uint8_t>& codes);

struct Code {
    std::uint32_t Address = 0;
    std::uint16_t Value = 0;
};

// The code of a code line: the first 8 and the last 4 characters in hexadecimal.
Code ParseCodeLine(std::u16string_view normalized, std::int64_t lineNumber);

// ---- reading ----------------------------------------------------------------

// Splits a text list into lines and decodes them. A line ends at LF, with or
// without a CR before it; a last line without a line end is still a line.
// Lists are code page 932, except that one starting with the UTF-8 byte-order
// mark is UTF-8 (as modern editors save it); the mark is not part of line 1.
inline constexpr std::size_t VectorBytes = 16;

class TextLineReader {
public:
    explicit TextLineReader(std::istream& source);
    TextLineReader(const TextLineReader&) = delete;
    TextLineReader& operator=(const TextLineReader&) = delete;

    // The next line, decoded but not normalised; false at the end of the text.
    bool Next(std::u16string& line);
    // The next line, decoded and normalised (NormalizeLine); the view lasts
    // until the next call.
    bool NextNormalized(std::u16string_view& line);

private:
    bool Refill();
    // The bytes of the next line, without its line end; false at the end of the text.
    bool NextBytes(std::string_view& bytes);
    void Decode(std::string_view bytes, std::u16string& line) const;

    std::istream& source_;
    std::string buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::string carry_;
    std::u16string line_;  // only grows, so that a line costs no allocation
    std::u16string slowLine_;
    bool exhausted_ = false;
    bool started_ = false;
    bool utf8_ = false;
    bool asciiRoad_ = false;
};

enum class ReadingEnd { StopMarker, EndOfText, StopRequested };

// The reading loop both text-to-binary converters share: one pass per line,
// PollStop first, then the line is read, counted and normalised, and handed to
// `handle(LineClass, std::u16string_view normalized, std::int64_t lineNumber)`.
// ".STOP" is not handed on; it ends reading. A source without a single line
// is refused.
template <class Handler>
ReadingEnd ReadTextList(std::istream& source, ConversionHost& host, Handler&& handle)
{
    TextLineReader reader(source);
    std::u16string_view line;
    std::int64_t lineNumber = 0;
    while (true) {
        if (host.PollStop()) {
            return ReadingEnd::StopRequested;
        }
        if (!reader.NextNormalized(line)) {
            if (lineNumber == 0) {
                throw ConversionError::EmptySource();
            }
            return ReadingEnd::EndOfText;
        }
        ++lineNumber;
        const LineClass lineClass = ClassifyLine(line);
        if (lineClass == LineClass::StopMarker) {
            return ReadingEnd::StopMarker;
        }
        handle(lineClass, line, lineNumber);
    }
}

// The grammar of a text list, the same for both consoles, over the reading
// loop above. `list` says what each part writes; it provides
//   Title(line, lineNumber), GroupName(line, lineNumber), CodeLine(line, lineNumber),
//   bool GroupHasCode(), CloseGroup(), EndGame().
// ".END" closes a group that holds codes first. When reading ends with a game
// open, the game is ended the same way, so that every list written reads back;
// a group without any code is refused at its name line, except that a stop
// request leaves it out.
template <class List>
void ReadCodeList(std::istream& source, ConversionHost& host, List& list)
{
    ReadingState state = ReadingState::ExpectTitle;
    std::int64_t groupLine = 0;
    const ReadingEnd end =
        ReadTextList(source, host, [&](LineClass lineClass, std::u16string_view line, std::int64_t lineNumber) {
            switch (lineClass) {
            case LineClass::Comment:
            case LineClass::StopMarker:
                return;
            case LineClass::EndMarker:
                if (state == ReadingState::ExpectTitle) {
                    throw ConversionError::RefusedLine(lineNumber, Messages::EndWithoutTitle);
                }
                if (state == ReadingState::InCodes) {
                    if (!list.GroupHasCode()) {
                        throw ConversionError::RefusedLine(groupLine, Messages::GroupWithoutCode);
                    }
                    list.CloseGroup();
                }
                list.EndGame();
                state = ReadingState::ExpectTitle;
                return;
            case LineClass::Blank:
                // Before a group's first code a blank line is only spacing; it does not end the group.
                if (state == ReadingState::InCodes && list.GroupHasCode()) {
                    list.CloseGroup();
                    state = ReadingState::ExpectGroupName;
                }
                return;
            case LineClass::Content:
                break;
            }
            switch (state) {
            case ReadingState::ExpectTitle:
                list.Title(line, lineNumber);
                state = ReadingState::ExpectGroupName;
                break;
            case ReadingState::ExpectGroupName:
                groupLine = lineNumber;
                list.GroupName(line, lineNumber);
                state = ReadingState::InCodes;
                break;
            case ReadingState::InCodes:
                list.CodeLine(line, lineNumber);
                break;
            }
        });
    if (state == ReadingState::InCodes) {
        if (list.GroupHasCode()) {
            list.CloseGroup();
        } else if (end != ReadingEnd::StopRequested) {
            throw ConversionError::RefusedLine(groupLine, Messages::GroupWithoutCode);
        }
    }
    if (state != ReadingState::ExpectTitle) {
        list.EndGame();
    }
}

// ---- writing ----------------------------------------------------------------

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
