#include "playstation/PlaystationList.h"

#include "codelist/BinaryList.h"
#include "codelist/TextListWriter.h"

#include <vector>

namespace quv {
namespace {

using namespace playstation;

// A count byte is 0x30 + n; below 0x30 it means none.
int Count(std::uint8_t byte)
{
    return static_cast<int>(byte) - CountBias;
}

void ReadEntries(BinaryReader& reader, TextListWriter& writer, int count, bool hidden)
{
    for (int i = 0; i < count; ++i) {
        const std::uint32_t address = reader.Uint32Le();
        const std::uint16_t value = reader.Uint16Le();
        reader.Skip(2);
        if (!hidden) {
            writer.CodeLine(address, value);
        }
    }
}

}  // namespace

ConversionResult PlaystationBinToTxt(ConverterContext& context)
{
    BinaryReader reader(context.Source);
    TextListWriter writer(context.Output);
    writer.HeaderLines(HeaderWord, context.SourceFileName, context.SourceModified);
    std::vector<std::uint8_t> codes;

    return ReadBinaryList(reader, writer, context.Host, NewGameHeader.size(), [&](std::uint8_t first) {
        // A hidden record is read whole, so that the records after it stay in step.
        const bool hidden = first == 0;
        reader.String(hidden ? reader.Byte() : first, codes);
        if (!hidden) {
            writer.SeparatorLine();
            writer.NameLine(codes);
            writer.EmptyLine();
        }
        const int groups = Count(reader.Byte());
        const int masters = Count(reader.Byte());
        if (masters > 0) {
            reader.SkipAlignment();
            if (!hidden) {
                writer.MasterCodeLine();
            }
            ReadEntries(reader, writer, masters, hidden);
            if (!hidden) {
                writer.EmptyLine();
            }
        }
        for (int g = 0; g < groups; ++g) {
            reader.String(reader.Byte(), codes);
            const int count = Count(reader.Byte());
            const bool off = reader.Byte() == GroupOff;
            if (!hidden) {
                writer.NameLine(codes, off);
            }
            reader.SkipAlignment();
            ReadEntries(reader, writer, count, hidden);
            if (!hidden) {
                writer.EmptyLine();
            }
        }
        if (!hidden) {
            writer.EndLine();
            writer.EmptyLine();
        }
    });
}

}  // namespace quv
