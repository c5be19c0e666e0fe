#include "app/Conversion.h"

#include "codelist/ConversionError.h"
#include "playstation/PlaystationList.h"
#include "saturn/SaturnList.h"

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quv {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t StreamBufferSize = 256 * 1024;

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

// The output under construction: a file of our own beside the target, which
// becomes the target only by Commit(). Until then the target is untouched.
class TemporaryOutput {
public:
    explicit TemporaryOutput(const fs::path& target) : target_(target)
    {
        std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
        const int descriptor = ::mkstemp(pattern.data());
        if (descriptor < 0) {
            throw ConversionError::OutputUnwritable();
        }
        path_ = pattern;
        // mkstemp makes the file private; the result should look like any file the user creates.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(descriptor, 0666 & ~mask);
        ::close(descriptor);
        stream_.rdbuf()->pubsetbuf(buffer_, sizeof buffer_);
        stream_.open(path_, std::ios::binary | std::ios::trunc);
        if (!stream_) {
            Remove();
            throw ConversionError::OutputUnwritable();
        }
    }
    TemporaryOutput(const TemporaryOutput&) = delete;
    TemporaryOutput& operator=(const TemporaryOutput&) = delete;
    ~TemporaryOutput() { Remove(); }

    std::ostream& Stream() { return stream_; }

    void Commit()
    {
        stream_.flush();
        stream_.close();
        if (stream_.fail() || !Sync()) {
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
    // The new list must be on the disk before it replaces the old one.
    bool Sync() const
    {
        const int descriptor = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            return false;
        }
        const bool synced = ::fsync(descriptor) == 0;
        ::close(descriptor);
        return synced;
    }

    void Remove()
    {
        if (stream_.is_open()) {
            stream_.close();
        }
        if (!path_.empty()) {
            std::error_code ignored;
            fs::remove(path_, ignored);
            path_.clear();
        }
    }

    fs::path target_;
    fs::path path_;
    char buffer_[StreamBufferSize];
    std::ofstream stream_;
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
    static thread_local char sourceBuffer[StreamBufferSize];
    std::ifstream source;
    source.rdbuf()->pubsetbuf(sourceBuffer, sizeof sourceBuffer);
    source.open(sourcePath, std::ios::binary);
    if (!source) {
        throw ConversionError::SourceUnreadable();
    }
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
