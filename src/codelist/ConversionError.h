#pragma once
// The one error a conversion raises: a diagnostic of severity error. It
// carries the raw facts; the user's text is composed from them elsewhere.

#include "codelist/Diagnostic.h"

#include <cstdint>
#include <exception>
#include <string>

namespace quv {

class ConversionError : public std::exception {
public:
    explicit ConversionError(quv::Diagnostic diagnostic);

    static ConversionError RefusedLine(std::int64_t line, DiagnosticKind kind);
    static ConversionError EmptySource();
    // `detail` is the operating system's reason, where there is one.
    static ConversionError SourceUnreadable(std::u16string detail = {});
    static ConversionError OutputUnwritable(std::u16string detail = {});

    const quv::Diagnostic& Diagnostic() const noexcept { return diagnostic_; }
    DiagnosticKind Kind() const noexcept { return diagnostic_.Kind; }
    std::int64_t Line() const noexcept { return diagnostic_.Line; }

    // The same error, naming `path` unless it names a file already.
    ConversionError WithPath(std::u16string path) const;

    const char* what() const noexcept override { return what_.c_str(); }

private:
    quv::Diagnostic diagnostic_;
    std::string what_;
};

}  // namespace quv
