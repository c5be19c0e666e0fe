// Turns the list-format guide into its manual page, so that the page is the
// guide and the two cannot tell different stories.
//
//   quvconv-mdman GUIDE.md PAGE.5 SOURCE
//
// The guide's first line names the page: <!-- man: NAME(SECTION): one-line description -->.
// Only the Markdown the guides use is understood: headings of levels 1 to 3,
// paragraphs, "-" and "1." list items (one level, continued by indented lines),
// fenced code blocks at the left margin, `code`, **strong** and [links](...).
// Anything else (a table, a deeper heading, an indented fence) stops the build,
// since it would not read on the page as it reads in the guide.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct PageName {
    std::string Name;
    std::string Section;
    std::string Description;
};

class GuideError : public std::runtime_error {
public:
    GuideError(int line, const std::string& what) : std::runtime_error(std::to_string(line) + ": " + what) {}
};

bool IsAsciiUpperable(std::string_view text)
{
    for (const char ch : text) {
        if (static_cast<unsigned char>(ch) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Text that troff takes literally: a backslash is its escape character.
std::string Literal(std::string_view text, bool code)
{
    std::string out;
    for (const char ch : text) {
        if (ch == '\\') {
            out += "\\e";
        } else if (ch == '-' && code) {
            // A real minus, so that an option copied from the page still works.
            out += "\\-";
        } else {
            out += ch;
        }
    }
    return out;
}

// `code`, **strong** and [text](target) within a line.
std::string Inline(std::string_view text, int lineNumber)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '`') {
            const std::size_t close = text.find('`', i + 1);
            if (close == std::string_view::npos) {
                throw GuideError(lineNumber, "unclosed `");
            }
            out += "\\fB" + Literal(text.substr(i + 1, close - i - 1), true) + "\\fR";
            i = close + 1;
        } else if (text.substr(i).starts_with("**")) {
            const std::size_t close = text.find("**", i + 2);
            if (close == std::string_view::npos) {
                throw GuideError(lineNumber, "unclosed **");
            }
            out += "\\fB" + Inline(text.substr(i + 2, close - i - 2), lineNumber) + "\\fR";
            i = close + 2;
        } else if (text[i] == '[') {
            const std::size_t middle = text.find("](", i);
            const std::size_t close = middle == std::string_view::npos ? middle : text.find(')', middle);
            if (close == std::string_view::npos) {
                out += '[';
                ++i;
                continue;
            }
            out += Inline(text.substr(i + 1, middle - i - 1), lineNumber);
            const std::string_view target = text.substr(middle + 2, close - middle - 2);
            // Places inside the guide are sections of the page; a web address is shown.
            if (target.starts_with("http://") || target.starts_with("https://")) {
                out += " <" + Literal(target, false) + ">";
            }
            i = close + 1;
        } else {
            out += Literal(text.substr(i, 1), false);
            ++i;
        }
    }
    return out;
}

// An input line troff reads as text, never as a request.
std::string TextLine(std::string line)
{
    if (!line.empty() && (line.front() == '.' || line.front() == '\'')) {
        line.insert(0, "\\&");
    }
    return line;
}

std::string Trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// "1. " or "12. ": the length of the marker, 0 when the line is no numbered item.
std::size_t NumberedMarker(std::string_view line)
{
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') {
        ++digits;
    }
    return digits > 0 && line.substr(digits).starts_with(". ") ? digits + 2 : 0;
}

PageName ReadPageName(const std::string& first)
{
    const std::string_view open = "<!-- man: ";
    const std::size_t paren = first.find('(');
    const std::size_t close = first.find("): ");
    const std::size_t end = first.rfind(" -->");
    if (!first.starts_with(open) || paren == std::string::npos || close == std::string::npos ||
        end == std::string::npos || !(paren < close && close < end)) {
        throw GuideError(1, "the first line must be <!-- man: NAME(SECTION): description -->");
    }
    return {first.substr(open.size(), paren - open.size()), first.substr(paren + 1, close - paren - 1),
            first.substr(close + 3, end - close - 3)};
}

std::string Convert(std::istream& in, const std::string& source)
{
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    if (lines.empty()) {
        throw GuideError(1, "the guide is empty");
    }
    const PageName page = ReadPageName(lines.front());
    const bool japanese = !IsAsciiUpperable(page.Description);

    std::ostringstream out;
    // man-db reads this first line and decodes the page as UTF-8.
    out << "'\\\" -*- coding: UTF-8 -*-\n";
    out << ".\\\" Generated from the list-format guide; edit the guide, not this page.\n";
    // Japanese has no spaces to break lines at: groff's own Japanese rules break between characters.
    out << ".mso ja.tmac\n";
    out << ".TH " << page.Name << " " << page.Section << " \"\" \"" << source << "\"\n";
    // Ragged right: a line of Japanese cannot be stretched at spaces it does not have.
    out << ".ad l\n";
    out << ".SH " << (japanese ? "名前" : "NAME") << "\n";
    out << page.Name << " \\- " << Inline(page.Description, 1) << "\n";

    enum class Block { None, Paragraph, Item };
    Block block = Block::None;
    // What stands before the first section heading describes the page as a whole.
    bool inSection = false;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const int lineNumber = static_cast<int>(n + 1);
        const std::string text = Trimmed(line);
        if (text.empty()) {
            block = Block::None;
            continue;
        }
        if (text.starts_with("<!--")) {
            continue;
        }
        if (line.starts_with("```")) {
            out << ".PP\n.RS 4\n.nf\n";
            for (++n; n < lines.size() && !lines[n].starts_with("```"); ++n) {
                const std::string& code = lines[n];
                out << (code.empty() ? std::string("\\&") : TextLine(Literal(code, true))) << "\n";
            }
            if (n == lines.size()) {
                throw GuideError(lineNumber, "unclosed code block");
            }
            out << ".fi\n.RE\n";
            block = Block::None;
            continue;
        }
        if (text.starts_with("```") || text.starts_with('|') || text.starts_with("####")) {
            throw GuideError(lineNumber, "not understood here: " + text);
        }
        if (line.starts_with("# ")) {
            block = Block::None;  // the page's title is its NAME line
            continue;
        }
        if (!inSection && !line.starts_with("## ")) {
            out << ".SH " << (japanese ? "説明" : "DESCRIPTION") << "\n";
            inSection = true;
        }
        if (line.starts_with("## ")) {
            inSection = true;
            const std::string heading = Inline(line.substr(3), lineNumber);
            std::string upper = heading;
            if (IsAsciiUpperable(heading)) {
                for (char& ch : upper) {
                    if (ch >= 'a' && ch <= 'z') {
                        ch = static_cast<char>(ch - 'a' + 'A');
                    }
                }
            }
            out << ".SH \"" << upper << "\"\n";
            block = Block::None;
            continue;
        }
        if (line.starts_with("### ")) {
            out << ".SS \"" << Inline(line.substr(4), lineNumber) << "\"\n";
            block = Block::None;
            continue;
        }
        if (line.starts_with("- ")) {
            out << ".IP \\(bu 2\n" << TextLine(Inline(line.substr(2), lineNumber)) << "\n";
            block = Block::Item;
            continue;
        }
        if (const std::size_t marker = NumberedMarker(line); marker > 0) {
            out << ".IP " << line.substr(0, marker - 1) << " 4\n"
                << TextLine(Inline(line.substr(marker), lineNumber)) << "\n";
            block = Block::Item;
            continue;
        }
        if (line.starts_with(' ')) {
            if (block != Block::Item) {
                throw GuideError(lineNumber, "an indented line belongs to a list item: " + text);
            }
            if (text.starts_with("- ") || NumberedMarker(text) > 0) {
                throw GuideError(lineNumber, "lists one level deep only");
            }
            out << TextLine(Inline(text, lineNumber)) << "\n";
            continue;
        }
        // A line at the margin right after an item still belongs to it, as in Markdown.
        if (block == Block::None) {
            out << ".PP\n";
            block = Block::Paragraph;
        }
        out << TextLine(Inline(text, lineNumber)) << "\n";
    }
    return out.str();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: quvconv-mdman GUIDE.md PAGE SOURCE\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    std::string page;
    try {
        page = Convert(in, argv[3]);
    } catch (const GuideError& error) {
        std::cerr << argv[1] << ":" << error.what() << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << page;
    out.close();
    if (!out) {
        std::cerr << argv[2] << ": cannot be written\n";
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
