// orbytool compile: compiles a tax or shipping script as the section editor and the master copy
// do, and shows the statement list or points at the first fault.
#include "checker_output.h"
#include "statement_json.h"
#include "command.h"

#include "platform/base/cp437.h"
#include "scripts/script_compiler.h"

#include <charconv>
#include <iostream>
#include <memory>

namespace orbytool {
namespace {

struct CompileOptions {
    std::string script;  // "tax" or "shipping"
    std::string file;
    bool json = false;
};

std::string shortest(double amount) {
    char digits[64];
    auto end = std::to_chars(digits, digits + sizeof digits, amount).ptr;
    return std::string(digits, end);
}

// The statement list written back in the script language, one description a line, each region
// as its full name with its code.
void print_listing(const orby::StatementList& statements, std::string_view keyword) {
    for (const orby::Statement statement : statements) {
        std::string out = std::string(statement.name) + ":\n";
        for (const orby::Description description : statement.descriptions) {
            out += "   ";
            for (std::size_t i = 0; i < description.charges.size(); ++i) {
                const auto& charge = description.charges[i];
                out += i == 0 ? " " : ", ";
                if (charge.kind == orby::ChargeKind::dollor) {
                    out += "$ " + shortest(charge.amount);
                } else {
                    out += shortest(charge.amount) + " % ON ";
                    out += charge.base.kind == orby::ChargeBase::Kind::item ? charge.base.item : std::string_view("PRODUCT");
                }
            }
            for (std::size_t i = 0; i < description.regions.size(); ++i) {
                const orby::Region& region = description.regions[i];
                out += i == 0 ? " " + std::string(keyword) + " " : ", ";
                out += std::string(region.name) + " (" + std::string(region.code) + ")";
            }
            out += '\n';
        }
        std::cout << orby::cp437::to_utf8(out);
    }
}

int run_compile(const CompileOptions& options) {
    auto text = read_input(options.file);
    if (!text) return exit_error;

    const bool tax = options.script == "tax";
    orby::ScriptCompiler compiler;
    auto statements = tax ? compiler.compile_tax_script(*text) : compiler.compile_shipping_script(*text);
    if (statements) {
        if (options.json) {
            print_json({{"ok", true}, {"statements", statements_json(*statements)}});
        } else {
            print_listing(*statements, tax ? "IN" : "TO");
        }
        return exit_ok;
    }
    auto error = compiler.take_script_error();
    if (!error) return exit_error;  // the compiler always records the fault it stops at
    if (options.json) {
        print_json(fault_json(error->message, error->position));
    } else {
        // Compiler positions are offsets into the script itself.
        print_diagnostic(std::cerr, options.file, *text, error->position, error->message);
    }
    return exit_error;
}

}  // namespace

void add_compile_command(CLI::App& app, Action& chosen) {
    auto options = std::make_shared<CompileOptions>();
    CLI::App* command = app.add_subcommand("compile", "Compile a tax or shipping script and show its statements");
    command->add_option("SCRIPT", options->script, "Which script: tax (regions after IN) or shipping (after TO)")
        ->required()
        ->check(CLI::IsMember({"tax", "shipping"}));
    command->add_option("FILE", options->file, "Script text, code page 437")->required();
    command->add_flag("--json", options->json, "Print the statements or the fault as JSON");
    command->callback([options, &chosen] { chosen = [options] { return run_compile(*options); }; });
}

}  // namespace orbytool
