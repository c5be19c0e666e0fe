/*
 * Checks the binary list writer and reader at their edges. Align pads the output up to a multiple
 * of four. FinishBinaryList appends a tail ending in fourteen 0xFF bytes and warns only once the
 * total passes MaxLoadableSize. The reader throws ListEnded instead of reading past the data. A
 * stream that refuses bytes surfaces from Flush as a ConversionError of kind OutputUnwritable.
 */
#include "codelist/BinaryList.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quv::test {
namespace {

TEST(BinaryList, AlignsToTheNextMultipleOfFour)
{
    // Each pair is a starting offset and the padding Align must add: 41 rounds up to 44 (3 bytes),
    // 26 to 28, 19 to 20, and 24 is already aligned so it gets none.
    for (const auto& [offset, padding] : {std::pair{41, 3}, {26, 2}, {19, 1}, {24, 0}}) {
        std::ostringstream output;
        BinaryWriter writer(output);
        writer.Zeros(offset);
        writer.Align();
        // The size check comes after Flush, as the failing-write test below shows that a stream
        // error only shows up there.
        writer.Flush();
        EXPECT_EQ(writer.Offset(), offset + padding);
        EXPECT_EQ(output.str().size(), static_cast<std::size_t>(offset + padding));
    }
}

TEST(BinaryList, WarnsOnlyAboveTheLoadableSize)
{
    for (const std::int64_t size : {MaxLoadableSize, MaxLoadableSize + 1}) {
        std::ostringstream output;
        BinaryWriter writer(output);
        // Starting fourteen short makes the appended tail end exactly at size, so the first pass
        // lands on MaxLoadableSize with no diagnostic and the second lands one byte over, reported
        // with Value equal to that total.
        writer.Zeros(size - 14);
        RecordingHost host;
        FinishBinaryList(writer, host);
        EXPECT_EQ(output.str().size(), static_cast<std::size_t>(size));
        EXPECT_TRUE(output.str().ends_with(std::string(14, '\xFF')));
        if (size == MaxLoadableSize) {
            EXPECT_TRUE(host.Diagnostics.empty());
        } else {
            EXPECT_EQ(host.Diagnostics,
                      (std::vector<Diagnostic>{{.Kind = DiagnosticKind::SizeOverLimit, .Value = MaxLoadableSize + 1}}));
        }
    }
}

TEST(BinaryList, ReaderNeverReadsPastTheEnd)
{
    std::istringstream source(Bytes({0x01, 0x02, 0x03, 0x04, 0x05}));
    BinaryReader reader(source);
    // The four bytes are read little-endian, 01 02 03 04 giving 0x04030201; one byte then remains,
    // so the reader is not yet at its end.
    EXPECT_EQ(reader.Uint32Le(), 0x04030201u);
    EXPECT_FALSE(reader.AtEnd());
    // A two-byte read with only one byte left throws and leaves the reader at its end, after which
    // even a one-byte Skip throws.
    EXPECT_THROW(reader.Uint16Be(), ListEnded);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_THROW(reader.Skip(1), ListEnded);
}

// Every write through a stream on this buffer fails, so the ostream's error state is set on the
// first byte that reaches it.
struct FailingBuffer : std::streambuf {
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(BinaryList, AFailedWriteIsAnError)
{
    FailingBuffer buffer;
    std::ostream output(&buffer);
    BinaryWriter writer(output);
    // Byte is expected not to throw; the test requires the failure to come from Flush.
    writer.Byte(1);
    try {
        writer.Flush();
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.Kind(), DiagnosticKind::OutputUnwritable);
    }
}

}  // namespace
}  // namespace quv::test
