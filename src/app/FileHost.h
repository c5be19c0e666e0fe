#pragma once

#include "codelist/ConversionHost.h"

#include <string>

namespace quv {

// Stands between a job and its host: names the job's file in every
// diagnostic that names no file of its own (none, when `path` is empty), and
// remembers whether an error was reported.
class FileHost final : public ConversionHost {
public:
    FileHost(ConversionHost& inner, std::u16string path) : inner_(inner), path_(std::move(path)) {}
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
    void SourceRead(const std::u16string& path, bool oneGame) override { inner_.SourceRead(path, oneGame); }
    bool HadError() const { return errors_; }

private:
    ConversionHost& inner_;
    std::u16string path_;
    bool errors_ = false;
};

}  // namespace quv
