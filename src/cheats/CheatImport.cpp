#include "cheats/CheatImport.h"

#include "cheats/CheatCodes.h"
#include "cheats/CheatFileText.h"
#include "cheats/DuckStationCheats.h"
#include "cheats/RetroArchCheats.h"
#include "codelist/CharTable.h"

#include <iterator>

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
// (the cheat's folder, or its whole name); a name too long for the device
// loses the end of its prefix first, so that names that differ only in their
// leaves stay apart.
struct Variant {
    std::u16string Prefix;
    std::u16string_view Joiner;
    std::u16string Leaf;
    std::vector<Code> Codes;

    std::u16string Name() const { return Prefix.empty() ? Leaf : Prefix + std::u16string(Joiner) + Leaf; }
};

DeviceText DeviceName(const Variant& variant, int maxLength)
{
    DeviceText name = ToDeviceText(variant.Name());
    if (maxLength <= 0 || name.Text.size() <= static_cast<std::size_t>(maxLength)) {
        return name;
    }
    const std::size_t limit = static_cast<std::size_t>(maxLength);
    const std::size_t leafLength = variant.Leaf.size() + variant.Joiner.size();
    if (!variant.Prefix.empty() && leafLength < limit) {
        name.Text.erase(limit - leafLength, name.Text.size() - limit);
    } else {
        name.Text.resize(limit);
    }
    name.Shortened = true;
    return name;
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
        for (Variant& variant : variants) {
            // Judged by the name as the device shows it too, so that a group
            // read back from an exported file is not taken for master codes.
            const DeviceText name = DeviceName(variant, console_.MaxNameLength);
            if (IsMasterCheatName(variant.Name()) || IsMasterCheatName(name.Text)) {
                MasterCodes(variant);
            } else {
                Group(variant, name, !cheat.On);
            }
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
    void Report(DiagnosticKind kind, std::u16string_view subject, std::int64_t value = 0)
    {
        host_.Report(Diagnostic{.Kind = kind, .Value = value, .Path = std::u16string(path_),
                                .Subject = std::u16string(subject)});
    }

    // Every master-code cheat adds to the game's one master group.
    void MasterCodes(const Variant& variant)
    {
        if (game_.MasterCodes.size() + variant.Codes.size() > static_cast<std::size_t>(console_.MaxMasterCodes)) {
            Report(DiagnosticKind::CheatTooManyCodes, variant.Name(), console_.MaxMasterCodes);
            return;
        }
        game_.MasterCodes.insert(game_.MasterCodes.end(), variant.Codes.begin(), variant.Codes.end());
    }

    void Group(Variant& variant, const DeviceText& name, bool off)
    {
        // Part of a cheat could do harm on its own, so a cheat is taken whole or not at all.
        if (variant.Codes.size() > static_cast<std::size_t>(console_.MaxCodesPerGroup)) {
            Report(DiagnosticKind::CheatTooManyCodes, variant.Name(), console_.MaxCodesPerGroup);
            return;
        }
        if (console_.MaxGroupsPerGame > 0 &&
            game_.Groups.size() >= static_cast<std::size_t>(console_.MaxGroupsPerGame)) {
            Report(DiagnosticKind::CheatTooManyGroups, variant.Name(), console_.MaxGroupsPerGame);
            return;
        }
        if (name.Replaced) {
            Report(DiagnosticKind::CharReplaced, variant.Name());
        }
        if (name.Shortened) {
            Report(DiagnosticKind::CheatNameShortened, variant.Name(), console_.MaxNameLength);
        }
        game_.Groups.push_back(ListGroup{name.Text, off, std::move(variant.Codes)});
    }

    const ConsoleTraits& console_;
    std::u16string_view path_;
    ConversionHost& host_;
    ListGame game_;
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

std::vector<EmulatorCheat> ReadCheats(std::string_view bytes, CheatFormat format)
{
    return format == CheatFormat::RetroArch ? ReadRetroArchCheats(bytes) : ReadDuckStationCheats(bytes);
}

bool IsMasterCheatName(std::u16string_view name)
{
    const std::u16string lower = LowerAscii(name);
    for (const std::u16string_view mark :
         {u"master code", u"must be on", u"enable code", u"(m)", u"マスターコード", u"ﾏｽﾀｰ ｺｰﾄﾞ"}) {
        if (lower.find(mark) != std::u16string::npos) {
            return true;
        }
    }
    return false;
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
