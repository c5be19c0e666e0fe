// The list-format guide and the manual pages against the program: every
// diagnostic has an entry in both languages, every entry names a diagnostic
// that exists and shows its text as the program composes it, the examples
// do what the entries say, quvconv-cli(1) says what the program's help says,
// and every page renders without a warning.

#include "TestSupport.h"

#include "consoles/Consoles.h"
#include "codelist/Diagnostic.h"
#include "codelist/TextCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quv {
namespace {

namespace fs = std::filesystem;

const fs::path DocsDir = QUV_DOCS_DIR;
const fs::path ManDir = QUV_MAN_DIR;
const fs::path PageDir = QUV_PAGE_DIR;

struct Guide {
    std::string File;
    fs::path Page;  // its manual page
};

const std::vector<Guide> Guides = {
    {"list-format.ja.md", ManDir / "ja" / "man5" / "quvconv-list.5"},
    {"list-format.md", ManDir / "man5" / "quvconv-list.5"},
};

// One diagnostic's entry: its text up to the next heading, and its code blocks.
struct Entry {
    int Count = 0;  // entries under this name; more than one is a mistake too
    std::string Text;
    std::vector<std::string> Examples;
};

// The code blocks of `text`, in order.
std::vector<std::string> CodeBlocks(const std::string& text)
{
    std::vector<std::string> blocks;
    std::istringstream lines(text);
    std::string line;
    std::string* block = nullptr;
    while (std::getline(lines, line)) {
        if (line.starts_with("```")) {
            block = block == nullptr ? &blocks.emplace_back() : nullptr;
        } else if (block != nullptr) {
            *block += line + "\n";
        }
    }
    return blocks;
}

// The entries of a guide by their "### `name`" headings.
std::map<std::string, Entry> Entries(const std::string& guide)
{
    std::map<std::string, Entry> entries;
    std::istringstream lines(guide);
    std::string line;
    Entry* current = nullptr;
    bool inCode = false;
    while (std::getline(lines, line)) {
        if (line.starts_with("```")) {
            inCode = !inCode;
        }
        if (!inCode && line.starts_with("#")) {
            current = nullptr;
            if (line.starts_with("### `") && line.size() > 6 && line.ends_with("`")) {
                current = &entries[line.substr(5, line.size() - 6)];
                ++current->Count;
                continue;
            }
        }
        if (current != nullptr) {
            current->Text += line + "\n";
        }
    }
    for (auto& [name, entry] : entries) {
        entry.Examples = CodeBlocks(entry.Text);
    }
    return entries;
}

std::string ReadGuide(const std::string& file)
{
    return test::ReadFile(DocsDir / file);
}

TEST(GuideTest, EveryDiagnosticHasOneEntryAndEveryEntryADiagnostic)
{
    for (const Guide& guide : Guides) {
        SCOPED_TRACE(guide.File);
        const auto entries = Entries(ReadGuide(guide.File));
        for (const DiagnosticKind kind : AllDiagnosticKinds()) {
            const std::string name(KindName(kind));
            const auto found = entries.find(name);
            EXPECT_TRUE(found != entries.end()) << "no entry \"### `" << name << "`\"";
            if (found != entries.end()) {
                EXPECT_EQ(1, found->second.Count) << name;
            }
        }
        for (const auto& [name, entry] : entries) {
            EXPECT_TRUE(KindFromName(name).has_value()) << "entry for a diagnostic that does not exist: " << name;
        }
    }
}

// The text the program composes, with its numbers (and the name it quotes) left out: every piece
// between them stands in the entry. The command line shows a message on one
// line, so the pieces are cut at line breaks too.
TEST(GuideTest, EveryEntryShowsTheProgramsText)
{
    constexpr std::int64_t Number = 987654321;
    for (const Guide& guide : Guides) {
        SCOPED_TRACE(guide.File);
        const auto entries = Entries(ReadGuide(guide.File));
        for (const DiagnosticKind kind : AllDiagnosticKinds()) {
            const std::string name(KindName(kind));
            const auto found = entries.find(name);
            if (found == entries.end()) {
                continue;  // reported above
            }
            const std::u16string name16 = FromUtf8(std::to_string(Number));
            std::string text = ToUtf8(DiagnosticText(
                Diagnostic{.Kind = kind, .Line = Number, .Offset = Number, .Value = Number, .Other = name16,
                           .Games = Number, .Column = Number}));
            for (char& ch : text) {
                if (ch == '\n') {
                    ch = '\x1F';
                }
            }
            const std::string number = std::to_string(Number);
            std::size_t start = 0;
            while (start <= text.size()) {
                std::size_t end = std::min(text.find(number, start), text.find('\x1F', start));
                end = std::min(end, text.size());
                const std::string piece = text.substr(start, end - start);
                EXPECT_NE(std::string::npos, found->second.Text.find(piece))
                    << name << ": the entry does not show \"" << piece << "\"";
                start = end + (text.compare(end, number.size(), number) == 0 ? number.size() : 1);
            }
        }
    }
}

// An entry's first example draws its diagnostic and its second does not draw
// any: they are read by the real converter, checking, with the lines that
// make them a whole list around them. Entries whose examples are not lines of
// a list, or stand for many lines, have no row.
struct ExampleCase {
    std::string Kind;
    Machine Console = Machine::Playstation;
    std::string Before{};
    std::string After{};
};

// A game's first code name and code, after a title example: a title alone is a game without a code.
const std::string GameBody = "\"HP\"\n8009C3E0 03E7\n";

const std::vector<ExampleCase> ExampleCases = {
    {"title-line-invalid", Machine::Playstation, "", GameBody},
    {"title-empty", Machine::Playstation, "", GameBody},
    {"title-first-char-unusable", Machine::Playstation, "", GameBody},
    {"filler-in-name", Machine::Playstation, "", GameBody},
    {"name-unclosed", Machine::Playstation, "\"T\"\n"},
    {"name-too-long", Machine::Playstation, "\"T\"\n", "8009C3E0 03E7\n"},
    {"bad-code-line", Machine::Playstation, "\"T\"\n\"G\"\n"},
    {"end-without-title", Machine::Playstation, "\"T\"\n\"HP\"\n8009C3E0 03E7\n"},
    {"group-without-code", Machine::Playstation, "\"T\"\n"},
    {"master-not-first", Machine::Saturn},
    {"char-unshowable", Machine::Playstation, "\"T\"\n"},
    {"emulator-code-type", Machine::Playstation, "\"T\"\n\"G\"\n"},
    {"unknown-code-type", Machine::Playstation, "\"T\"\n\"G\"\n"},
    {"code-read-as", Machine::Playstation, "\"T\"\n\"G\"\n"},
    {"wide-code", Machine::Playstation, "\"T\"\n\"G\"\n"},
    {"wide-code", Machine::Saturn, "\"T\"\n\"G\"\n"},
    {"wide-code-16bit", Machine::Playstation, "\"T\"\n\"G\"\n"},
    {"code-not-hex", Machine::Playstation, "\"T\"\n\"G\"\n"},
    {"code-space-inside", Machine::Saturn, "\"T\"\n\"G\"\n"},
    {"quote-among-codes", Machine::Playstation, "\"T\"\n"},
    {"title-unclosed", Machine::Playstation, "", GameBody},
    {"game-without-code", Machine::Saturn},
};

std::vector<Diagnostic> Check(Machine console, const std::string& utf8Text)
{
    // The guide is UTF-8; the mark says so to the reader.
    const std::string source = "\xEF\xBB\xBF" + utf8Text;
    return test::RunConverter(TraitsOf(console).TxtToBin, source, 0, u"LIST.TXT", true).Diagnostics;
}

std::string Names(const std::vector<Diagnostic>& diagnostics)
{
    std::string names;
    for (const Diagnostic& d : diagnostics) {
        names += std::string(KindName(d.Kind)) + " (line " + std::to_string(d.Line) + ") ";
    }
    return names;
}

TEST(GuideTest, WrongExamplesDrawTheirDiagnosticAndRightOnesNothing)
{
    for (const Guide& guide : Guides) {
        const auto entries = Entries(ReadGuide(guide.File));
        for (const ExampleCase& row : ExampleCases) {
            SCOPED_TRACE(guide.File + ": " + row.Kind);
            const auto found = entries.find(row.Kind);
            ASSERT_TRUE(found != entries.end());
            ASSERT_GE(found->second.Examples.size(), 2u);
            const auto wrong = Check(row.Console, row.Before + found->second.Examples[0] + row.After);
            const auto kind = KindFromName(row.Kind);
            EXPECT_TRUE(std::any_of(wrong.begin(), wrong.end(), [&](const Diagnostic& d) { return d.Kind == kind; }))
                << "the wrong example gives: " << Names(wrong);
            const auto right = Check(row.Console, row.Before + found->second.Examples[1] + row.After);
            EXPECT_TRUE(right.empty()) << "the right example gives: " << Names(right);
        }
    }
}

// The guide's first example is a whole list, found the console by its first line.
TEST(GuideTest, FirstExampleIsAListThatConvertsAsItIs)
{
    for (const Guide& guide : Guides) {
        SCOPED_TRACE(guide.File);
        const auto blocks = CodeBlocks(ReadGuide(guide.File));
        ASSERT_FALSE(blocks.empty());
        const auto console = DetectMachine(blocks.front(), Direction::TxtToBin);
        ASSERT_TRUE(console.has_value());
        const auto diagnostics = Check(*console, blocks.front());
        EXPECT_TRUE(diagnostics.empty()) << Names(diagnostics);
    }
}

// What man runs in a UTF-8 locale, with every warning on; its output and status.
test::ProcessResult Groff(const fs::path& page, const std::string& options = "-ww -z")
{
    return test::ChildProcess({"/bin/sh", "-c", "exec groff " + options + " -man -k -Tutf8 \"$0\"", page.string()},
                              fs::current_path())
        .Wait();
}

TEST(GuideTest, EveryManualPageRendersWithoutAWarning)
{
    std::set<std::string> pages;
    for (const auto& entry : fs::recursive_directory_iterator(ManDir)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".gz") {
            continue;
        }
        pages.insert(fs::relative(entry.path(), ManDir).generic_string());
        SCOPED_TRACE(entry.path().string());
        const auto groff = Groff(entry.path());
        EXPECT_EQ(0, groff.ExitCode);
        EXPECT_EQ("", groff.Out + groff.Err);
    }
    for (const char* page : {"man1/quvconv.1", "man1/quvconv-cli.1", "man5/quvconv-list.5", "ja/man5/quvconv-list.5"}) {
        EXPECT_TRUE(pages.contains(page)) << page << " was not made";
    }
}

TEST(GuideTest, ManualPagesHoldEveryEntry)
{
    for (const Guide& guide : Guides) {
        SCOPED_TRACE(guide.Page.string());
        const std::string page = test::ReadFile(guide.Page);
        ASSERT_FALSE(page.empty());
        for (const DiagnosticKind kind : AllDiagnosticKinds()) {
            std::string heading = ".SS \\f[V]";
            for (const char ch : KindName(kind)) {
                heading += ch == '-' ? std::string("\\-") : std::string(1, ch);
            }
            heading += "\\f[R]\n";
            EXPECT_NE(std::string::npos, page.find(heading)) << heading;
        }
    }
}

// Text as a reader sees it, whatever the line breaks: without spaces, and
// without the hyphens groff adds to break a word at the end of a line.
std::string Unbroken(const std::string& text)
{
    static const std::regex Breaks("\xE2\x80\x90\\s*\\n|\\s+");
    return std::regex_replace(text, Breaks, "");
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The guide as the page shows it: the Japanese guide with the page's own
// parts in place of the parts of the same name (between "<!-- part: NAME -->"
// and "<!-- end -->"), as the page's build puts it together, without the
// "表示：" lines, which show another front end's output and the page leaves out.
// The parts of `text` by name, and the text around them.
std::map<std::string, std::string> Parts(const std::string& text, std::vector<std::string>* around = nullptr)
{
    const std::string open = "<!-- part: ";
    const std::string close = "<!-- end -->\n";
    std::map<std::string, std::string> parts;
    std::size_t at = 0;
    for (std::size_t start = text.find(open); start != std::string::npos; start = text.find(open, at)) {
        const std::size_t nameEnd = text.find(" -->\n", start);
        const std::size_t end = text.find(close, nameEnd);
        if (nameEnd == std::string::npos || end == std::string::npos) {
            break;
        }
        const std::string name = text.substr(start + open.size(), nameEnd - start - open.size());
        if (around != nullptr) {
            around->push_back(text.substr(at, start - at));
            around->push_back(name);
        }
        parts[name] = text.substr(nameEnd + 5, end - nameEnd - 5);
        at = end + close.size();
    }
    if (around != nullptr) {
        around->push_back(text.substr(at));
    }
    return parts;
}

std::string PageGuide()
{
    const auto pageParts = Parts(ReadGuide("list-format.page.ja.md"));
    std::vector<std::string> pieces;  // text, part name, text, ..., text
    const auto guideParts = Parts(ReadGuide("list-format.ja.md"), &pieces);
    std::string page;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i % 2 == 0) {
            page += pieces[i];
        } else {
            const auto own = pageParts.find(pieces[i]);
            page += own != pageParts.end() ? own->second : guideParts.at(pieces[i]);
        }
    }
    std::string shown;
    for (const std::string& line : Lines(page)) {
        if (!line.starts_with("表示：")) {
            shown += line + "\n";
        }
    }
    return shown;
}

// What of `text` names another front end: a command-line option, the
// command-line program, iconv, an exit status or the window.
std::vector<std::string> OtherFrontEnds(const std::string& text)
{
    static const std::regex Option("(^|[^-A-Za-z0-9_])--[a-z]");
    std::vector<std::string> found;
    for (const std::string& line : Lines(text)) {
        bool named = std::regex_search(line, Option);
        for (const char* word : {"quvconv-cli", "iconv", "終了ステータス", "終了コード", "ウィンドウ", "コマンドライン"}) {
            named = named || line.find(word) != std::string::npos;
        }
        if (named) {
            found.push_back(line);
        }
    }
    return found;
}

// The page speaks of the page: its guide, the messages it shows (the
// headings of the guide's entries) and its own words name only its controls.
TEST(GuideTest, ThePageNamesNoOtherFrontEnd)
{
    EXPECT_EQ(std::vector<std::string>{}, OtherFrontEnds(PageGuide()));
    std::string messages;
    for (const DiagnosticKind kind : AllDiagnosticKinds()) {
        messages += ToUtf8(DiagnosticText(Diagnostic{.Kind = kind, .Line = 1, .Other = u"名前"})) + "\n";
    }
    EXPECT_EQ(std::vector<std::string>{}, OtherFrontEnds(messages));
    // The page's own words: its template, and the strings of its scripts.
    static const std::regex Quoted("'([^'\\n]*)'");
    for (const char* file : {"quvconv.html.in", "converter.js", "builder.js", "log.js", "guide.js", "link.js",
                             "controls.js", "WebCore.cpp"}) {
        SCOPED_TRACE(file);
        const std::string source = test::ReadFile(PageDir / file);
        std::string words;
        if (fs::path(file).extension() == ".js") {
            for (std::sregex_iterator it(source.begin(), source.end(), Quoted), end; it != end; ++it) {
                words += std::string((*it)[1]) + "\n";
            }
        } else if (fs::path(file).extension() == ".cpp") {
            static const std::regex Literal("u\"([^\"\\n]*)\"");
            for (std::sregex_iterator it(source.begin(), source.end(), Literal), end; it != end; ++it) {
                words += std::string((*it)[1]) + "\n";
            }
        } else {
            words = source;
        }
        EXPECT_EQ(std::vector<std::string>{}, OtherFrontEnds(words));
    }
}

// The commands the program's help names: "quvconv-cli COMMAND --help" in its
// text, and the entries of a section whose label speaks of commands.
std::vector<std::string> CommandsNamedIn(const std::string& help)
{
    std::set<std::string> commands;
    static const std::regex Mention("quvconv-cli ([a-z][a-z-]*) --help");
    for (std::sregex_iterator it(help.begin(), help.end(), Mention), end; it != end; ++it) {
        commands.insert((*it)[1]);
    }
    bool inCommands = false;
    static const std::regex Entry("^  ([a-z][a-z-]*)(\\s.*)?$");
    for (const std::string& line : Lines(help)) {
        std::smatch match;
        if (!line.empty() && line.front() != ' ' && line.ends_with(":")) {
            inCommands = line.find("コマンド") != std::string::npos || line.find("ommand") != std::string::npos;
        } else if (inCommands && std::regex_match(line, match, Entry)) {
            commands.insert(match[1]);
        }
    }
    return {commands.begin(), commands.end()};
}

// Every entry of a help's arguments and options, with the lines of its
// text; not the entries of its list of commands.
std::vector<std::string> EntriesOf(const std::string& help)
{
    std::vector<std::string> entries;
    bool inSection = false;
    bool inCommands = false;
    bool inEntry = false;
    for (const std::string& line : Lines(help)) {
        if (!line.empty() && line.front() != ' ') {
            inSection = line.ends_with(":");
            inCommands = line.find("コマンド") != std::string::npos || line.find("ommand") != std::string::npos;
            inEntry = false;
        } else if (inEntry && line.starts_with("   ")) {
            entries.back() += line;
        } else if (inSection && line.starts_with("  ")) {
            inEntry = !inCommands || line.starts_with("  -");
            if (inEntry) {
                entries.push_back(line);
            }
        }
    }
    return entries;
}

// quvconv-cli(1) is made from the rows the help is made from, and whatever
// the help comes to say the page must say too: every command the root's help names has its
// subsection, and every entry of the root's help (its arguments and options)
// and of each command's help stands whole, name, value and text, in the
// part of the page that describes it.
TEST(GuideTest, CommandLinePageSaysWhatTheHelpSays)
{
    const auto page = Groff(ManDir / "man1" / "quvconv-cli.1", "-P-cbou");
    ASSERT_EQ(0, page.ExitCode) << page.Err;
    // The page's sections are at the margin, its subsections (one per command) indented by three.
    std::map<std::string, std::string> parts;
    std::string* part = &parts[""];
    for (const std::string& line : Lines(page.Out)) {
        if (line.starts_with("   ") && !line.starts_with("    ")) {
            part = &parts[line.substr(3)];
        } else if (!line.empty() && line.front() != ' ') {
            part = &parts[""];
        }
        *part += line + "\n";
    }

    const auto root = test::RunCli(fs::current_path(), {"--help"});
    ASSERT_EQ(0, root.ExitCode);
    const auto commands = CommandsNamedIn(root.Out);
    EXPECT_FALSE(commands.empty()) << root.Out;
    std::vector<std::pair<std::string, std::string>> helps = {{"", root.Out}};
    for (const std::string& command : commands) {
        const auto help = test::RunCli(fs::current_path(), {command, "--help"});
        EXPECT_EQ(0, help.ExitCode) << command;
        helps.emplace_back(command, help.Out);
    }
    for (const auto& [command, help] : helps) {
        SCOPED_TRACE("quvconv-cli " + command + " --help");
        const auto found = parts.find(command);
        ASSERT_TRUE(found != parts.end()) << "no subsection for " << command << " in\n" << page.Out;
        const std::string text = Unbroken(found->second);
        const auto entries = EntriesOf(help);
        EXPECT_FALSE(entries.empty()) << help;
        for (const std::string& entry : entries) {
            EXPECT_NE(std::string::npos, text.find(Unbroken(entry))) << entry << "\nis not in\n" << found->second;
        }
    }
}

TEST(GuideTest, CommandLineHelpPointsToTheManualPage)
{
    const auto help = test::RunCli(fs::current_path(), {"--help"});
    EXPECT_EQ(0, help.ExitCode);
    EXPECT_NE(std::string::npos, help.Out.find("man 5 quvconv-list")) << help.Out;
}

}  // namespace
}  // namespace quv
