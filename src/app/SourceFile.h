#pragma once
// The source of a conversion, read straight into the readers' own chunks
// (they ask for large blocks), and its modification time.

#include "codelist/ConversionHost.h"

#include <filesystem>
#include <istream>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

namespace quv {

// The file's last modification in local time; none when it cannot be read.
std::optional<SourceTime> ReadModificationTime(const std::filesystem::path& path);

// What is left of `stream`, read in blocks: copying a stream's buffer into
// another byte by byte costs the page's WebAssembly, before the browser has
// optimised it, more than the rest of reading a cheat file. A read that
// fails leaves the stream bad.
std::string ReadRest(std::istream& stream);

// Bytes already read, as a stream's source, without a copy.
class BytesBuffer final : public std::streambuf {
public:
    explicit BytesBuffer(std::string_view bytes)
    {
        char* data = const_cast<char*>(bytes.data());  // only ever read
        setg(data, data, data + bytes.size());
    }
};

class SourceFile {
public:
    // Raises SourceUnreadable, with the system's reason, when the file cannot
    // be opened or is a folder.
    explicit SourceFile(const std::filesystem::path& path);
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;
    ~SourceFile();

    // A read error leaves the stream bad; LastError() then holds its errno.
    std::istream& Stream() { return stream_; }
    int LastError() const { return buffer_.LastError; }
    // The file's last modification in local time, asked of the open file
    // rather than of its name again; none when it cannot be told.
    std::optional<SourceTime> ModificationTime() const;

private:
    class Buffer final : public std::streambuf {
    public:
        explicit Buffer(int descriptor) : descriptor_(descriptor) {}
        int LastError = 0;

    protected:
        std::streamsize xsgetn(char* data, std::streamsize count) override;
        int_type underflow() override;

    private:
        // Bytes read, 0 at the end; a failing read throws, which the stream turns into its bad state.
        std::size_t Read(char* data, std::size_t count);

        int descriptor_;
        char small_[4096];
    };

    int descriptor_;
    Buffer buffer_{descriptor_};
    std::istream stream_{&buffer_};
};

}  // namespace quv
