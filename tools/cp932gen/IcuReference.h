#pragma once
// Code page 932 and UTF-8 as ICU converts them, set up the way quvconv has
// always converted: one U+FFFD per byte that does not decode, "?" for a
// character code page 932 cannot hold. The table generator derives the core's
// tables from it, and the oracle tests hold the core against it.

#include <memory>
#include <string>
#include <string_view>

struct UConverter;

namespace quv {

class IcuCp932 {
public:
    IcuCp932();
    ~IcuCp932();
    IcuCp932(const IcuCp932&) = delete;
    IcuCp932& operator=(const IcuCp932&) = delete;

    // Each call is a whole input: it starts afresh and ends at the end of `bytes`.
    std::u16string Decode(std::string_view bytes);
    std::string Encode(std::u16string_view text);

    // ICU's own name of the converter behind "windows-932", for the record.
    std::string Name() const;

private:
    struct Closer {
        void operator()(UConverter* converter) const;
    };
    std::unique_ptr<UConverter, Closer> converter_;
};

// Malformed input becomes U+FFFD (or its UTF-8 form), as ICU substitutes it.
std::string IcuToUtf8(std::u16string_view text);
std::u16string IcuFromUtf8(std::string_view bytes);

}  // namespace quv
