#include "app/AtomicFile.h"

#include "app/SystemReason.h"
#include "codelist/ConversionError.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quv {

namespace fs = std::filesystem;

// The few calls that differ between the systems. Errors are the system's own
// numbers, as SystemReason takes them.
namespace {

#ifdef _WIN32

// On Windows the file is created by its UTF-16 name and the descriptor only
// carries the handle, which every call below uses itself.
HANDLE HandleOf(int descriptor)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

// A new file of our own beside `target`, opened by us alone and not handed
// down to any program we might start; its name in `path`.
int CreateBeside(const fs::path& target, fs::path& path)
{
    static unsigned counter = 0;
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
        const unsigned long long salt = GetTickCount64() * 1000003u + GetCurrentProcessId() * 7919u + ++counter;
        const fs::path candidate =
            target.parent_path() / (L"." + target.filename().wstring() + L"." + std::to_wstring(salt % 1000000007u));
        const HANDLE handle = CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
            if (descriptor < 0) {
                CloseHandle(handle);
                DeleteFileW(candidate.c_str());
                throw ConversionError::OutputUnwritable(SystemReason(ERROR_TOO_MANY_OPEN_FILES));
            }
            path = candidate;
            return descriptor;
        }
        error = GetLastError();
    }
    throw ConversionError::OutputUnwritable(SystemReason(static_cast<int>(error)));
}

// Bytes written, or -1 with `error` set.
long long WriteSome(int descriptor, const char* data, std::size_t count, int& error)
{
    DWORD done = 0;
    const auto ask = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
    if (!WriteFile(HandleOf(descriptor), data, ask, &done, nullptr)) {
        error = static_cast<int>(GetLastError());
        return -1;
    }
    return done;
}

// Everything written is on the disk; the error when it is not.
int SyncAll(int descriptor)
{
    return FlushFileBuffers(HandleOf(descriptor)) ? 0 : static_cast<int>(GetLastError());
}

int SyncData(int descriptor)
{
    return SyncAll(descriptor);
}

int CloseFile(int descriptor)
{
    return ::_close(descriptor) == 0 ? 0 : ERROR_INVALID_HANDLE;
}

// Moves the complete file over the target; a folder in the way is told as one.
int MoveOver(const fs::path& from, const fs::path& to)
{
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return 0;
    }
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(to.c_str());
    const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return folder ? FolderInTheWay : static_cast<int>(error);
}

#else

int CreateBeside(const fs::path& target, fs::path& path)
{
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0) {
        throw ConversionError::OutputUnwritable(SystemReason(errno));
    }
    path = pattern;
    // mkstemp makes the file private; the result should look like any file the user creates.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(descriptor, 0666 & ~mask);
    return descriptor;
}

long long WriteSome(int descriptor, const char* data, std::size_t count, int& error)
{
    while (true) {
        const ssize_t result = ::write(descriptor, data, count);
        if (result >= 0 || errno != EINTR) {
            error = errno;
            return result;
        }
    }
}

int SyncAll(int descriptor)
{
    return ::fsync(descriptor) == 0 ? 0 : errno;
}

int SyncData(int descriptor)
{
    return ::fdatasync(descriptor) == 0 ? 0 : errno;
}

int CloseFile(int descriptor)
{
    return ::close(descriptor) == 0 ? 0 : errno;
}

int MoveOver(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::rename(from, to, error);
    return error.value();
}

#endif

}  // namespace

// Writes straight to a file descriptor; every writer above already gathers
// its bytes in large blocks. A large list is synced to the disk while it is
// being written, one step at a time on a thread of its own that only waits
// for the disk, so that the sync before it replaces the old list has only
// the last step left to wait for.
namespace {

class DescriptorBuffer final : public std::streambuf {
public:
    explicit DescriptorBuffer(int descriptor) : descriptor_(descriptor) {}
    DescriptorBuffer(const DescriptorBuffer&) = delete;
    DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;
    ~DescriptorBuffer() override { WaitForSync(); }

    // The errno of the last write that failed.
    int lastError = 0;

    // Everything written is on the disk; false when it could not be put there.
    bool Sync()
    {
        const bool earlier = WaitForSync();
        if (const int error = SyncAll(descriptor_); error != 0) {
            lastError = error;
            return false;
        }
        if (!earlier) {
            lastError = LostWrite;
        }
        return earlier;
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
            int error = 0;
            const long long result = WriteSome(descriptor_, data + written, static_cast<std::size_t>(count - written), error);
            if (result < 0) {
                lastError = error;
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
#ifdef _WIN32
    static constexpr int LostWrite = ERROR_WRITE_FAULT;
#else
    static constexpr int LostWrite = EIO;
#endif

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
            sync_ = std::async(std::launch::async, [descriptor = descriptor_] { return SyncData(descriptor) == 0; });
        } catch (const std::system_error&) {
            // No thread to be had: the final sync then does all the waiting.
        }
    }

    int descriptor_;
    std::streamsize unsynced_ = 0;
    std::future<bool> sync_;
    bool syncFailed_ = false;
};

}  // namespace

struct AtomicFile::State {
    explicit State(const fs::path& target) : Target(target), Descriptor(CreateBeside(target, Path)) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { Remove(); }

    void Commit()
    {
        Stream.flush();
        // The new file must be on the disk before it replaces the old one.
        const bool written = static_cast<bool>(Stream);
        const bool synced = Buffer.Sync();
        const int closeError = CloseFile(Descriptor);
        Descriptor = -1;
        if (!written || !synced || closeError != 0) {
            throw ConversionError::OutputUnwritable(SystemReason(Buffer.lastError != 0 ? Buffer.lastError : closeError));
        }
        if (const int error = MoveOver(Path, Target); error != 0) {
            throw ConversionError::OutputUnwritable(SystemReason(error));
        }
        Path.clear();
    }

    void Remove()
    {
        if (Descriptor >= 0) {
            Buffer.WaitForSync();
            CloseFile(Descriptor);
            Descriptor = -1;
        }
        if (!Path.empty()) {
            std::error_code ignored;
            fs::remove(Path, ignored);
            Path.clear();
        }
    }

    fs::path Target;
    fs::path Path;
    int Descriptor = -1;
    DescriptorBuffer Buffer{Descriptor};
    std::ostream Stream{&Buffer};
};

AtomicFile::AtomicFile(const fs::path& target) : state_(std::make_unique<State>(target)) {}

AtomicFile::~AtomicFile() = default;

std::ostream& AtomicFile::Stream()
{
    return state_->Stream;
}

int AtomicFile::LastError() const
{
    return state_->Buffer.lastError;
}

void AtomicFile::Commit()
{
    state_->Commit();
}

}  // namespace quv
