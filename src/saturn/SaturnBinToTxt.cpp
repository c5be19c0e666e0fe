#include "saturn/SaturnList.h"

#include "codelist/BinaryList.h"
#include "codelist/LineFields.h"
#include "codelist/TextListWriter.h"

#include <vector>

namespace quv {
namespace {

using namespace saturn;

Code ReadEntry(BinaryReader& reader)
{
    Code code;
    code.Address = reader.Uint32Be();
    code.Value = reader.Uint16Be();
    return code;
}

// Nothing in a hidden record is interpreted: the first FE after its 00,
// wherever it stands, and the byte after that end it.
void SkipHiddenRecord(BinaryReader& reader)
{
    while (reader.Byte() != EndOfGameMark) {
    }
    reader.Skip(1);
}

class BinToTxt {
public:
    explicit BinToTxt(ConverterContext& context)
        : context_(context), reader_(context.Source), writer_(context.Output)
    {
    }

    ConversionResult Run()
    {
        writer_.HeaderLines(HeaderWord, context_.SourceFileName, context_.SourceModified);
        return ReadBinaryList(reader_, writer_, context_.Host, NewGameHeader.size(), [this](std::uint8_t first) {
            if (first == HiddenRecordMark) {
                SkipHiddenRecord(reader_);
            } else {
                Game(first);
            }
        });
    }

private:
    void Game(std::uint8_t first)
    {
        reader_.String(first, codes_);
        if (codes_.size() % 2 == 0) {
            reader_.Skip(1);  // title pad
        }
        writer_.SeparatorLine();
        writer_.NameLine(codes_);
        writer_.EmptyLine();

        std::uint8_t byte = reader_.Byte();
        if (byte == MasterMarker) {
            MasterSection();
            byte = reader_.Byte();
        }
        while (byte != EndOfGameMark) {
            Group(byte);
            byte = reader_.Byte();
        }
        reader_.Skip(1);  // the second byte of the end-of-game mark
        writer_.EndLine();
        writer_.EmptyLine();
    }

    void MasterSection()
    {
        const int count = reader_.Byte();
        if (count == 0) {
            return;
        }
        reader_.SkipAlignment();
        writer_.MasterCodeLine();
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                reader_.Skip(2);
            }
            const Code code = ReadEntry(reader_);
            writer_.CodeLine(code.Address, code.Value);
        }
        writer_.EmptyLine();
    }

    void Group(std::uint8_t first)
    {
        reader_.String(first, codes_);
        const int count = reader_.Byte();
        reader_.SkipAlignment();
        // A group without codes has no on/off byte and counts as on.
        std::uint8_t onOff = GroupOn;
        // Every code is kept, also beyond what a list of ours can hold, so that none is lost.
        groupCodes_.clear();
        for (int i = 0; i < count; ++i) {
            groupCodes_.push_back(ReadEntry(reader_));
            reader_.Skip(1);
            onOff = reader_.Byte();
        }
        writer_.NameLine(codes_, (onOff & OnOffBit) == 0);
        for (const Code& code : groupCodes_) {
            writer_.CodeLine(code.Address, code.Value);
        }
        writer_.EmptyLine();
    }

    ConverterContext& context_;
    BinaryReader reader_;
    TextListWriter writer_;
    std::vector<std::uint8_t> codes_;
    std::vector<Code> groupCodes_;
};

}  // namespace

ConversionResult SaturnBinToTxt(ConverterContext& context)
{
    return BinToTxt(context).Run();
}

}  // namespace quv
