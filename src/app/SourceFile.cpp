#include "app/SourceFile.h"

#include "app/SystemReason.h"
#include "codelist/ConversionError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quv {

std::optional<SourceTime> ReadModificationTime(const std::filesystem::path& path)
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

SourceFile::SourceFile(const std::filesystem::path& path) : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
{
    if (descriptor_ < 0) {
        throw ConversionError::SourceUnreadable(SystemReason(errno));
    }
    // A folder opens like a file here; it is no list.
    struct stat status {};
    if (::fstat(descriptor_, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(descriptor_);
        throw ConversionError::SourceUnreadable(SystemReason(EISDIR));
    }
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(descriptor_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}

SourceFile::~SourceFile()
{
    ::close(descriptor_);
}

std::streamsize SourceFile::Buffer::xsgetn(char* data, std::streamsize count)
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

SourceFile::Buffer::int_type SourceFile::Buffer::underflow()
{
    const std::size_t got = Read(small_, sizeof small_);
    if (got == 0) {
        return traits_type::eof();
    }
    setg(small_, small_, small_ + got);
    return traits_type::to_int_type(*gptr());
}

std::size_t SourceFile::Buffer::Read(char* data, std::size_t count)
{
    while (true) {
        const ssize_t got = ::read(descriptor_, data, count);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            LastError = errno;
            throw std::ios_base::failure("read");
        }
    }
}

}  // namespace quv
