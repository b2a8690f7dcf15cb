// orbytool make-help: builds the help file ORBY.HLP from the help sources (docs/help.md), and
// writes every help text file that a topic names beside it, in code page 437.
//
// Every fault of the sources is reported, each as FILE:LINE:1: error: message; nothing is
// written unless the sources are whole. The help file is built under a temporary name and
// renamed over OUT, so a failed build never leaves half a help file behind.
#include "command.h"

#include "help/format/help_file.h"
#include "help/format/help_source.h"
#include "platform/base/platform_error.h"
#include "platform/storage/database.h"
#include "platform/storage/file_services.h"

#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>

namespace orbytool {
namespace {

namespace fs = std::filesystem;

struct MakeHelpOptions {
    std::vector<std::string> sources;
    std::string out;
};

void report(const orby::HelpSourceError& error) {
    std::cerr << error.file << ':' << error.line << ":1: error: " << error.message << '\n';
}

std::optional<std::string> read_source(const std::string& path) {
    try {
        return orby::files::read_file(path);
    } catch (const orby::PlatformError& error) {
        std::cerr << path << ":1:1: error " << error.number() << ": cannot read the file\n";
        return std::nullopt;
    }
}

int run_make_help(const MakeHelpOptions& options) {
    std::vector<orby::HelpTopic> topics;
    std::vector<orby::HelpSourceError> errors;
    std::map<std::string, std::string> first_place;  // topic -> where it was first given
    // Help text files by name, with the folder of the source that named them.
    std::map<std::string, fs::path> text_files;
    for (const std::string& source_path : options.sources) {
        const auto contents = read_source(source_path);
        if (!contents) return exit_error;
        auto source = orby::parse_topic_source(*contents, source_path);
        errors.insert(errors.end(), source.errors.begin(), source.errors.end());
        for (auto& topic : source.topics) {
            const std::string place = topic.file + ":" + std::to_string(topic.line);
            if (auto [at, fresh] = first_place.emplace(topic.name, place); !fresh) {
                errors.push_back({topic.file, topic.line, "topic " + topic.name + " is given twice (first at " + at->second + ")"});
                continue;
            }
            if (topic.entry.kind == orby::HelpEntry::Kind::help_file)
                text_files.emplace(topic.entry.value, fs::path(source_path).parent_path());
            topics.push_back(std::move(topic));
        }
    }
    // The help text files, converted; a missing one is the source's fault.
    std::map<std::string, std::string> converted;
    for (const auto& [name, folder] : text_files) {
        // ORBY writes the editor's own help itself, from the keyboard layout in force.
        if (name == orby::editor_help_file) continue;
        const fs::path path = folder / name;
        if (!fs::exists(path)) {
            errors.push_back({path.string(), 1, "help text file " + name + " is missing"});
            continue;
        }
        const auto contents = read_source(path.string());
        if (!contents) return exit_error;
        auto text = orby::parse_text_source(*contents, path.string());
        errors.insert(errors.end(), text.errors.begin(), text.errors.end());
        if (text.text.empty()) errors.push_back({path.string(), 1, "help text file " + name + " is empty"});
        converted.emplace(name, std::move(text.text));
    }
    if (!errors.empty()) {
        for (const auto& error : errors) report(error);
        return exit_error;
    }

    const fs::path out(options.out);
    const std::string building = options.out + ".new";
    try {
        orby::DatabaseService databases;
        if (orby::files::file_exists(building)) orby::files::delete_file(building);
        orby::write_help_file(databases, 1, building, topics);
        for (const auto& [name, text] : converted) orby::files::write_file((out.parent_path() / name).string(), text);
        orby::files::replace_file(building, options.out);
    } catch (const orby::PlatformError& error) {
        std::cerr << options.out << ":1:1: error " << error.number() << ": " << error.what() << '\n';
        if (orby::files::file_exists(building)) orby::files::delete_file(building);
        return exit_error;
    }
    std::cout << options.out << ": " << topics.size() << " topics, " << converted.size() << " help text files\n";
    return exit_ok;
}

}  // namespace

void add_make_help_command(CLI::App& app, Action& chosen) {
    auto options = std::make_shared<MakeHelpOptions>();
    CLI::App* command = app.add_subcommand(
        "make-help", "Build the help file ORBY.HLP from help sources, and write the help text files they name beside it");
    // One list, split here: CLI11 gives every positional to a list that comes first.
    command->add_option("SOURCES... OUT", options->sources,
                        "Topic sources (UTF-8, format in docs/help.md), then the help file to write (e.g. orby/ORBY.HLP)")
        ->required()
        ->expected(2, -1);
    command->callback([options, &chosen] {
        options->out = options->sources.back();
        options->sources.pop_back();
        chosen = [options] { return run_make_help(*options); };
    });
}

}  // namespace orbytool
