#include "cli/CommandOptions.h"

#include "cli/CommandLine.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace quv::cli {
namespace {

constexpr std::string_view ProgramName = "quvconv-cli";

std::string AppName(const Command& command)
{
    return std::string(ProgramName) + (command.Name.empty() ? "" : " ") + std::string(command.Name);
}

std::vector<std::string> NamesOf(const CLI::Option& option)
{
    if (option.get_positional()) {
        return {option.get_name(true, false)};
    }
    std::vector<std::string> names;
    const std::string all = option.get_name(false, true);
    for (std::size_t start = 0; start <= all.size();) {
        const std::size_t comma = std::min(all.find(',', start), all.size());
        names.push_back(all.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

nlohmann::ordered_json Entries(const std::vector<const CLI::Option*>& options)
{
    auto entries = nlohmann::ordered_json::array();
    for (const CLI::Option* option : options) {
        entries.push_back({{"names", NamesOf(*option)},
                           {"value", option->get_option_text()},
                           {"repeatable", option->get_expected_max() == CLI::detail::expected_max_vector_size},
                           {"required", option->get_required()},
                           {"help", option->get_description()}});
    }
    return entries;
}

// The sections of the help in its order: the arguments, then each group of options.
nlohmann::ordered_json Sections(const CLI::App& app)
{
    const auto formatter = app.get_formatter();
    auto sections = nlohmann::ordered_json::array();
    const auto positionals =
        app.get_options([](const CLI::Option* option) { return !option->get_group().empty() && option->get_positional(); });
    if (!positionals.empty()) {
        sections.push_back({{"label", formatter->get_label("Positionals")}, {"entries", Entries(positionals)}});
    }
    for (const std::string& group : app.get_groups()) {
        const auto options = app.get_options(
            [&](const CLI::Option* option) { return option->get_group() == group && option->nonpositional(); });
        if (!group.empty() && !options.empty()) {
            sections.push_back({{"label", group}, {"entries", Entries(options)}});
        }
    }
    return sections;
}

}  // namespace

CommandOptions::CommandOptions(const Command& command)
    : command_(command), app_(std::string(command.Description), AppName(command))
{
    SpeakJapanese(app_);
    std::vector<std::pair<const OptionRow*, const OptionUse*>> uses;
    for (const OptionRow& row : OptionRows()) {
        for (const OptionUse& use : row.Uses) {
            if (use.Command == command.Job) {
                uses.emplace_back(&row, &use);
            }
        }
    }
    // The arguments after the options, as CLI11 is told them: a usage error
    // names the first required one missing.
    const auto key = [](const auto& use) { return std::pair(use.first->Kind == OptionKind::Files, use.second->Place); };
    std::stable_sort(uses.begin(), uses.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    for (const auto& [row, use] : uses) {
        Bound& bound = bound_.emplace_back(Bound{.Row = row, .Use = use});
        const std::string names(bound.Row->Names);
        const std::string help(bound.Use->Help.empty() ? bound.Row->Help : bound.Use->Help);
        switch (bound.Row->Kind) {
        case OptionKind::Flag:
            bound.Option = app_.add_flag(names, bound.On, help);
            break;
        case OptionKind::Value:
            bound.Option = app_.add_option(names, bound.One, help);
            break;
        case OptionKind::Values:
            // Each value after its own option, so that no file is taken for one.
            bound.Option = app_.add_option(names, bound.Many, help)->allow_extra_args(false);
            break;
        case OptionKind::Files:
            bound.Option = app_.add_option(names, bound.Many, help);
            break;
        }
        const std::string_view value = bound.Use->Value.empty() ? bound.Row->Value : bound.Use->Value;
        if (!value.empty()) {
            bound.Option->option_text(std::string(value));
        }
        if (bound.Use->Required) {
            bound.Option->required();
        }
    }
    // The root's help lists the commands and the root tells the version.
    if (command.Name.empty()) {
        // Made only when the help is shown: every conversion would pay for it.
        app_.footer(std::function<std::string()>(CommandList));
        app_.set_version_flag("--version", "quvconv-cli " QUVCONV_VERSION, "バージョンを表示して終了します");
    }
}

std::optional<int> CommandOptions::Parse(int argc, char** argv, CommandRequest& request)
{
    if (const auto exit = cli::Parse(app_, argc, argv)) {
        return exit;
    }
    return Fill(request);
}

std::optional<int> CommandOptions::Fill(CommandRequest& request)
{
    request.Job = RequestFor(command_.Job, {});
    // The files first: the options' checks read them.
    std::vector<const Bound*> order;
    for (const Bound& bound : bound_) {
        order.push_back(&bound);
    }
    std::stable_partition(order.begin(), order.end(),
                          [](const Bound* bound) { return bound->Row->Kind == OptionKind::Files; });
    for (const Bound* each : order) {
        const Bound& bound = *each;
        bool given = false;
        std::span<const std::string> values;
        switch (bound.Row->Kind) {
        case OptionKind::Flag:
            given = bound.On;
            break;
        case OptionKind::Value:
            given = bound.Use->Required || !bound.One.empty();
            values = std::span(&bound.One, 1);
            break;
        case OptionKind::Values:
        case OptionKind::Files:
            given = !bound.Many.empty();
            values = bound.Many;
            break;
        }
        if (given) {
            if (const OptionProblem problem = bound.Row->Set(request, values)) {
                return UsageError(command_.Name, *problem);
            }
        }
    }
    return std::nullopt;
}

int RunCommand(const Command& command, int argc, char** argv)
{
    CommandOptions options(command);
    CommandRequest request;
    if (const auto exit = options.Parse(argc, argv, request)) {
        return *exit;
    }
    return command.Run(request);
}

std::string HelpRows()
{
    auto commands = nlohmann::ordered_json::array();
    std::string required;
    for (const Command& command : AllCommands()) {
        const CommandOptions options(command);
        const CLI::App& app = options.App();
        const auto formatter = std::dynamic_pointer_cast<CLI::Formatter>(app.get_formatter());
        required = formatter->get_label("REQUIRED");
        // The usage line without its label and its end.
        std::string usage = formatter->make_usage(&app, app.get_name());
        usage.erase(0, usage.find(':') + 1);
        usage.erase(0, usage.find_first_not_of(' '));
        usage.erase(usage.find_last_not_of('\n') + 1);
        commands.push_back({{"name", command.Name},
                            {"summary", command.Summary},
                            {"usage", usage},
                            {"description", app.get_description()},
                            {"sections", Sections(app)}});
    }
    const nlohmann::ordered_json rows = {{"program", ProgramName}, {"required", required}, {"commands", commands}};
    return rows.dump(1) + "\n";
}

}  // namespace quv::cli
