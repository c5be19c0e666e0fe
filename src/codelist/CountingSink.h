#pragma once

#include <cstdint>
#include <streambuf>

namespace quv {

// An output that counts what it is given and keeps none of it: for a check,
// which only wants to know how large the list would be, and for benchmarks,
// which should weigh the converter rather than a string growing to hold its output.
class CountingSink final : public std::streambuf {
public:
    std::int64_t Count() const { return count_; }

protected:
    std::streamsize xsputn(const char*, std::streamsize count) override
    {
        count_ += count;
        return count;
    }
    int_type overflow(int_type ch) override
    {
        ++count_;
        return traits_type::not_eof(ch);
    }

private:
    std::int64_t count_ = 0;
};

}  // namespace quv
