#pragma once
// The grammar of a text list, the same for both consoles: line classes, the
// three reading states, and the reading loop over them.

#include "codelist/ConversionError.h"
#include "codelist/CharTable.h"
#include "codelist/ConversionHost.h"
#include "codelist/ListGame.h"
#include "codelist/TextLineReader.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quv {

enum class LineClass { Comment, EndMarker, StopMarker, Blank, Content };

enum class ReadingState { ExpectTitle, ExpectGroupName, InCodes };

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

enum class ReadingEnd { StopMarker, EndOfText, StopRequested };

// The reading loop: one pass per line, PollStop first, then the line is read,
// counted and normalised, and handed to
// `handle(LineClass, std::u16string_view normalized, std::int64_t lineNumber)`.
// ".STOP" is not handed on; it ends reading. A source without a single line
// is refused.
// Out of the reading loop, which runs for every line.
void ReportUtf8WithoutMark(ConversionHost& host, std::int64_t lineNumber);

template <class Handler>
ReadingEnd ReadTextList(TextLineReader& reader, ConversionHost& host, Handler&& handle)
{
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
        // Said before anything else about the line: it explains what follows.
        if (reader.Utf8SuspicionPending()) [[unlikely]] {
            reader.Utf8SuspicionTold();
            ReportUtf8WithoutMark(host, lineNumber);
        }
        const LineClass lineClass = ClassifyLine(line);
        if (lineClass == LineClass::StopMarker) {
            return ReadingEnd::StopMarker;
        }
        handle(lineClass, line, lineNumber);
    }
}

template <class Handler>
ReadingEnd ReadTextList(std::istream& source, ConversionHost& host, Handler&& handle)
{
    TextLineReader reader(source);
    return ReadTextList(reader, host, std::forward<Handler>(handle));
}

// The grammar over the reading loop. `list` says what each part writes; it provides
//   Title(line, lineNumber), GroupName(line, lineNumber), CodeLine(line, lineNumber),
//   bool GroupHasCode(), CloseGroup(), EndGame().
// ".END" closes a group that holds codes first. When reading ends with a game
// open, the game is ended the same way, so that every list written reads back;
// a group without any code is refused at its name line, except that a stop
// request leaves it out. When checking, a refused line changes the state as
// if it had been accepted (a title still opens a game, a name a group) and a
// stray ".END" is passed over, so that one mistake gives one report.
// Out of the reading loop: what a check says of a game as a whole (its
// title used before, no code at all). A conversion does not keep titles:
// its memory does not grow with the list.
class GameChecks {
public:
    void Title(ConverterContext& context, std::u16string_view normalized, std::int64_t lineNumber);
    void EndGame(ConverterContext& context);
    // A group-name line came: the game then has a code, or its group was refused.
    bool GroupSeen = false;

private:
    std::int64_t titleLine_ = 0;
    std::unordered_map<std::u16string, std::int64_t> titles_;  // each title's first line
};

void ReportListWithoutGames(ConversionHost& host);

template <class List>
ConversionEnd ReadCodeList(ConverterContext& context, List& list)
{
    ReadingState state = ReadingState::ExpectTitle;
    std::int64_t groupLine = 0;
    std::int64_t games = 0;
    std::optional<GameChecks> checks;
    if (context.KeepGoing) {
        checks.emplace();
    }
    const auto endGame = [&] {
        list.EndGame();
        ++games;
        if (checks) [[unlikely]] {
            checks->EndGame(context);
        }
    };
    TextLineReader reader(context.Source);
    context.Lines = &reader;
    const ReadingEnd end = ReadTextList(
        reader, context.Host, [&](LineClass lineClass, std::u16string_view line, std::int64_t lineNumber) {
            switch (lineClass) {
            case LineClass::Comment:
            case LineClass::StopMarker:
                return;
            case LineClass::EndMarker:
                if (state == ReadingState::ExpectTitle) {
                    RefuseLine(context, DiagnosticKind::EndWithoutTitle, lineNumber);
                    return;
                }
                if (state == ReadingState::InCodes) {
                    if (list.GroupHasCode()) {
                        list.CloseGroup();
                    } else {
                        RefuseLine(context, DiagnosticKind::GroupWithoutCode, groupLine);
                    }
                }
                endGame();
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
                if (checks) [[unlikely]] {
                    checks->Title(context, line, lineNumber);
                }
                state = ReadingState::ExpectGroupName;
                break;
            case ReadingState::ExpectGroupName:
                groupLine = lineNumber;
                list.GroupName(line, lineNumber);
                if (checks) [[unlikely]] {
                    checks->GroupSeen = true;
                }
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
            RefuseLine(context, DiagnosticKind::GroupWithoutCode, groupLine);
        }
    }
    if (state != ReadingState::ExpectTitle) {
        endGame();
    }
    context.Lines = nullptr;
    if (games == 0 && end != ReadingEnd::StopRequested) {
        ReportListWithoutGames(context.Host);
    }
    return end == ReadingEnd::StopRequested ? ConversionEnd::Stopped : ConversionEnd::Completed;
}

// The character a list's reader sees where a text list is written with
// device code `code` (TextListWriter::NameLine): what the device shows for
// it, in upper case as every line is read.
inline char16_t ReadBackChar(std::uint8_t code)
{
    const char16_t shown = CodeToChar(code);
    return shown >= u'a' && shown <= u'z' ? static_cast<char16_t>(shown - (u'a' - u'A')) : shown;
}

// What ReadCodeList gives `list` for a text list of `games` in the form the
// binary-to-text converters write (two header lines, then per game a
// separator, the title, an empty line, the master codes and each group
// followed by an empty line, ".end" and an empty line), without writing the
// text: each title and name line is handed on as it would be read, each code
// as read. Its line numbers are the text's. Not for checking: the first
// refusal ends it.
template <class List>
void ReadGamesAsText(ConverterContext& context, List& list, std::span<const ListGame* const> games)
{
    std::u16string line;
    const auto nameLine = [&line](std::u16string_view text, bool off) -> std::u16string_view {
        line.assign(1, u'"');
        for (const char16_t ch : text) {
            line += ReadBackChar(CharToCode(ch));
        }
        line += u'"';
        if (off) {
            line += u".OFF";
        }
        return line;
    };
    std::int64_t lineNumber = 2;
    for (const ListGame* game : games) {
        lineNumber += 2;
        list.Title(nameLine(game->Title, false), lineNumber);
        ++lineNumber;
        bool inCodes = false;
        std::int64_t groupLine = 0;
        const auto group = [&](std::u16string_view nameText, std::span<const Code> codes) {
            ++lineNumber;
            if (inCodes) {
                // The group before had no code, so this name line stands among its codes.
                list.CodeLine(nameText, lineNumber);
            } else {
                groupLine = lineNumber;
                list.GroupName(nameText, lineNumber);
                inCodes = true;
            }
            for (const Code& code : codes) {
                list.ParsedCode(code, ++lineNumber);
            }
            ++lineNumber;
            // An empty line before a group's first code is only spacing.
            if (list.GroupHasCode()) {
                list.CloseGroup();
                inCodes = false;
            }
        };
        if (!game->MasterCodes.empty()) {
            group(u"\"MASTER CODE\"", game->MasterCodes);
        }
        for (const ListGroup& named : game->Groups) {
            group(nameLine(named.Name, named.Off), named.Codes);
        }
        ++lineNumber;
        if (inCodes) {
            RefuseLine(context, DiagnosticKind::GroupWithoutCode, groupLine);
        }
        list.EndGame();
        ++lineNumber;
    }
    if (games.empty()) {
        ReportListWithoutGames(context.Host);
    }
}

}  // namespace quv
