#pragma once
// A file that is replaced only when complete. What is written goes to a file
// of our own beside the target; Commit() puts it on the disk and moves it
// over the target in one step. Until then, and whenever something fails, the
// target is as it was, and the file of our own is removed.

#include <filesystem>
#include <memory>
#include <ostream>

namespace quv {

class AtomicFile {
public:
    // Raises OutputUnwritable, with the system's reason, when the file cannot be created.
    explicit AtomicFile(const std::filesystem::path& target);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    std::ostream& Stream();
    // The errno of the last write that failed, 0 when none did.
    int LastError() const;
    // Raises OutputUnwritable, with the system's reason, when the file cannot be completed or moved.
    void Commit();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace quv
