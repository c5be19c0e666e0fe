#include "app/Conversion.h"

#include "codelist/ConversionError.h"
#include "playstation/PlaystationList.h"
#include "saturn/SaturnList.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <future>
#include <istream>
#include <ostream>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quv {
namespace {

namespace fs = std::filesystem;

// Remembers whether the converter saw a stop request.
class StopRecordingHost final : public ConversionHost {
public:
    explicit StopRecordingHost(ConversionHost& inner) : inner_(inner) {}
    bool PollStop() override
    {
        stopped_ = inner_.PollStop() || stopped_;
        return stopped_;
    }
    void ShowMessage(std::u16string_view text) override { inner_.ShowMessage(text); }
    bool Stopped() const { return stopped_; }

private:
    ConversionHost& inner_;
    bool stopped_ = false;
};

std::optional<SourceTime> ReadModificationTime(const fs::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    std::tm local{};
    const std::time_t seconds = status.st_mtime;
    if (::localtime_r(&seconds, &local) == nullptr) {
        return std::nullopt;
    }
    return SourceTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
                      local.tm_hour,        local.tm_min,     local.tm_sec};
}

// Reads the source straight into the readers' own chunks (they ask for large
// blocks); a read error leaves the stream bad.
class SourceFile {
public:
    explicit SourceFile(const fs::path& path) : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        if (descriptor_ < 0) {
            throw ConversionError::SourceUnreadable();
        }
#ifdef POSIX_FADV_SEQUENTIAL
        ::posix_fadvise(descriptor_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    }
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;
    ~SourceFile() { ::close(descriptor_); }

    std::istream& Stream() { return stream_; }

private:
    class Buffer final : public std::streambuf {
    public:
        explicit Buffer(int descriptor) : descriptor_(descriptor) {}

    protected:
        std::streamsize xsgetn(char* data, std::streamsize count) override
        {
            std::streamsize done = std::min<std::streamsize>(count, egptr() - gptr());
            if (done > 0) {
                std::memcpy(data, gptr(), static_cast<std::size_t>(done));
                gbump(static_cast<int>(done));
            }
            while (done < count) {
                const std::size_t got = Read(data + done, static_cast<std::size_t>(count - done));
                if (got == 0) {
                    break;
                }
                done += static_cast<std::streamsize>(got);
            }
            return done;
        }

        int_type underflow() override
        {
            const std::size_t got = Read(small_, sizeof small_);
            if (got == 0) {
                return traits_type::eof();
            }
            setg(small_, small_, small_ + got);
            return traits_type::to_int_type(*gptr());
        }

    private:
        // Bytes read, 0 at the end; a failing read throws, which the stream turns into its bad state.
        std::size_t Read(char* data, std::size_t count)
        {
            while (true) {
                const ssize_t got = ::read(descriptor_, data, count);
                if (got >= 0) {
                    return static_cast<std::size_t>(got);
                }
                if (errno != EINTR) {
                    throw std::ios_base::failure("read");
                }
            }
        }

        int descriptor_;
        char small_[4096];
    };

    int descriptor_;
    Buffer buffer_{descriptor_};
    std::istream stream_{&buffer_};
};

// Writes straight to a file descriptor; every writer above already gathers
// its bytes in large blocks. A large list is synced to the disk while it is
// being written, one step at a time on a thread of its own that only waits
// for the disk, so that the sync before it replaces the old list has only
// the last step left to wait for.
class DescriptorBuffer final : public std::streambuf {
public:
    explicit DescriptorBuffer(int descriptor) : descriptor_(descriptor) {}
    DescriptorBuffer(const DescriptorBuffer&) = delete;
    DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;
    ~DescriptorBuffer() override { WaitForSync(); }

    // Everything written is on the disk; false when it could not be put there.
    bool Sync()
    {
        const bool earlier = WaitForSync();
        return ::fsync(descriptor_) == 0 && earlier;
    }

    // Waits for a step still running (before the descriptor is closed); false
    // when a step failed. A failed step fails the list even when a later sync
    // succeeds: the kernel reports a lost write only once.
    bool WaitForSync()
    {
        if (sync_.valid()) {
            syncFailed_ = !sync_.get() || syncFailed_;
        }
        return !syncFailed_;
    }

protected:
    std::streamsize xsputn(const char* data, std::streamsize count) override
    {
        std::streamsize written = 0;
        while (written < count) {
            const ssize_t result = ::write(descriptor_, data + written, static_cast<std::size_t>(count - written));
            if (result < 0) {
                if (errno == EINTR) {
                    continue;
                }
                break;
            }
            written += result;
        }
        unsynced_ += written;
        if (unsynced_ >= SyncStep) {
            StartSync();
        }
        return written;
    }

    int_type overflow(int_type ch) override
    {
        if (traits_type::eq_int_type(ch, traits_type::eof())) {
            return traits_type::not_eof(ch);
        }
        const char byte = traits_type::to_char_type(ch);
        return xsputn(&byte, 1) == 1 ? ch : traits_type::eof();
    }

private:
    static constexpr std::streamsize SyncStep = 1024 * 1024;

    // One step at a time: while one runs, the next waits for a later write.
    void StartSync()
    {
        if (sync_.valid()) {
            if (sync_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                return;
            }
            syncFailed_ = !sync_.get() || syncFailed_;
        }
        unsynced_ = 0;
        try {
            sync_ = std::async(std::launch::async, [descriptor = descriptor_] { return ::fdatasync(descriptor) == 0; });
        } catch (const std::system_error&) {
            // No thread to be had: the final sync then does all the waiting.
        }
    }

    int descriptor_;
    std::streamsize unsynced_ = 0;
    std::future<bool> sync_;
    bool syncFailed_ = false;
};

// The output under construction: a file of our own beside the target, which
// becomes the target only by Commit(). Until then the target is untouched.
class TemporaryOutput {
public:
    explicit TemporaryOutput(const fs::path& target) : target_(target), descriptor_(CreateBeside(target, path_)) {}
    TemporaryOutput(const TemporaryOutput&) = delete;
    TemporaryOutput& operator=(const TemporaryOutput&) = delete;
    ~TemporaryOutput() { Remove(); }

    std::ostream& Stream() { return stream_; }

    void Commit()
    {
        stream_.flush();
        // The new list must be on the disk before it replaces the old one.
        const bool written = static_cast<bool>(stream_);
        const bool synced = buffer_.Sync();
        const bool closed = ::close(descriptor_) == 0;
        descriptor_ = -1;
        if (!written || !synced || !closed) {
            throw ConversionError::OutputUnwritable();
        }
        std::error_code error;
        fs::rename(path_, target_, error);
        if (error) {
            throw ConversionError::OutputUnwritable();
        }
        path_.clear();
    }

private:
    static int CreateBeside(const fs::path& target, fs::path& path)
    {
        std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
        const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (descriptor < 0) {
            throw ConversionError::OutputUnwritable();
        }
        path = pattern;
        // mkstemp makes the file private; the result should look like any file the user creates.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(descriptor, 0666 & ~mask);
        return descriptor;
    }

    void Remove()
    {
        if (descriptor_ >= 0) {
            buffer_.WaitForSync();
            ::close(descriptor_);
            descriptor_ = -1;
        }
        if (!path_.empty()) {
            std::error_code ignored;
            fs::remove(path_, ignored);
            path_.clear();
        }
    }

    fs::path target_;
    fs::path path_;
    int descriptor_ = -1;
    DescriptorBuffer buffer_{descriptor_};
    std::ostream stream_{&buffer_};
};

ConversionOutcome Convert(const ConversionRequest& request, ConversionHost& host)
{
    const Converter converter = ConverterFor(request.Machine, request.Direction);
    const fs::path sourcePath(request.SourcePath);
    const fs::path outputPath(request.OutputPath);

    SourceTime modified;
    if (request.Direction == Direction::BinToTxt) {
        const auto time = ReadModificationTime(sourcePath);
        if (!time) {
            throw ConversionError::SourceUnreadable();
        }
        modified = *time;
    }

    std::error_code error;
    if (request.SourceFileName.empty() || fs::is_directory(sourcePath, error)) {
        throw ConversionError::SourceUnreadable();
    }
    SourceFile sourceFile(sourcePath);
    std::istream& source = sourceFile.Stream();
    // The source is never written, not even by a name that leads back to it.
    if (fs::equivalent(sourcePath, outputPath, error)) {
        throw ConversionError::OutputUnwritable();
    }

    TemporaryOutput output(outputPath);
    StopRecordingHost recorder(host);
    ConverterContext context{source, output.Stream(), recorder, request.SourceFileName, modified};
    converter(context);
    if (source.bad()) {
        throw ConversionError::SourceUnreadable();
    }
    output.Commit();
    return recorder.Stopped() ? ConversionOutcome::Stopped : ConversionOutcome::Completed;
}

}  // namespace

std::u16string MakeSourcePath(std::u16string_view directory, std::u16string_view fileName)
{
    std::u16string path(directory);
    if (path.empty() || path.back() != PathSeparator) {
        path += PathSeparator;
    }
    path += fileName;
    return path;
}

std::u16string MakeOutputPath(std::u16string_view sourcePath, Direction direction)
{
    std::u16string path(sourcePath.substr(0, sourcePath.size() < 3 ? 0 : sourcePath.size() - 3));
    path += direction == Direction::BinToTxt ? u"txt" : u"bin";
    return path;
}

ConversionRequest MakeRequest(Machine machine, Direction direction, std::u16string directory,
                              std::u16string fileName)
{
    ConversionRequest request;
    request.Machine = machine;
    request.Direction = direction;
    request.SourcePath = MakeSourcePath(directory, fileName);
    request.OutputPath = MakeOutputPath(request.SourcePath, direction);
    request.SourceDirectory = std::move(directory);
    request.SourceFileName = std::move(fileName);
    return request;
}

Converter ConverterFor(Machine machine, Direction direction)
{
    static constexpr Converter Table[2][2] = {
        {PlaystationTxtToBin, PlaystationBinToTxt},
        {SaturnTxtToBin, SaturnBinToTxt},
    };
    return Table[machine == Machine::Saturn ? 1 : 0][direction == Direction::BinToTxt ? 1 : 0];
}

ConversionOutcome RunConversion(const ConversionRequest& request, ConversionHost& host)
{
    try {
        return Convert(request, host);
    } catch (const ConversionError& error) {
        if (error.Kind() == ErrorKind::SourceUnreadable && error.Path().empty()) {
            host.ShowMessage(error.WithPath(request.SourcePath).Message());
        } else if (error.Kind() == ErrorKind::OutputUnwritable && error.Path().empty()) {
            host.ShowMessage(error.WithPath(request.OutputPath).Message());
        } else {
            host.ShowMessage(error.Message());
        }
        return ConversionOutcome::Failed;
    }
}

}  // namespace quv
