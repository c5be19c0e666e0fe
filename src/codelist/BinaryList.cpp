#include "codelist/BinaryList.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace quv {
namespace {

constexpr std::size_t ReadChunk = 64 * 1024;

}  // namespace

BinaryWriter::BinaryWriter(std::ostream& output) : output_(output) {}

void BinaryWriter::Bytes(std::span<const std::uint8_t> values)
{
    for (const std::uint8_t value : values) {
        Byte(value);
    }
}

void BinaryWriter::Zeros(std::int64_t count)
{
    for (std::int64_t i = 0; i < count; ++i) {
        Byte(0);
    }
}

void BinaryWriter::Uint16Le(std::uint16_t value)
{
    Byte(static_cast<std::uint8_t>(value & 0xFF));
    Byte(static_cast<std::uint8_t>(value >> 8));
}

void BinaryWriter::Uint32Le(std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        Byte(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    }
}

void BinaryWriter::Uint16Be(std::uint16_t value)
{
    Byte(static_cast<std::uint8_t>(value >> 8));
    Byte(static_cast<std::uint8_t>(value & 0xFF));
}

void BinaryWriter::Uint32Be(std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        Byte(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    }
}

void BinaryWriter::Align()
{
    Zeros(AlignmentPadding(offset_));
}

void BinaryWriter::Flush()
{
    output_.write(buffer_, static_cast<std::streamsize>(used_));
    used_ = 0;
    if (!output_) {
        throw ConversionError::OutputUnwritable();
    }
}

void FinishBinaryList(BinaryWriter& writer, ConversionHost& host)
{
    for (std::size_t i = 0; i < ListTerminatorSize; ++i) {
        writer.Byte(ListTerminatorByte);
    }
    writer.Flush();
    const std::int64_t size = writer.Offset();
    if (size > MaxLoadableSize) {
        host.ShowMessage(Messages::SizeWarning(size));
    }
}

BinaryReader::BinaryReader(std::istream& source) : source_(source), buffer_(ReadChunk, '\0') {}

bool BinaryReader::Refill()
{
    if (exhausted_) {
        return false;
    }
    source_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    if (source_.bad()) {
        throw ConversionError::SourceUnreadable();
    }
    begin_ = 0;
    end_ = static_cast<std::size_t>(source_.gcount());
    if (end_ < buffer_.size()) {
        exhausted_ = true;
    }
    return end_ > 0;
}

bool BinaryReader::AtEnd()
{
    return begin_ == end_ && !Refill();
}

std::uint8_t BinaryReader::Byte()
{
    if (AtEnd()) {
        throw ListEnded{};
    }
    ++offset_;
    return static_cast<std::uint8_t>(buffer_[begin_++]);
}

void BinaryReader::Skip(std::int64_t count)
{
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

std::uint16_t BinaryReader::Uint16Le()
{
    const std::uint8_t low = Byte();
    return static_cast<std::uint16_t>(low | (Byte() << 8));
}

std::uint32_t BinaryReader::Uint32Le()
{
    std::uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        value |= static_cast<std::uint32_t>(Byte()) << shift;
    }
    return value;
}

std::uint16_t BinaryReader::Uint16Be()
{
    const std::uint8_t high = Byte();
    return static_cast<std::uint16_t>((high << 8) | Byte());
}

std::uint32_t BinaryReader::Uint32Be()
{
    std::uint32_t value = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        value |= static_cast<std::uint32_t>(Byte()) << shift;
    }
    return value;
}

}  // namespace quv
