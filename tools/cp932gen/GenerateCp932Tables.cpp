// quvconv-cp932gen: writes the code page 932 tables of the core library
// (src/codelist/Cp932Tables.cpp) from ICU's windows-932 converter.
//   quvconv-cp932gen OUT.cpp
// It asks the converter about every byte, every pair of bytes, the triples
// that tell two ways of failing apart, and every code point, and refuses to
// write anything when the converter does not fit the layout of Cp932Tables.h.

#include "IcuReference.h"
#include "codelist/Cp932Tables.h"

#include <unicode/uvernum.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace quv::cp932;

constexpr char16_t Replacement = 0xFFFD;

std::string Bytes2(unsigned a, unsigned b)
{
    return {static_cast<char>(a), static_cast<char>(b)};
}

std::string Hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

[[noreturn]] void Refuse(const std::string& why)
{
    throw std::runtime_error("the converter does not fit the table layout: " + why);
}

struct Tables {
    std::array<char16_t, 256> bytes{};
    std::array<std::uint8_t, 256> leadRows{};
    std::vector<PairRow> rows;
    std::array<std::uint64_t, BlockCount> held{};
    std::array<std::uint16_t, BlockCount> first{};
    std::vector<std::uint16_t> encoded;
    std::vector<CodePointRange> unwritten;
};

void AddUnwritten(Tables& tables, char32_t cp)
{
    if (!tables.unwritten.empty() && tables.unwritten.back().last + 1 == cp) {
        tables.unwritten.back().last = cp;
    } else {
        tables.unwritten.push_back({cp, cp});
    }
}

// A byte that does not decode as a byte by itself and then the next: it starts
// a pair, even where every pair it starts is unassigned.
bool IsLead(quv::IcuCp932& icu, unsigned b)
{
    const std::u16string alone = icu.Decode(std::string(1, static_cast<char>(b)));
    for (unsigned t = 0; t < 256; ++t) {
        if (icu.Decode(Bytes2(b, t)) != alone + icu.Decode(std::string(1, static_cast<char>(t)))) {
            return true;
        }
    }
    return false;
}

void DecodingTables(quv::IcuCp932& icu, Tables& tables)
{
    for (unsigned b = 0; b < 256; ++b) {
        const std::u16string alone = icu.Decode(std::string(1, static_cast<char>(b)));
        if (alone.size() != 1) {
            Refuse("byte " + Hex(b, 2) + " gives more than one character");
        }
        if (IsLead(icu, b)) {
            if (alone[0] != Replacement) {
                Refuse("lead byte " + Hex(b, 2) + " is a character by itself as well");
            }
            tables.bytes[b] = LeadByte;
        } else {
            if (alone[0] >= UnassignedPair) {
                Refuse("byte " + Hex(b, 2) + " decodes to a marker");
            }
            tables.bytes[b] = alone[0];
        }
    }

    std::map<PairRow, std::uint8_t> rowNumbers;
    for (unsigned b = 0; b < 256; ++b) {
        if (tables.bytes[b] != LeadByte) {
            continue;
        }
        PairRow row{};
        for (unsigned t = 0; t < 256; ++t) {
            const std::string pair = Bytes2(b, t);
            const std::u16string out = icu.Decode(pair);
            const std::u16string afterLead = icu.Decode(std::string(1, static_cast<char>(t)));
            char16_t value = 0;
            if (out.size() == 1 && out[0] != Replacement) {
                if (out[0] >= UnassignedPair) {
                    Refuse("pair " + Hex(b * 256 + t, 4) + " decodes to a marker");
                }
                value = out[0];
            } else {
                bool alone = out == Replacement + afterLead;
                bool unassigned = out == u"\uFFFD\uFFFD";
                if (alone && unassigned) {
                    // Both read the same so far; a third byte tells them apart.
                    for (unsigned x = 0; x < 256; ++x) {
                        const std::string third(1, static_cast<char>(x));
                        const std::u16string triple = icu.Decode(pair + third);
                        alone = alone && triple == Replacement + icu.Decode(std::string(1, static_cast<char>(t)) + third);
                        unassigned = unassigned && triple == u"\uFFFD\uFFFD" + icu.Decode(third);
                    }
                    if (alone && unassigned && tables.bytes[t] == LeadByte) {
                        Refuse("pair " + Hex(b * 256 + t, 4) + " fails in a way three bytes do not show");
                    }
                    // Where t never decodes, the two ways are one: t gives U+FFFD either way.
                    if (alone && unassigned) {
                        alone = t < FirstTrail || t > LastTrail;
                        unassigned = !alone;
                    }
                }
                if (alone == unassigned) {
                    Refuse("pair " + Hex(b * 256 + t, 4) + " fails in an unknown way");
                }
                value = alone ? LeadAlone : UnassignedPair;
            }
            if (t < FirstTrail || t > LastTrail) {
                if (value != LeadAlone) {
                    Refuse("byte " + Hex(t, 2) + " after lead " + Hex(b, 2) + " is outside the trail range");
                }
            } else {
                row[t - FirstTrail] = value;
            }
        }
        const auto [where, added] = rowNumbers.emplace(row, static_cast<std::uint8_t>(tables.rows.size()));
        if (added) {
            tables.rows.push_back(row);
        }
        tables.leadRows[b] = where->second;
    }
}

void EncodingTables(quv::IcuCp932& icu, Tables& tables)
{
    for (unsigned cp = 0; cp < 0x10000; ++cp) {
        const std::size_t block = cp >> BlockBits;
        if ((cp & ((1u << BlockBits) - 1)) == 0) {
            tables.first[block] = static_cast<std::uint16_t>(tables.encoded.size());
        }
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            continue;
        }
        const std::string bytes = icu.Encode(std::u16string(1, static_cast<char16_t>(cp)));
        if (bytes == "?" && cp != u'?') {
            continue;
        }
        if (bytes.empty()) {
            AddUnwritten(tables, cp);
            continue;
        }
        if (bytes.size() > 2) {
            Refuse("U+" + Hex(cp, 4) + " encodes to " + std::to_string(bytes.size()) + " bytes");
        }
        const auto first = static_cast<unsigned char>(bytes[0]);
        if (bytes.size() == 2 && first < 0x80) {
            Refuse("U+" + Hex(cp, 4) + " encodes to a pair with an ASCII first byte");
        }
        const unsigned value = bytes.size() == 1 ? first : first * 256u + static_cast<unsigned char>(bytes[1]);
        tables.held[block] |= std::uint64_t{1} << (cp & ((1u << BlockBits) - 1));
        tables.encoded.push_back(static_cast<std::uint16_t>(value));
    }
    for (char32_t cp = 0x10000; cp <= 0x10FFFF; ++cp) {
        const char16_t pair[] = {static_cast<char16_t>(0xD7C0 + (cp >> 10)), static_cast<char16_t>(0xDC00 | (cp & 0x3FF))};
        const std::string bytes = icu.Encode(std::u16string_view(pair, 2));
        if (bytes.empty()) {
            AddUnwritten(tables, cp);
        } else if (bytes != "?") {
            Refuse("U+" + Hex(static_cast<unsigned>(cp), 6) + " is held by the code page");
        }
    }
    for (const std::u16string_view lone : {u"\xD800", u"\xDBFF", u"\xDC00", u"\xDFFF"}) {
        if (icu.Encode(lone) != "?") {
            Refuse("a lone surrogate does not encode to ?");
        }
    }
}

template <typename Values, typename Format>
void WriteValues(std::ostream& out, const Values& values, int perLine, Format format)
{
    int column = 0;
    for (const auto value : values) {
        out << (column == 0 ? "    " : " ") << format(value) << ',';
        if (++column == perLine) {
            out << '\n';
            column = 0;
        }
    }
    if (column != 0) {
        out << '\n';
    }
}

void Write(std::ostream& out, const Tables& tables, const std::string& converterName)
{
    const auto unit = [](char16_t value) { return Hex(value, 4); };
    std::size_t pairCount = 0;
    for (unsigned b = 0; b < 256; ++b) {
        if (tables.bytes[b] == LeadByte) {
            for (const char16_t value : tables.rows[tables.leadRows[b]]) {
                pairCount += value < UnassignedPair ? 1 : 0;
            }
        }
    }
    out << "// Generated from ICU " U_ICU_VERSION "'s windows-932 converter (" << converterName
        << ") by tools/cp932gen; do not edit.\n"
           "// Regenerate with: scripts/generate-cp932\n"
           "// "
        << pairCount << " pairs decode in " << tables.rows.size() << " rows; " << tables.encoded.size()
        << " code points encode.\n\n"
           "#include \"codelist/Cp932Tables.h\"\n\n"
           "namespace quv::cp932 {\n\n"
           "const std::array<char16_t, 256> Bytes = {\n";
    WriteValues(out, tables.bytes, 16, unit);
    out << "};\n\nconst std::array<std::uint8_t, 256> LeadRows = {\n";
    WriteValues(out, tables.leadRows, 16, [](std::uint8_t value) { return std::to_string(value); });
    out << "};\n\nconst PairRow Pairs[" << tables.rows.size() << "] = {\n";
    for (const PairRow& row : tables.rows) {
        out << "{{\n";
        WriteValues(out, row, 12, unit);
        out << "}},\n";
    }
    out << "};\n\nconst std::array<std::uint64_t, BlockCount> Held = {\n";
    WriteValues(out, tables.held, 4, [](std::uint64_t value) {
        char text[24];
        std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(value));
        return std::string(text);
    });
    out << "};\n\nconst std::array<std::uint16_t, BlockCount> First = {\n";
    WriteValues(out, tables.first, 12, [](std::uint16_t value) { return std::to_string(value); });
    out << "};\n\nconst std::uint16_t Encoded[" << tables.encoded.size() << "] = {\n";
    WriteValues(out, tables.encoded, 12, [](std::uint16_t value) { return Hex(value, 4); });
    out << "};\n\nconst CodePointRange Unwritten[" << tables.unwritten.size() << "] = {\n";
    WriteValues(out, tables.unwritten, 4, [](const CodePointRange& range) {
        return "{" + Hex(static_cast<unsigned>(range.first), 4) + ", " + Hex(static_cast<unsigned>(range.last), 4) + "}";
    });
    out << "};\nconst std::size_t UnwrittenCount = " << tables.unwritten.size() << ";\n\n}  // namespace quv::cp932\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: quvconv-cp932gen OUT.cpp\n";
        return 2;
    }
    try {
        quv::IcuCp932 icu;
        Tables tables;
        DecodingTables(icu, tables);
        EncodingTables(icu, tables);
        std::ostringstream text;
        Write(text, tables, icu.Name());
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out << text.str();
        out.close();
        if (!out) {
            std::cerr << "quvconv-cp932gen: cannot write " << argv[1] << '\n';
            return 1;
        }
    } catch (const std::exception& error) {
        std::cerr << "quvconv-cp932gen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
