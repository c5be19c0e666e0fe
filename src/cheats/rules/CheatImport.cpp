#include "cheats/rules/CheatImport.h"

#include "cheats/formats/CheatFileText.h"
#include "cheats/formats/CheatListing.h"
#include "cheats/formats/DuckStationCheats.h"
#include "cheats/formats/EpsxeCheats.h"
#include "cheats/formats/PcsxCheats.h"
#include "cheats/formats/RetroArchCheats.h"
#include "cheats/rules/CheatCodes.h"
#include "cheats/rules/DeviceName.h"
#include "codelist/Catalogue.h"
#include "codelist/CharTable.h"
#include "codelist/ConversionError.h"
#include "codelist/TextCodec.h"
#include "playstation/PlaystationCodeTypes.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <numeric>
#include <unordered_set>

namespace quv {
namespace {

// Lower case, full-width letters as ASCII ones.
char16_t LowerAscii(char16_t ch)
{
    ch = FoldWidth(ch);
    return ch >= u'A' && ch <= u'Z' ? static_cast<char16_t>(ch - u'A' + u'a') : ch;
}

std::u16string LowerAscii(std::u16string_view text)
{
    std::u16string lower(text);
    for (char16_t& ch : lower) {
        ch = LowerAscii(ch);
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

// The marks the master-code rule reads at a name's start, and the one name
// it takes only whole.
constexpr std::array<std::u16string_view, 9> MasterMarks = {u"master code",    u"mastercode",      u"enable code",
                                                            u"enablecode",     u"must be on code", u"(m)",
                                                            u"マスターコード", u"ﾏｽﾀｰ ｺｰﾄﾞ",       u"ﾏｽﾀｰｺｰﾄﾞ"};
constexpr std::u16string_view MasterWholeName = u"must be on";
constexpr std::size_t MasterMarkReach =
    std::max(MasterWholeName.size(),
             std::max_element(MasterMarks.begin(), MasterMarks.end(), [](std::u16string_view a, std::u16string_view b) {
                 return a.size() < b.size();
             })->size());

// A variant's name in the device's characters, and whether any had to be
// stood in for.
struct ListedName {
    NameParts Parts;
    bool Replaced = false;
};

// The master-code rule, on the cheat's own name folded to lower case.
bool StartsAsMasterCode(std::u16string_view lower)
{
    if (lower == MasterWholeName) {
        return true;
    }
    for (const std::u16string_view mark : MasterMarks) {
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
        const std::u16string wholeName = whole.Name();
        CleanedCodes cleaned = CleanCodeText(cheat.Code, console_.Machine);
        if (cheat.ForeignType) {
            cleaned.Refusal = DiagnosticKind::CheatCodeUnreadable;
        }
        if (cleaned.Refusal) {
            Report(*cleaned.Refusal, wholeName);
            return;
        }
        std::vector<Variant> variants;
        if (!HasPlaceholder(cleaned.Lines)) {
            variants.push_back(whole);
            variants.back().Codes = CodesOf(cleaned.Lines);
        } else if (cheat.Options.empty()) {
            Report(DiagnosticKind::CheatPlaceholder, wholeName);
            return;
        } else {
            for (const CheatOption& option : cheat.Options) {
                Variant variant{wholeName, u": ", option.Label, {}};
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
            if (!CodeTypesRun(cheat, variant.Codes, cleaned.TextLines, wholeName)) {
                return;
            }
        }
        // The names as the device lists them, which the master-code rule reads too.
        // An option list's values share their cheat's name, made once.
        std::vector<ListedName> listed;
        listed.reserve(variants.size());
        DeviceText prefix;
        const std::u16string* prefixOf = nullptr;
        for (const Variant& variant : variants) {
            if (prefixOf == nullptr || *prefixOf != variant.Prefix) {
                prefix = ToDeviceText(variant.Prefix);
                prefixOf = &variant.Prefix;
            }
            DeviceText leaf = ToDeviceText(variant.Leaf);
            listed.push_back(ListedName{NameParts{prefix.Text, variant.Joiner, std::move(leaf.Text)},
                                        prefix.Replaced || leaf.Replaced});
        }
        if (TakenAsMasterCode(cheat, listed)) {
            MasterCodes(cheat, variants);
            return;
        }
        // An option list is taken whole or not at all, and every value starts
        // off: the values exclude each other.
        if (console_.MaxGroupsPerGame > 0 &&
            game_.Groups.size() + variants.size() > static_cast<std::size_t>(console_.MaxGroupsPerGame)) {
            Report(DiagnosticKind::CheatTooManyGroups, wholeName, console_.MaxGroupsPerGame);
            return;
        }
        const bool options = !cheat.Options.empty();
        for (std::size_t i = 0; i < variants.size(); ++i) {
            Group(variants[i], std::move(listed[i]), options || !cheat.On);
        }
    }

    ListGame Finish()
    {
        if (game_.MasterCodes.empty() && game_.Groups.empty()) {
            Report(DiagnosticKind::CheatFileWithoutCodes, {});
        } else if (game_.Groups.empty()) {
            // Master codes alone switch nothing on: the device would list a
            // game with nothing to choose.
            Report(DiagnosticKind::CheatFileOnlyMasterCodes, {});
            game_.MasterCodes.clear();
        }
        NameGroups();
        return std::move(game_);
    }

private:
    void Report(DiagnosticKind kind, std::u16string_view subject, std::int64_t value = 0, std::int64_t line = 0)
    {
        host_.Report(Diagnostic{.Kind = kind,
                                .Line = line,
                                .Value = value,
                                .Path = std::u16string(path_),
                                .Subject = std::u16string(subject)});
    }

    // A name changed for the device, with the name it got.
    void Report(DiagnosticKind kind, std::u16string_view subject, std::int64_t value, std::u16string_view name)
    {
        host_.Report(Diagnostic{.Kind = kind,
                                .Value = value,
                                .Path = std::u16string(path_),
                                .Subject = std::u16string(subject),
                                .Other = std::u16string(name)});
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
    bool TakenAsMasterCode(const EmulatorCheat& cheat, const std::vector<ListedName>& listed) const
    {
        return IsMasterCheatName(cheat.Name) || std::any_of(listed.begin(), listed.end(), [](const ListedName& name) {
                   // A shortened name keeps its start, which is what the
                   // rule reads: a prefix as long as the rule reads is that
                   // start, and the name need not be put together.
                   const std::size_t lead = name.Parts.Prefix.find_first_not_of(u' ');
                   if (lead != std::u16string::npos && name.Parts.Prefix.size() - lead > MasterMarkReach) {
                       return IsMasterCheatName(name.Parts.Prefix);
                   }
                   return IsMasterCheatName(name.Parts.Whole());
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

    void Group(Variant& variant, ListedName listed, bool off)
    {
        // Part of a cheat could do harm on its own, so a cheat is taken whole or
        // not at all.
        if (variant.Codes.size() > static_cast<std::size_t>(console_.MaxCodesPerGroup)) {
            Report(DiagnosticKind::CheatTooManyCodes, variant.Name(), console_.MaxCodesPerGroup);
            return;
        }
        std::u16string name = variant.Name();
        if (listed.Replaced) {
            Report(DiagnosticKind::CharReplaced, name);
        }
        named_.push_back(Named{std::move(listed.Parts), std::move(name)});
        game_.Groups.push_back(ListGroup{{}, off, std::move(variant.Codes)});
    }

    // The device names of the groups, once all are known: a name too long
    // is shortened by what tells it from the others, two names the
    // shortening made one are shortened again keeping the words that tell
    // them apart, and only names that nothing else tells apart are numbered.
    void NameGroups()
    {
        if (game_.Groups.empty()) {
            return;
        }
        const std::size_t limit = static_cast<std::size_t>(std::max(console_.MaxNameLength, 0));
        // The names are compared only when one of them is too long.
        const bool tooLong = std::any_of(named_.begin(), named_.end(),
                                         [&](const Named& named) { return limit > 0 && named.Parts.Length() > limit; });
        std::vector<std::u16string> wholes;
        if (tooLong) {
            wholes.reserve(named_.size());
            for (const Named& named : named_) {
                wholes.push_back(named.Parts.Whole());
            }
        }
        const NameSiblings siblings(std::move(wholes));
        std::vector<DeviceText> names;
        names.reserve(named_.size());
        for (const Named& named : named_) {
            names.push_back(ShortenName(named.Parts, limit, siblings));
        }
        // Only a shortened name is shortened again, so names alike are looked
        // for only when one was shortened.
        std::vector<std::vector<std::size_t>> alike;
        if (tooLong) {
            std::vector<std::size_t> order(names.size());
            std::iota(order.begin(), order.end(), std::size_t{0});
            std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                const int compared = names[a].Text.compare(names[b].Text);
                return compared != 0 ? compared < 0 : a < b;
            });
            for (std::size_t k = 0; k < order.size();) {
                std::size_t end = k + 1;
                while (end < order.size() && names[order[end]].Text == names[order[k]].Text) {
                    ++end;
                }
                if (end - k > 1) {
                    alike.emplace_back(order.begin() + static_cast<std::ptrdiff_t>(k),
                                       order.begin() + static_cast<std::ptrdiff_t>(end));
                }
                k = end;
            }
        }
        for (const std::vector<std::size_t>& same : alike) {
            for (const std::size_t i : same) {
                if (!names[i].Shortened) {
                    continue;
                }
                // One word the other name lacks tells the two apart: the first the
                // name says, so that what it does keeps the room the rest leave.
                std::vector<std::u16string_view> telling;
                const std::vector<std::u16string_view> words = DeviceNameWords(siblings.Name(i));
                for (const std::size_t j : same) {
                    const std::vector<std::u16string_view>& other = siblings.Words(j);
                    const auto lacking = std::find_if(words.begin(), words.end(), [&](std::u16string_view word) {
                        return !std::binary_search(other.begin(), other.end(), word);
                    });
                    if (lacking != words.end() && std::find(telling.begin(), telling.end(), *lacking) == telling.end()) {
                        telling.push_back(*lacking);
                    }
                }
                if (!telling.empty()) {
                    names[i] = ShortenName(named_[i].Parts, limit, siblings, telling);
                }
            }
        }
        // Views of the names given, which stay where they are.
        std::unordered_set<std::u16string_view> taken;
        taken.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::u16string& name = names[i].Text;
            if (names[i].Shortened) {
                Report(DiagnosticKind::CheatNameShortened, named_[i].Original, static_cast<std::int64_t>(name.size()),
                       name);
            }
            // On the device two groups of one name cannot be told apart.
            if (taken.contains(name)) {
                const std::u16string first = name;
                for (std::int64_t n = 2; taken.contains(name); ++n) {
                    name = NameWithSuffix(first, u" " + Decimal(n), limit);
                }
                Report(DiagnosticKind::CheatNameNumbered, named_[i].Original, 0, name);
            }
            game_.Groups[i].Name = std::move(name);
            taken.insert(game_.Groups[i].Name);
        }
    }

    // A group's name before the device names are chosen.
    struct Named {
        NameParts Parts;
        std::u16string Original;
    };

    const ConsoleTraits& console_;
    std::u16string_view path_;
    ConversionHost& host_;
    ListGame game_;
    std::vector<Named> named_;
};

}  // namespace

std::optional<CheatFormat> ParseCheatFormat(std::string_view name)
{
    constexpr std::pair<std::string_view, CheatFormat> Names[] = {
        {"retroarch", CheatFormat::RetroArch}, {"duckstation", CheatFormat::DuckStation}, {"epsxe", CheatFormat::Epsxe},
        {"pcsx", CheatFormat::Pcsx},           {"listing", CheatFormat::Listing},
    };
    for (const auto& [text, format] : Names) {
        if (EqualsIgnoringAsciiCase(name, text)) {
            return format;
        }
    }
    return std::nullopt;
}

CheatFormat DetectCheatFormat(std::string_view bytes)
{
    bool sections = false;
    bool starred = false;
    bool duckStation = false;  // a key or a ";" comment
    std::optional<bool> hashAbove;  // whether the first codes stand below a "#" line
    char above = 0;  // the first character of the last line that is no code
    for (const std::string_view raw : CheatFileLines(bytes)) {
        const std::string_view line = TrimSpaces(raw);
        KeyValue pair;
        if (line.empty()) {
            continue;
        }
        if (SplitKeyValue(line, pair)) {
            if (pair.Key == "cheats") {
                return CheatFormat::RetroArch;
            }
            duckStation = true;
        }
        if (line.front() == ';') {
            duckStation = true;
        } else if (line.front() == '[') {
            sections = true;
            starred = starred || line.starts_with("[*");
        }
        if (IsCodeLike(line)) {
            if (!hashAbove && above != 0) {
                hashAbove = above == '#';
            }
        } else {
            above = line.front();
        }
    }
    if (sections) {
        return starred && !duckStation ? CheatFormat::Pcsx : CheatFormat::DuckStation;
    }
    if (hashAbove) {
        return *hashAbove ? CheatFormat::Epsxe : CheatFormat::Listing;
    }
    return CheatFormat::DuckStation;
}

bool IsCheatText(std::string_view bytes)
{
    bool codes = false;
    for (const std::string_view raw : CheatFileLines(bytes)) {
        const std::string_view line = TrimSpaces(raw);
        if (line.starts_with('"') || EqualsIgnoringAsciiCase(line, ".end")) {
            return false;
        }
        codes = codes || IsCodeLike(line);
    }
    return codes;
}

CheatFile ReadCheatFile(std::string_view bytes, CheatFormat format)
{
    switch (format) {
    case CheatFormat::RetroArch:
        return ReadRetroArchCheats(bytes);
    case CheatFormat::DuckStation:
        return ReadDuckStationCheats(bytes);
    case CheatFormat::Epsxe:
        return ReadEpsxeCheats(CheatTextAsUtf8(bytes));
    case CheatFormat::Pcsx:
        return ReadPcsxCheats(CheatTextAsUtf8(bytes));
    case CheatFormat::Listing:
        return ReadCheatListing(CheatTextAsUtf8(bytes));
    }
    return {};
}

void ReportRemarks(const CheatFile& file, std::u16string_view path, ConversionHost& host)
{
    for (const CheatFile::Remark& remark : file.Remarks) {
        host.Report(
            Diagnostic{.Kind = remark.Kind, .Line = remark.Line, .Path = std::u16string(path), .Other = remark.Text});
    }
}

std::vector<EmulatorCheat> ReadCheats(std::string_view bytes, CheatFormat format)
{
    return ReadCheatFile(bytes, format).Cheats;
}

void CheckFileConsole(std::span<const EmulatorCheat> cheats, Machine machine)
{
    const Machine other = machine == Machine::Playstation ? Machine::Saturn : Machine::Playstation;
    bool others = false;
    for (const EmulatorCheat& cheat : cheats) {
        for (const CodeDigits& line : CleanCodeText(cheat.Code, machine).Lines) {
            if (CouldBeCodeOf(line, machine)) {
                return;
            }
            others = others || CouldBeCodeOf(line, other);
        }
    }
    if (others) {
        throw ConversionError(Diagnostic{.Kind = DiagnosticKind::CheatFileConsoleDiffers,
                                         .Other = other == Machine::Playstation ? u"PlayStation" : u"Saturn"});
    }
}

bool IsMasterCheatName(std::u16string_view name)
{
    while (!name.empty() && FoldWidth(name.front()) == u' ') {
        name.remove_prefix(1);
    }
    if (name.empty()) {
        return false;
    }
    // The rule reads no further than its longest mark: a name's start is
    // folded, not the whole of it (every cheat's name is read).
    std::array<char16_t, MasterMarkReach + 1> lower{};
    const std::size_t length = std::min(name.size(), lower.size());
    for (std::size_t i = 0; i < length; ++i) {
        lower[i] = LowerAscii(name[i]);
    }
    return StartsAsMasterCode(std::u16string_view(lower.data(), length));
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
