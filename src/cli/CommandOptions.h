#pragma once
// A command made from the option rows that name it (cli/Options.h): its
// CLI11 App, whose help and usage errors are the program's, and the request
// the arguments given fill in.

#include "cli/Commands.h"
#include "cli/Options.h"

#include <CLI/CLI.hpp>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace quv::cli {

class CommandOptions {
public:
    explicit CommandOptions(const Command& command);
    CommandOptions(const CommandOptions&) = delete;
    CommandOptions& operator=(const CommandOptions&) = delete;

    const CLI::App& App() const { return app_; }
    // Parses the command's arguments (argv[0] is its name) into `request`;
    // the exit status when they were a request for help or a usage error
    // (said already).
    std::optional<int> Parse(int argc, char** argv, CommandRequest& request);

private:
    struct Bound {
        const OptionRow* Row;
        const OptionUse* Use;
        CLI::Option* Option = nullptr;
        // Where CLI11 puts what was given, as the row's kind has it.
        bool On = false;
        std::string One{};
        std::vector<std::string> Many{};
    };

    std::optional<int> Fill(CommandRequest& request);

    const Command& command_;
    CLI::App app_;
    // In the order of the help; CLI11 holds references into each.
    std::deque<Bound> bound_;
};

// Parses the command's arguments and runs it; the exit status.
int RunCommand(const Command& command, int argc, char** argv);

// Every command with its description, usage and options, in the order and
// words of its help, as JSON: what the manual page is made from.
std::string HelpRows();

}  // namespace quv::cli
