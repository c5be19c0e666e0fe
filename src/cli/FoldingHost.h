#pragma once
// How list and build show what they report. A build of whole cheat databases
// says the same few things of every game, tens of thousands of lines that
// bury the few a person must read: a note or warning is shown for a game
// once per kind, and the run ends with how many of each kind there were.
// Every error is shown; --verbose and --json show everything as it comes.

#include "cli/CommandLine.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quv::cli {

class FoldingHost final : public ConversionHost {
public:
    // `sources` are the files as given: a cheat file among them is one game
    // (or part of one, merged with others); a list holds many, and what is
    // said of it is shown whole. The job says which is which as it reads them.
    FoldingHost(OutputForm form, bool verbose, std::vector<std::u16string> sources);
    ~FoldingHost() override;
    bool PollStop() override { return Interrupted(); }
    void SourceRead(const std::u16string& path, bool oneGame) override;
    void Report(const Diagnostic& diagnostic) override;
    // Shows what was held, in the order it was reported, then a line for
    // each kind some of whose messages were left out. A merged game is known
    // only once the merge has said so, so nothing is shown before.
    void Finish();

private:
    NamingHost naming_;
    bool folding_;
    std::vector<std::u16string> sources_;
    std::unordered_map<std::u16string, std::size_t> cheatFiles_;  // the sources that hold one game each, numbered
    std::vector<Diagnostic> held_;
    // How many of each kind came, and the files that have said each kind:
    // only the first of a kind from a file can be shown, so the rest are
    // counted, not held (a whole database says tens of thousands).
    std::vector<std::int64_t> counts_;
    std::vector<bool> folded_;
    std::unordered_set<std::size_t> said_;  // a cheat file's number times the kinds, plus the kind
};

}  // namespace quv::cli
