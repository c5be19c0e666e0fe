#include "app/AtomicFile.h"

#include "app/SystemReason.h"
#include "codelist/ConversionError.h"

#include <cerrno>
#include <chrono>
#include <future>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quv {

namespace fs = std::filesystem;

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
        if (::fsync(descriptor_) != 0) {
            lastError = errno;
            return false;
        }
        if (!earlier) {
            lastError = EIO;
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
            const ssize_t result = ::write(descriptor_, data + written, static_cast<std::size_t>(count - written));
            if (result < 0) {
                if (errno == EINTR) {
                    continue;
                }
                lastError = errno;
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
        const bool closed = ::close(Descriptor) == 0;
        const int closeError = errno;
        Descriptor = -1;
        if (!written || !synced || !closed) {
            throw ConversionError::OutputUnwritable(SystemReason(Buffer.lastError != 0 ? Buffer.lastError : closeError));
        }
        std::error_code error;
        fs::rename(Path, Target, error);
        if (error) {
            throw ConversionError::OutputUnwritable(SystemReason(error.value()));
        }
        Path.clear();
    }

    static int CreateBeside(const fs::path& target, fs::path& path)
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

    void Remove()
    {
        if (Descriptor >= 0) {
            Buffer.WaitForSync();
            ::close(Descriptor);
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
