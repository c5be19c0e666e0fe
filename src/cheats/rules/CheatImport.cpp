#include "cheats/rules/CheatImport.h"

#include "cheats/rules/CheatCodes.h"
#include "cheats/formats/CheatFileText.h"
#include "cheats/formats/DuckStationCheats.h"
#include "cheats/formats/RetroArchCheats.h"
#include "codelist/Catalogue.h"
#include "codelist/CharTable.h"
#include "playstation/PlaystationCodeTypes.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace quv {
namespace {

// What stands for a character the device cannot show, and for the double
// quote, which would end a name in a text list.
constexpr char16_t StandIn = u'?';
constexpr char16_t QuoteStandIn = u'\'';

// Full-width ASCII and the ideographic space have a device character of the
// same look; other characters are taken as they are.
char16_t FoldWidth(char16_t ch)
{
    if (ch >= u'\uFF01' && ch <= u'\uFF5E') {
        return static_cast<char16_t>(ch - 0xFEE0);
    }
    return ch == u'\u3000' ? u' ' : ch;
}

// The half-width kana of the device for each full-width katakana from U+30A1
// to U+30F6 (hiragana lie 0x60 below them), a voiced one as two characters;
// empty for the few the device has no kana for.
constexpr std::u16string_view HalfWidthKana[] = {
    u"ｧ", u"ｱ", u"ｨ", u"ｲ", u"ｩ", u"ｳ", u"ｪ", u"ｴ", u"ｫ", u"ｵ", u"ｶ", u"ｶﾞ", u"ｷ", u"ｷﾞ", u"ｸ", u"ｸﾞ",
    u"ｹ", u"ｹﾞ", u"ｺ", u"ｺﾞ", u"ｻ", u"ｻﾞ", u"ｼ", u"ｼﾞ", u"ｽ", u"ｽﾞ", u"ｾ", u"ｾﾞ", u"ｿ", u"ｿﾞ", u"ﾀ", u"ﾀﾞ",
    u"ﾁ", u"ﾁﾞ", u"ｯ", u"ﾂ", u"ﾂﾞ", u"ﾃ", u"ﾃﾞ", u"ﾄ", u"ﾄﾞ", u"ﾅ", u"ﾆ", u"ﾇ", u"ﾈ", u"ﾉ", u"ﾊ", u"ﾊﾞ",
    u"ﾊﾟ", u"ﾋ", u"ﾋﾞ", u"ﾋﾟ", u"ﾌ", u"ﾌﾞ", u"ﾌﾟ", u"ﾍ", u"ﾍﾞ", u"ﾍﾟ", u"ﾎ", u"ﾎﾞ", u"ﾎﾟ", u"ﾏ", u"ﾐ", u"ﾑ",
    u"ﾒ", u"ﾓ", u"ｬ", u"ﾔ", u"ｭ", u"ﾕ", u"ｮ", u"ﾖ", u"ﾗ", u"ﾘ", u"ﾙ", u"ﾚ", u"ﾛ", u"", u"ﾜ", u"",
    u"", u"ｦ", u"ﾝ", u"ｳﾞ", u"", u""};
static_assert(std::size(HalfWidthKana) == 0x30F6 - 0x30A1 + 1);

// The device's kana for a full-width kana or kana mark; empty for any other character.
std::u16string_view KanaOf(char16_t ch)
{
    if (ch >= u'\u3041' && ch <= u'\u3096') {
        ch = static_cast<char16_t>(ch + 0x60);
    }
    if (ch >= u'\u30A1' && ch <= u'\u30F6') {
        return HalfWidthKana[ch - 0x30A1];
    }
    switch (ch) {
    case u'\u30FC': return u"ｰ";
    case u'\u309B': return u"ﾞ";
    case u'\u309C': return u"ﾟ";
    default: return {};
    }
}

struct DeviceText {
    std::u16string Text;
    bool Replaced = false;
    bool Shortened = false;
};

// Upper case, as a text list gives every title and name to the device, and
// only characters the device shows: full-width kana as its half-width kana.
DeviceText ToDeviceText(std::u16string_view text)
{
    DeviceText device;
    for (char16_t ch : text) {
        if (const std::u16string_view kana = KanaOf(ch); !kana.empty()) {
            device.Text += kana;
            continue;
        }
        ch = FoldWidth(ch);
        if (ch >= u'a' && ch <= u'z') {
            ch = static_cast<char16_t>(ch - u'a' + u'A');
        }
        if (ch == u'\\') {
            // The device shows a yen sign for it; in cheat files it separates folders.
            ch = u'/';
        } else if (ch == u'"') {
            ch = QuoteStandIn;
            device.Replaced = true;
        } else if (const std::uint8_t code = CharToCode(ch); code == 0 || code == 255) {
            ch = StandIn;
            device.Replaced = true;
        }
        device.Text += ch;
    }
    return device;
}

// Lower case, full-width letters as ASCII ones.
std::u16string LowerAscii(std::u16string_view text)
{
    std::u16string lower(text);
    for (char16_t& ch : lower) {
        ch = FoldWidth(ch);
        if (ch >= u'A' && ch <= u'Z') {
            ch = static_cast<char16_t>(ch - u'A' + u'a');
        }
    }
    return lower;
}

// One group a cheat gives: the cheat itself, or one of its option values. Its
// name is a leaf (the cheat's name, or the option's label) after a prefix
// (the cheat's folder, or its whole name).
struct Variant {
    std::u16string Prefix;
    std::u16string_view Joiner;
    std::u16string Leaf;
    std::vector<Code> Codes;

    std::u16string Name() const { return Prefix.empty() ? Leaf : Prefix + std::u16string(Joiner) + Leaf; }
};

bool IsDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

std::u16string_view TrimmedEnd(std::u16string_view text)
{
    while (text.ends_with(u' ')) {
        text.remove_suffix(1);
    }
    return text;
}

// A prefix (a folder, or the cheat an option belongs to) cut to `length`
// characters: its start says what it is, and a number that ends it (" 12")
// stays, since folders often differ in nothing else.
std::u16string CutPrefix(std::u16string_view text, std::size_t length)
{
    if (text.size() <= length) {
        return std::u16string(text);
    }
    std::size_t start = text.size();
    while (start > 0 && IsDigit(text[start - 1])) {
        --start;
    }
    const std::u16string_view number = text.substr(start);
    if (number.empty() || number.size() + 2 > length) {
        return std::u16string(TrimmedEnd(text.substr(0, length)));
    }
    return std::u16string(TrimmedEnd(text.substr(0, length - number.size() - 1))) + u" " + std::u16string(number);
}

// What stands for the characters cut from the middle of a name.
constexpr char16_t CutMark = u'~';
// How far a cut may move to fall between words: the start keeps its whole
// words more readily than the end gives up a part of one.
constexpr std::size_t HeadSlack = 4;
constexpr std::size_t TailSlack = 8;

// A name cut to `length` characters in its middle: its start says what it
// is, its end which one ("... HAVE 999 HEALTH", "... FOR 3-LAP-RACE"). The
// cuts fall between words where one is near.
std::u16string CutMiddle(std::u16string_view text, std::size_t length)
{
    if (text.size() <= length) {
        return std::u16string(text);
    }
    if (length < 3) {
        return std::u16string(text.substr(0, length));
    }
    std::u16string_view head = text.substr(0, (length - 1) / 2);
    if (const std::size_t space = head.rfind(u' '); space != std::u16string_view::npos && space > 0 &&
                                                    head.size() - space <= HeadSlack) {
        head = TrimmedEnd(head.substr(0, space));
    }
    std::u16string_view tail = text.substr(text.size() - (length - 1 - head.size()));
    if (const std::size_t space = tail.find(u' '); space != std::u16string_view::npos && space < TailSlack &&
                                                   space + 1 < tail.size()) {
        tail.remove_prefix(space + 1);
    }
    return std::u16string(head) + CutMark + std::u16string(tail);
}

// What a prefix keeps at least when both parts of a name are long: enough
// to tell one folder (or cheat) from the next.
constexpr std::size_t MinPrefixLength = 8;

// The name as the device shows it, within `maxLength` (0: no limit). A name
// too long keeps as much of its leaf, which tells it from the names beside
// it, as leaves its prefix MinPrefixLength characters; each part too long is
// cut as CutPrefix and CutMiddle say.
DeviceText DeviceName(const Variant& variant, int maxLength)
{
    DeviceText name = ToDeviceText(variant.Name());
    if (maxLength <= 0 || name.Text.size() <= static_cast<std::size_t>(maxLength)) {
        return name;
    }
    name.Shortened = true;
    const std::u16string prefix = ToDeviceText(variant.Prefix).Text;
    const std::u16string leaf = ToDeviceText(variant.Leaf).Text;
    const std::size_t limit = static_cast<std::size_t>(maxLength);
    if (prefix.empty() || variant.Joiner.size() + MinPrefixLength + 3 > limit) {
        name.Text = CutMiddle(name.Text, limit);
        return name;
    }
    const std::size_t room = limit - variant.Joiner.size();
    const std::size_t prefixShare =
        std::min(prefix.size(), std::max(room > leaf.size() ? room - leaf.size() : 0, MinPrefixLength));
    const std::u16string leafPart = CutMiddle(leaf, room - prefixShare);
    name.Text = CutPrefix(prefix, room - leafPart.size()) + std::u16string(variant.Joiner) + leafPart;
    return name;
}

// The master-code rule, on the cheat's own name folded to lower case.
bool StartsAsMasterCode(std::u16string_view lower)
{
    if (lower == u"must be on") {
        return true;
    }
    for (const std::u16string_view mark : {u"master code", u"mastercode", u"enable code", u"enablecode",
                                           u"must be on code", u"(m)", u"マスターコード", u"ﾏｽﾀｰ ｺｰﾄﾞ", u"ﾏｽﾀｰｺｰﾄﾞ"}) {
        if (lower.starts_with(mark)) {
            return true;
        }
    }
    return false;
}

class GameBuilder {
public:
    GameBuilder(Machine machine, std::u16string_view path, ConversionHost& host)
        : console_(TraitsOf(machine)), path_(path), host_(host)
    {
    }

    void Title(std::u16string_view title)
    {
        const DeviceText device = ToDeviceText(title);
        game_.Title = device.Text;
        if (device.Replaced) {
            Report(DiagnosticKind::CharReplaced, title);
        }
    }

    void Cheat(const EmulatorCheat& cheat)
    {
        const Variant whole{cheat.Folder, u"/", cheat.Name, {}};
        CleanedCodes cleaned = CleanCodeText(cheat.Code, console_.Machine);
        if (cheat.ForeignType) {
            cleaned.Refusal = DiagnosticKind::CheatCodeUnreadable;
        }
        if (cleaned.Refusal) {
            Report(*cleaned.Refusal, whole.Name());
            return;
        }
        std::vector<Variant> variants;
        if (!HasPlaceholder(cleaned.Lines)) {
            variants.push_back(whole);
            variants.back().Codes = CodesOf(cleaned.Lines);
        } else if (cheat.Options.empty()) {
            Report(DiagnosticKind::CheatPlaceholder, whole.Name());
            return;
        } else {
            for (const CheatOption& option : cheat.Options) {
                Variant variant{whole.Name(), u": ", option.Label, {}};
                if (auto codes = FillPlaceholders(cleaned.Lines, option.Value)) {
                    variant.Codes = std::move(*codes);
                    variants.push_back(std::move(variant));
                } else {
                    Report(DiagnosticKind::CheatPlaceholder, variant.Name());
                }
            }
        }
        // Judged once the options fill their digits, which may be the type's.
        for (const Variant& variant : variants) {
            if (!CodeTypesRun(cheat, variant.Codes, cleaned.TextLines, whole.Name())) {
                return;
            }
        }
        if (TakenAsMasterCode(cheat, variants)) {
            MasterCodes(cheat, variants);
            return;
        }
        // An option list is taken whole or not at all, and every value starts
        // off: the values exclude each other.
        if (console_.MaxGroupsPerGame > 0 &&
            game_.Groups.size() + variants.size() > static_cast<std::size_t>(console_.MaxGroupsPerGame)) {
            Report(DiagnosticKind::CheatTooManyGroups, whole.Name(), console_.MaxGroupsPerGame);
            return;
        }
        const bool options = !cheat.Options.empty();
        for (Variant& variant : variants) {
            Group(variant, options || !cheat.On);
        }
    }

    ListGame Finish()
    {
        if (game_.MasterCodes.empty() && game_.Groups.empty()) {
            Report(DiagnosticKind::CheatFileWithoutCodes, {});
        }
        return std::move(game_);
    }

private:
    void Report(DiagnosticKind kind, std::u16string_view subject, std::int64_t value = 0, std::int64_t line = 0)
    {
        host_.Report(Diagnostic{.Kind = kind, .Line = line, .Value = value, .Path = std::u16string(path_),
                                .Subject = std::u16string(subject)});
    }

    // Whether the device runs every code of the cheat. A code of a type only
    // an emulator runs, or of no PlayStation type at all (an encrypted code
    // written without its "$"), would write at random on the console: the
    // cheat is left out, naming the file's line of the first such code.
    bool CodeTypesRun(const EmulatorCheat& cheat, std::span<const Code> codes, std::span<const std::size_t> textLines,
                      std::u16string_view name)
    {
        if (console_.Machine != Machine::Playstation) {
            return true;
        }
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const playstation::CodeTypeRunner runner = playstation::RunnerOfCodeType(codes[i].Address);
            if (runner == playstation::CodeTypeRunner::Device) {
                continue;
            }
            const std::size_t textLine = i < textLines.size() ? textLines[i] : 0;
            const std::int64_t line = textLine < cheat.CodeLines.size() ? cheat.CodeLines[textLine] : 0;
            Report(runner == playstation::CodeTypeRunner::Emulator ? DiagnosticKind::CheatEmulatorCodeType
                                                                    : DiagnosticKind::CheatUnknownCodeType,
                   name, 0, line);
            return false;
        }
        return true;
    }

    // The rule reads the cheat's own name and every name it would be listed
    // under: a group whose name reads as a master code ("Master Code\" is a
    // folder of that name) would come back as one from an exported file.
    bool TakenAsMasterCode(const EmulatorCheat& cheat, const std::vector<Variant>& variants) const
    {
        return IsMasterCheatName(cheat.Name) ||
               std::any_of(variants.begin(), variants.end(), [this](const Variant& variant) {
                   return IsMasterCheatName(DeviceName(variant, console_.MaxNameLength).Text);
               });
    }

    // Every master-code cheat adds to the game's one master group, whole or
    // not at all. A cheat the rule moves there is named in a note, unless it
    // is called what this program's exports call the master codes.
    void MasterCodes(const EmulatorCheat& cheat, const std::vector<Variant>& variants)
    {
        std::size_t codes = 0;
        for (const Variant& variant : variants) {
            codes += variant.Codes.size();
        }
        const std::u16string name = Variant{cheat.Folder, u"/", cheat.Name, {}}.Name();
        if (game_.MasterCodes.size() + codes > static_cast<std::size_t>(console_.MaxMasterCodes)) {
            Report(DiagnosticKind::CheatTooManyCodes, name, console_.MaxMasterCodes);
            return;
        }
        for (const Variant& variant : variants) {
            game_.MasterCodes.insert(game_.MasterCodes.end(), variant.Codes.begin(), variant.Codes.end());
        }
        if (LowerAscii(cheat.Name) != LowerAscii(MasterCheatName)) {
            Report(DiagnosticKind::CheatMadeMasterCode, name);
        }
    }

    void Group(Variant& variant, bool off)
    {
        // Part of a cheat could do harm on its own, so a cheat is taken whole or not at all.
        if (variant.Codes.size() > static_cast<std::size_t>(console_.MaxCodesPerGroup)) {
            Report(DiagnosticKind::CheatTooManyCodes, variant.Name(), console_.MaxCodesPerGroup);
            return;
        }
        DeviceText name = DeviceName(variant, console_.MaxNameLength);
        if (name.Replaced) {
            Report(DiagnosticKind::CharReplaced, variant.Name());
        }
        if (name.Shortened) {
            Report(DiagnosticKind::CheatNameShortened, variant.Name(), console_.MaxNameLength);
        }
        // On the device two groups of one name cannot be told apart.
        if (names_.contains(name.Text)) {
            const std::u16string first = name.Text;
            for (std::int64_t n = 2; names_.contains(name.Text); ++n) {
                const std::u16string number = u" " + Decimal(n);
                std::size_t keep = first.size();
                if (console_.MaxNameLength > 0) {
                    keep = std::min(keep, static_cast<std::size_t>(console_.MaxNameLength) - number.size());
                }
                name.Text = first.substr(0, keep) + number;
            }
            Report(DiagnosticKind::CheatNameNumbered, variant.Name());
        }
        names_.insert(name.Text);
        game_.Groups.push_back(ListGroup{name.Text, off, std::move(variant.Codes)});
    }

    const ConsoleTraits& console_;
    std::u16string_view path_;
    ConversionHost& host_;
    ListGame game_;
    std::set<std::u16string> names_;
};

}  // namespace

std::optional<CheatFormat> ParseCheatFormat(std::string_view name)
{
    if (EqualsIgnoringAsciiCase(name, "retroarch")) {
        return CheatFormat::RetroArch;
    }
    if (EqualsIgnoringAsciiCase(name, "duckstation")) {
        return CheatFormat::DuckStation;
    }
    return std::nullopt;
}

CheatFormat DetectCheatFormat(std::string_view bytes)
{
    for (const std::string_view line : CheatFileLines(bytes)) {
        KeyValue pair;
        if (SplitKeyValue(TrimSpaces(line), pair) && pair.Key == "cheats") {
            return CheatFormat::RetroArch;
        }
    }
    return CheatFormat::DuckStation;
}

CheatFile ReadCheatFile(std::string_view bytes, CheatFormat format)
{
    return format == CheatFormat::RetroArch ? ReadRetroArchCheats(bytes) : ReadDuckStationCheats(bytes);
}

std::vector<EmulatorCheat> ReadCheats(std::string_view bytes, CheatFormat format)
{
    return ReadCheatFile(bytes, format).Cheats;
}

bool IsMasterCheatName(std::u16string_view name)
{
    const std::u16string lower = LowerAscii(name);
    const std::size_t start = lower.find_first_not_of(u' ');
    return start != std::u16string::npos && StartsAsMasterCode(std::u16string_view(lower).substr(start));
}

ListGame ImportGame(std::span<const EmulatorCheat> cheats, std::u16string_view title, Machine machine,
                    std::u16string_view path, ConversionHost& host)
{
    GameBuilder builder(machine, path, host);
    builder.Title(title);
    for (const EmulatorCheat& cheat : cheats) {
        builder.Cheat(cheat);
    }
    return builder.Finish();
}

}  // namespace quv
