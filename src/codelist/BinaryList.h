#pragma once
// The frame both binary code lists share: the running offset, 4-byte
// alignment, the header game, the terminator and the size limit.

#include "codelist/ConversionError.h"
#include "codelist/ConversionHost.h"
#include "codelist/DeviceGame.h"
#include "codelist/TextListWriter.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quv {

// The title of the dummy game every list starts with.
inline constexpr std::string_view NewGameTitle = "--- New Game ---";
inline constexpr std::size_t ListTerminatorSize = 14;
inline constexpr std::uint8_t ListTerminatorByte = 0xFF;
inline constexpr std::int64_t MaxLoadableSize = 32768;

// Bytes of padding that bring `offset` to the next multiple of 4.
constexpr std::int64_t AlignmentPadding(std::int64_t offset)
{
    return offset % 4 == 0 ? 0 : 4 - offset % 4;
}

// Writes bytes in order and counts them: the running offset is always the
// length of the list written so far.
class BinaryWriter {
public:
    // `offset`: where the bytes stand in the list, when others stand before them.
    explicit BinaryWriter(std::ostream& output, std::int64_t offset = 0);
    BinaryWriter(const BinaryWriter&) = delete;
    BinaryWriter& operator=(const BinaryWriter&) = delete;

    void Byte(std::uint8_t value)
    {
        if (used_ == sizeof buffer_) {
            Flush();
        }
        buffer_[used_++] = static_cast<char>(value);
        ++offset_;
    }
    void Bytes(std::span<const std::uint8_t> values);
    void Zeros(std::int64_t count);
    void Uint16Le(std::uint16_t value) { Put<2, false>(value); }
    void Uint32Le(std::uint32_t value) { Put<4, false>(value); }
    void Uint16Be(std::uint16_t value) { Put<2, true>(value); }
    void Uint32Be(std::uint32_t value) { Put<4, true>(value); }
    // Pads with 0x00 up to the next multiple of 4.
    void Align();

    std::int64_t Offset() const noexcept { return offset_; }
    // Hands the buffered bytes to the output; raises OutputUnwritable when it fails.
    void Flush();

private:
    // `Count` bytes of `value`, in the byte order asked for.
    template <int Count, bool BigEndian>
    void Put(std::uint32_t value)
    {
        if (sizeof buffer_ - used_ < Count) {
            Flush();
        }
        for (int i = 0; i < Count; ++i) {
            const int shift = BigEndian ? 8 * (Count - 1 - i) : 8 * i;
            buffer_[used_ + static_cast<std::size_t>(i)] = static_cast<char>((value >> shift) & 0xFF);
        }
        used_ += Count;
        offset_ += Count;
    }

    std::ostream& output_;
    std::size_t used_ = 0;
    std::int64_t offset_ = 0;
    char buffer_[64 * 1024];
};

// Writes the terminator, flushes, and warns when the device cannot load the list.
void FinishBinaryList(BinaryWriter& writer, ConversionHost& host);

// Writes the games handed to it as a binary list: the console's header game
// first, each game through the console's encoder, the terminator on Finish.
class BinaryListSink final : public GameSink {
public:
    BinaryListSink(std::ostream& output, std::span<const std::uint8_t> header, GameEncoder encoder)
        : writer_(output), encoder_(encoder)
    {
        writer_.Bytes(header);
    }
    void Game(const DeviceGame& game) override { encoder_(writer_, game); }
    void Finish(ConversionHost& host) { FinishBinaryList(writer_, host); }

private:
    BinaryWriter writer_;
    GameEncoder encoder_;
};

// A text-to-binary converter: the games `read` reads from the context's
// source, written as a binary list to its output.
using GameReader = ConversionResult (*)(ConverterContext& context, GameSink& sink);
ConversionResult WriteBinaryList(ConverterContext& context, std::span<const std::uint8_t> header, GameEncoder encoder,
                                 GameReader read);

// Raised by BinaryReader when a read goes past the end of the list.
struct ListEnded {};

// Reads bytes in order and counts them. It never reads past the end of the
// source: a read there raises ListEnded.
class BinaryReader {
public:
    explicit BinaryReader(std::istream& source);
    BinaryReader(const BinaryReader&) = delete;
    BinaryReader& operator=(const BinaryReader&) = delete;

    bool AtEnd();
    std::uint8_t Byte()
    {
        if (begin_ == end_ && !Refill()) {
            throw ListEnded{};
        }
        ++offset_;
        return static_cast<std::uint8_t>(buffer_[begin_++]);
    }
    void Skip(std::int64_t count);
    // Skips up to the next multiple of 4.
    void SkipAlignment();
    std::uint16_t Uint16Le();
    std::uint32_t Uint32Le();
    std::uint16_t Uint16Be();
    std::uint32_t Uint32Be();

    std::int64_t Offset() const noexcept { return offset_; }

    // A title or name: `first` and the bytes after it up to the 00 that ends it.
    void String(std::uint8_t first, std::vector<std::uint8_t>& codes);

private:
    bool Refill();
    // The next `count` bytes (at most 4), straight from the buffer where they can be.
    std::span<const std::uint8_t> Take(std::size_t count);

    std::istream& source_;
    std::array<std::uint8_t, 4> field_{};
    std::string buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool exhausted_ = false;
    std::int64_t offset_ = 0;
};

// The reading loop both binary-to-text converters share. Skips the header
// game, then once per game: PollStop, the end of the file or a record that
// starts with 0xFF ends the list; otherwise `readGame(firstByte)` reads the
// record and writes its lines, which are kept only when the record was read
// whole. A record cut short by the end of the file is dropped with a warning
// that names its offset.
template <class ReadGame>
ConversionResult ReadBinaryList(BinaryReader& reader, TextListWriter& writer, ConversionHost& host,
                                std::int64_t headerSize, ReadGame&& readGame)
{
    ConversionResult result;
    std::int64_t recordStart = 0;
    try {
        reader.Skip(headerSize);
        while (true) {
            if (host.PollStop()) {
                result.End = ConversionEnd::Stopped;
                break;
            }
            if (reader.AtEnd()) {
                break;
            }
            recordStart = reader.Offset();
            const std::uint8_t first = reader.Byte();
            if (first == ListTerminatorByte) {
                break;
            }
            readGame(first);
            writer.Commit();
            ++result.Games;
        }
    } catch (const ListEnded&) {
        writer.Discard();
        writer.Flush();
        host.Report(Diagnostic{.Kind = DiagnosticKind::ListCutShort, .Offset = recordStart});
    }
    writer.Flush();
    return result;
}

}  // namespace quv
