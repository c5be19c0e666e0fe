#include "app/SourceFile.h"

#include "app/SystemReason.h"
#include "codelist/ConversionError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quv {
namespace {

#ifdef _WIN32

// On Windows a file is opened by its UTF-16 name (a Japanese name must not
// pass through the ANSI code page); the descriptor only carries the handle.
HANDLE HandleOf(int descriptor)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

int OpenForReading(const std::filesystem::path& path)
{
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // A folder cannot be opened as a file; say so rather than "access denied".
        const DWORD error = GetLastError();
        const DWORD attributes = GetFileAttributesW(path.c_str());
        const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        throw ConversionError::SourceUnreadable(SystemReason(folder ? FolderInTheWay : static_cast<int>(error)));
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        throw ConversionError::SourceUnreadable(SystemReason(ERROR_TOO_MANY_OPEN_FILES));
    }
    return descriptor;
}

// Bytes read, 0 at the end, -1 with `error` set.
long long ReadSome(int descriptor, char* data, std::size_t count, int& error)
{
    DWORD got = 0;
    const auto ask = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
    if (!ReadFile(HandleOf(descriptor), data, ask, &got, nullptr)) {
        error = static_cast<int>(GetLastError());
        return error == ERROR_BROKEN_PIPE ? 0 : -1;
    }
    return got;
}

void CloseFile(int descriptor)
{
    ::_close(descriptor);
}

#else

int OpenForReading(const std::filesystem::path& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        throw ConversionError::SourceUnreadable(SystemReason(errno));
    }
    // A folder opens like a file here; it is no list.
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        throw ConversionError::SourceUnreadable(SystemReason(FolderInTheWay));
    }
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    return descriptor;
}

long long ReadSome(int descriptor, char* data, std::size_t count, int& error)
{
    while (true) {
        const ssize_t got = ::read(descriptor, data, count);
        if (got >= 0 || errno != EINTR) {
            error = errno;
            return got;
        }
    }
}

void CloseFile(int descriptor)
{
    ::close(descriptor);
}

#endif

}  // namespace

#ifdef _WIN32

namespace {

std::optional<SourceTime> LocalTime(const FILETIME& time)
{
    SYSTEMTIME universal{};
    SYSTEMTIME local{};
    if (!FileTimeToSystemTime(&time, &universal) || !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
        return std::nullopt;
    }
    return SourceTime{local.wYear, local.wMonth, local.wDay, local.wDayOfWeek,
                      local.wHour, local.wMinute, local.wSecond};
}

}  // namespace

std::optional<SourceTime> ReadModificationTime(const std::filesystem::path& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        return std::nullopt;
    }
    return LocalTime(data.ftLastWriteTime);
}

std::optional<SourceTime> SourceFile::ModificationTime() const
{
    FILETIME written{};
    if (!GetFileTime(HandleOf(descriptor_), nullptr, nullptr, &written)) {
        return std::nullopt;
    }
    return LocalTime(written);
}

#else

namespace {

std::optional<SourceTime> LocalTime(const struct stat& status)
{
    std::tm local{};
    const std::time_t seconds = status.st_mtime;
    if (::localtime_r(&seconds, &local) == nullptr) {
        return std::nullopt;
    }
    return SourceTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
                      local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace

std::optional<SourceTime> ReadModificationTime(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return LocalTime(status);
}

std::optional<SourceTime> SourceFile::ModificationTime() const
{
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) {
        return std::nullopt;
    }
    return LocalTime(status);
}

#endif

std::string ReadRest(std::istream& stream)
{
    std::string bytes;
    char block[4096];
    while (stream.read(block, sizeof block) || stream.gcount() > 0) {
        bytes.append(block, static_cast<std::size_t>(stream.gcount()));
    }
    return bytes;
}

SourceFile::SourceFile(const std::filesystem::path& path) : descriptor_(OpenForReading(path)) {}

SourceFile::~SourceFile()
{
    CloseFile(descriptor_);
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
    int error = 0;
    const long long got = ReadSome(descriptor_, data, count, error);
    if (got < 0) {
        LastError = error;
        throw std::ios_base::failure("read");
    }
    return static_cast<std::size_t>(got);
}

}  // namespace quv
