#pragma once
// An output that passes everything on and meanwhile compares it with a file
// that exists: whether what is written is that file's very bytes, found out
// while writing, without a second read of either.

#include <filesystem>
#include <fstream>
#include <streambuf>
#include <vector>

namespace quv {

class ComparingSink final : public std::streambuf {
public:
    ComparingSink(std::streambuf& inner, const std::filesystem::path& existing);

    // After the last write: whether the file holds exactly what was written.
    // A file that cannot be read differs.
    bool SameAsFile();

protected:
    std::streamsize xsputn(const char* data, std::streamsize count) override;
    int_type overflow(int_type ch) override;
    int sync() override;

private:
    void Compare(const char* data, std::streamsize count);

    std::streambuf& inner_;
    std::ifstream existing_;
    std::vector<char> scratch_;
    bool same_;
};

}  // namespace quv
