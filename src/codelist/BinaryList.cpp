/*
 * Implements the buffered byte writer and reader that both binary lists use. BinaryWriter gathers
 * bytes in a 64 KiB array, counts each one in its offset, and hands them to the stream on Flush.
 * BinaryReader reads the source in chunks through ReadSourceChunk, counts each byte it consumes,
 * and raises ListEnded on any read past the end. FinishBinaryList and WriteBinaryList add the
 * terminator and size check around a reader function that feeds a BinaryListSink.
 */
#include "codelist/BinaryList.h"

#include "codelist/SourceChunks.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>

namespace quv {

BinaryWriter::BinaryWriter(std::ostream& output, std::int64_t offset) : output_(output), offset_(offset) {}

void BinaryWriter::Bytes(std::span<const std::uint8_t> values)
{
    // When the values do not fit in the space left, they go through Byte one at a time, which
    // flushes each time the buffer fills.
    if (values.size() > sizeof buffer_ - used_) {
        for (const std::uint8_t value : values) {
            Byte(value);
        }
        return;
    }
    // memcpy is skipped for an empty span, whose data pointer may be null.
    if (!values.empty()) {
        std::memcpy(buffer_ + used_, values.data(), values.size());
    }
    used_ += values.size();
    offset_ += static_cast<std::int64_t>(values.size());
}

void BinaryWriter::Zeros(std::int64_t count)
{
    // A count of zero or less writes nothing.
    for (std::int64_t i = 0; i < count; ++i) {
        Byte(0);
    }
}

void BinaryWriter::Align()
{
    // For example, offset 10 gets 2 zero bytes and ends at 12.
    Zeros(AlignmentPadding(offset_));
}

void BinaryWriter::Flush()
{
    output_.write(buffer_, static_cast<std::streamsize>(used_));
    // used_ is reset before the check, so the buffer is empty even when the throw happens.
    used_ = 0;
    if (!output_) {
        throw ConversionError::OutputUnwritable();
    }
}

void BinaryReader::String(std::uint8_t first, std::vector<std::uint8_t>& codes)
{
    codes.clear();
    // The caller has already read `first`, for example to test it for the terminator; the closing
    // 00 is not stored.
    for (std::uint8_t byte = first; byte != 0; byte = Byte()) {
        codes.push_back(byte);
    }
}

void FinishBinaryList(BinaryWriter& writer, ConversionHost& host)
{
    for (std::size_t i = 0; i < ListTerminatorSize; ++i) {
        writer.Byte(ListTerminatorByte);
    }
    writer.Flush();
    // The size includes the 14 terminator bytes, so 32760 bytes of games give 32774 and draw the
    // warning. The list is still written in full.
    const std::int64_t size = writer.Offset();
    if (size > MaxLoadableSize) {
        host.Report(Diagnostic{.Kind = DiagnosticKind::SizeOverLimit, .Value = size});
    }
}

ConversionResult WriteBinaryList(ConverterContext& context, std::span<const std::uint8_t> header, GameEncoder encoder,
                                 GameReader read)
{
    BinaryListSink list(context.Output, header, encoder);
    // The header was written by the sink's constructor. If `read` throws, Finish is never reached
    // and no terminator is written.
    const ConversionResult result = read(context, list);
    list.Finish(context.Host);
    return result;
}

BinaryReader::BinaryReader(std::istream& source) : source_(source), buffer_(SourceChunkSize, '\0') {}

bool BinaryReader::Refill()
{
    if (exhausted_) {
        return false;
    }
    begin_ = 0;
    end_ = ReadSourceChunk(source_, buffer_);
    // A chunk shorter than the buffer is taken as the end of the source, and no further read is
    // attempted after it.
    exhausted_ = end_ < buffer_.size();
    return end_ > 0;
}

bool BinaryReader::AtEnd()
{
    return begin_ == end_ && !Refill();
}

void BinaryReader::Skip(std::int64_t count)
{
    // The fast path applies when the whole skip lies inside the bytes already buffered. Otherwise
    // the loop crosses refills and raises ListEnded if the source ends first. A count of zero or
    // less does nothing.
    if (count > 0 && static_cast<std::uint64_t>(count) <= end_ - begin_) {
        begin_ += static_cast<std::size_t>(count);
        offset_ += count;
        return;
    }
    while (count > 0) {
        if (AtEnd()) {
            throw ListEnded{};
        }
        const auto step = std::min(static_cast<std::size_t>(count), end_ - begin_);
        begin_ += step;
        offset_ += static_cast<std::int64_t>(step);
        count -= static_cast<std::int64_t>(step);
    }
}

void BinaryReader::SkipAlignment()
{
    Skip(AlignmentPadding(offset_));
}

std::span<const std::uint8_t> BinaryReader::Take(std::size_t count)
{
    // field_ holds 4 bytes, so a count above 4 is only safe while the bytes are all in the buffer.
    if (end_ - begin_ < count) {
        // The field straddles two reads of the source: gather it byte by byte.
        for (std::size_t i = 0; i < count; ++i) {
            field_[i] = Byte();
        }
        return {field_.data(), count};
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer_.data() + begin_);
    begin_ += count;
    offset_ += static_cast<std::int64_t>(count);
    return {bytes, count};
}

std::uint16_t BinaryReader::Uint16Le()
{
    const auto bytes = Take(2);
    // Little-endian order: the bytes 34 12 give 0x1234.
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::uint32_t BinaryReader::Uint32Le()
{
    const auto bytes = Take(4);
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::uint16_t BinaryReader::Uint16Be()
{
    const auto bytes = Take(2);
    // Big-endian order: the bytes 12 34 give 0x1234.
    return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

std::uint32_t BinaryReader::Uint32Be()
{
    const auto bytes = Take(4);
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
}

}  // namespace quv
