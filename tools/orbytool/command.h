// The subcommands of orbytool. Each one registers itself on the CLI11 application and
// leaves behind the action to run once the command line has been parsed.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>

namespace orbytool {

// Exit status of every subcommand: 0 success, 1 a reported error, 2 wrong usage.
inline constexpr int exit_ok = 0;
inline constexpr int exit_error = 1;
inline constexpr int exit_usage = 2;

using Action = std::function<int()>;

// Each adds its subcommand to app; when that subcommand is the one parsed, it stores its
// action in chosen.
void add_dump_command(CLI::App& app, Action& chosen);
void add_check_command(CLI::App& app, Action& chosen);
void add_recover_command(CLI::App& app, Action& chosen);
void add_products_command(CLI::App& app, Action& chosen);
void add_compile_command(CLI::App& app, Action& chosen);
void add_import_command(CLI::App& app, Action& chosen);
void add_section_command(CLI::App& app, Action& chosen);
void add_master_command(CLI::App& app, Action& chosen);
void add_make_help_command(CLI::App& app, Action& chosen);

}  // namespace orbytool
