// quvconv-cli: converts code lists from the command line with the same
// converters as the window. One message per line on stderr, prefixed by the
// file it concerns; silence means every file converted.

#include "app/Conversion.h"
#include "codelist/Messages.h"
#include "codelist/TextCodec.h"
#include "playstation/PlaystationList.h"
#include "saturn/SaturnList.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using quv::Direction;
using quv::Machine;

constexpr int ExitConverted = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;
constexpr int ExitInterrupted = 130;

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int)
{
    interrupted = 1;
}

void InstallInterruptHandler()
{
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // A second Ctrl-C ends the program at once; the target file is untouched then too.
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigaction(SIGINT, &action, nullptr);
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

// Messages hold CR LF between their lines; a terminal wants LF.
void PrintMessage(const std::string& file, std::u16string_view text)
{
    std::string line = quv::ToUtf8(text);
    std::string printed;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\r' && i + 1 < line.size() && line[i + 1] == '\n') {
            continue;
        }
        printed += line[i];
    }
    std::cerr << file << ": " << printed << '\n' << std::flush;
}

class CommandLineHost final : public quv::ConversionHost {
public:
    explicit CommandLineHost(std::string file) : file_(std::move(file)) {}
    bool PollStop() override { return interrupted != 0; }
    void ShowMessage(std::u16string_view text) override { PrintMessage(file_, text); }

private:
    std::string file_;
};

std::optional<Direction> DirectionOf(const std::string& file)
{
    const std::string extension = Lower(fs::path(file).extension().string());
    if (extension == ".txt") {
        return Direction::TxtToBin;
    }
    if (extension == ".bin") {
        return Direction::BinToTxt;
    }
    return std::nullopt;
}

template <std::size_t N>
bool StartsWith(const std::string& bytes, const std::array<std::uint8_t, N>& prefix)
{
    return bytes.size() >= N && std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                                           [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
}

// The console a list was written for: a binary list tells by its header game,
// a text list by the header line a converter writes.
std::optional<Machine> DetectMachine(std::istream& source, Direction direction)
{
    if (direction == Direction::BinToTxt) {
        std::string head(quv::saturn::NewGameHeader.size(), '\0');
        source.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<std::size_t>(source.gcount()));
        if (StartsWith(head, quv::playstation::NewGameHeader)) {
            return Machine::Playstation;
        }
        if (StartsWith(head, quv::saturn::NewGameHeader)) {
            return Machine::Saturn;
        }
        return std::nullopt;
    }
    std::string line;
    std::getline(source, line);
    if (line.starts_with("\xEF\xBB\xBF")) {
        line.erase(0, 3);
    }
    if (line.starts_with("#--- Playstation ")) {
        return Machine::Playstation;
    }
    if (line.starts_with("#--- Saturn ")) {
        return Machine::Saturn;
    }
    return std::nullopt;
}

std::optional<Machine> ParseMachine(const std::string& name)
{
    const std::string lower = Lower(name);
    if (lower == "playstation" || lower == "ps") {
        return Machine::Playstation;
    }
    if (lower == "saturn" || lower == "ss") {
        return Machine::Saturn;
    }
    return std::nullopt;
}

// Converts one file; false when it was refused or failed.
bool ConvertFile(const std::string& file, std::optional<Machine> chosen)
{
    CommandLineHost host(file);
    const auto direction = DirectionOf(file);
    if (!direction) {
        host.ShowMessage(quv::Messages::WrongExtension);
        return false;
    }
    const std::u16string sourcePath = quv::FromUtf8(file);
    std::optional<Machine> machine = chosen;
    if (!machine) {
        std::ifstream source(fs::path(sourcePath), std::ios::binary);
        if (!source || fs::is_directory(fs::path(sourcePath))) {
            std::u16string text(quv::Messages::SourceUnreadable);
            host.ShowMessage(text + std::u16string(quv::Messages::NewLine) + sourcePath);
            return false;
        }
        machine = DetectMachine(source, *direction);
        if (!machine) {
            host.ShowMessage(quv::Messages::ConsoleUnknown);
            return false;
        }
    }
    quv::ConversionRequest request;
    request.Machine = *machine;
    request.Direction = *direction;
    const fs::path path(sourcePath);
    request.SourceDirectory = path.has_parent_path() ? path.parent_path().u16string() : u".";
    request.SourceFileName = path.filename().u16string();
    request.SourcePath = sourcePath;
    request.OutputPath = quv::MakeOutputPath(sourcePath, *direction);
    return quv::RunConversion(request, host) != quv::ConversionOutcome::Failed;
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Converts QUV code lists between text (.txt) and binary (.bin) form.\n"
                 "Each FILE converts by its extension: .txt to .bin, .bin to .txt, written beside it.",
                 "quvconv-cli"};
    std::string console;
    std::vector<std::string> files;
    app.add_option("--console", console,
                   "playstation (ps) or saturn (ss); by default read from each file's header")
        ->option_text("CONSOLE");
    app.add_option("FILE", files, "code lists to convert")->required();
    app.set_version_flag("--version", "quvconv-cli " QUVCONV_VERSION);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return ExitUsage;
    }

    std::optional<Machine> machine;
    if (!console.empty()) {
        machine = ParseMachine(console);
        if (!machine) {
            std::cerr << "quvconv-cli: --console: unknown console '" << console
                      << "' (playstation, saturn, ps or ss)\n";
            return ExitUsage;
        }
    }

    InstallInterruptHandler();
    bool failed = false;
    for (const std::string& file : files) {
        if (interrupted != 0) {
            break;
        }
        failed = !ConvertFile(file, machine) || failed;
    }
    if (interrupted != 0) {
        return ExitInterrupted;
    }
    return failed ? ExitFailed : ExitConverted;
}
