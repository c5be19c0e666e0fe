#pragma once

#include "codelist/ConversionHost.h"

#include <string>

namespace quv {

// Stands between a converter and its host for one file: names that file in
// every diagnostic that names no file of its own, and remembers whether an
// error was reported.
class FileHost final : public ConversionHost {
public:
    FileHost(ConversionHost& inner, const std::u16string& path) : inner_(inner), path_(path) {}
    bool PollStop() override { return inner_.PollStop(); }
    void Report(const Diagnostic& diagnostic) override
    {
        errors_ = errors_ || diagnostic.IsError();
        if (!diagnostic.Path.empty()) {
            inner_.Report(diagnostic);
            return;
        }
        Diagnostic named = diagnostic;
        named.Path = path_;
        inner_.Report(named);
    }
    bool HadError() const { return errors_; }

private:
    ConversionHost& inner_;
    const std::u16string& path_;
    bool errors_ = false;
};

}  // namespace quv
