#pragma once
// The one error a conversion raises. It carries the raw facts (what, which
// line, which file); Message() composes the user's text from them.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace quv {

enum class ErrorKind {
    RefusedLine,       // a line of a text list the converter does not accept
    EmptySource,       // a text list without a single line
    SourceUnreadable,  // the source cannot be opened, read, or its time read
    OutputUnwritable,  // the output cannot be created, written or moved into place
};

class ConversionError : public std::exception {
public:
    static ConversionError RefusedLine(std::int64_t line, std::u16string_view reason);
    static ConversionError EmptySource();
    static ConversionError SourceUnreadable(std::u16string path = {});
    static ConversionError OutputUnwritable(std::u16string path = {});

    ErrorKind Kind() const noexcept { return kind_; }
    std::int64_t Line() const noexcept { return line_; }
    std::u16string_view Reason() const noexcept { return reason_; }
    std::u16string_view Path() const noexcept { return path_; }

    // The same error, naming `path` (for errors raised below the layer that knows it).
    ConversionError WithPath(std::u16string path) const;

    std::u16string Message() const;
    const char* what() const noexcept override { return what_.c_str(); }

private:
    ConversionError(ErrorKind kind, std::int64_t line, std::u16string reason, std::u16string path);

    ErrorKind kind_;
    std::int64_t line_ = 0;
    std::u16string reason_;
    std::u16string path_;
    std::string what_;
};

}  // namespace quv
