// The master copy: checks the open catalog section by section, writes the data file and the
// catalog program under temporary names, and puts both in place only when both are whole.
#include "master/master_copy.h"

#include "master/statement_terms.h"
#include "platform/base/message_numbers.h"
#include "platform/base/platform_error.h"
#include "platform/base/tokenizer.h"
#include "platform/storage/file_services.h"
#include "scripts/script_compiler.h"
#include "store/category_list.h"

#include <algorithm>
#include <array>
#include <optional>

namespace orby {
namespace {

// Where the wait message stands while the master copy works.
constexpr const char* wait_context = "product";
// Beside the file it will replace; the classic name of a file being written.
constexpr const char* work_suffix = ".$$$";

// The outcome of one part of the copy: go on, stop after an error the store has shown, or
// stop with a message of the master copy's own (any positive number).
constexpr int go_on = 0;
constexpr int shown_by_store = -1;

struct RequiredSection {
    const char* key;
    int message;
};

constexpr std::array<RequiredSection, 4> required_sections = {{
    {"Title", message::no_title},
    {"News", message::no_news},
    {"Letter Head", message::no_letter_head},
    {"Payment", message::no_payment},
}};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

struct MasterCopy::Paths {
    std::string data;
    std::string program;
    std::string data_work;
    std::string program_work;
    // The Directory target's folder when this copy made it: an abort removes it again.
    std::optional<std::string> made_folder;
};

std::string master_directory_prefix(std::string_view target) {
    if (target == drive_a_target) return "A:\\";
    if (target == drive_b_target) return "B:\\";
    return std::string(target) + "\\";
}

MasterCopy::MasterCopy(DatabaseService& databases, CatalogStore& store, StoreFeedback& feedback, std::string program_file)
    : databases_(databases), store_(store), feedback_(feedback), program_file_(std::move(program_file)) {}

bool MasterCopy::master_copy(std::string_view target) {
    const auto name = store_.active_catalog();
    if (!name) {
        feedback_.error_window(message::must_open_a_file);
        return false;
    }
    feedback_.show_wait(wait_context);
    const bool drive = target == drive_a_target || target == drive_b_target;
    const std::string prefix = master_directory_prefix(target);
    Paths paths{prefix + *name + ".DAT", prefix + *name + ".EXE", prefix + *name + ".DAT" + work_suffix,
                prefix + *name + ".EXE" + work_suffix, std::nullopt};
    if (!drive) {
        try {
            files::make_directory(target);
            paths.made_folder = std::string(target);
        } catch (const PlatformError&) {
            // It exists already, or its parent is missing: creating the data file tells which.
        }
    }
    // Left by a master copy that was killed: ours to replace.
    remove_work_files(paths);

    int outcome = go_on;
    try {
        outcome = write_data_file(paths.data_work);
    } catch (const PlatformError& error) {
        // A search of the catalog that the store lets pass: undo and show it here.
        store_.rollback_pending();
        outcome = error.number();
    }
    if (outcome != go_on) return abandon(paths, outcome);
    return install(paths);
}

int MasterCopy::write_data_file(const std::string& file) {
    if (!store_.create_master_data(file)) return shown_by_store;
    for (const auto& step : {&MasterCopy::copy_text_sections, &MasterCopy::copy_scripts, &MasterCopy::copy_products}) {
        if (const int outcome = (this->*step)(); outcome != go_on) return outcome;
    }
    return store_.close_master_data() ? go_on : shown_by_store;
}

int MasterCopy::copy_text_sections() {
    // Checked and copied one after the other: a missing News is reported only after the
    // Title has been found.
    for (const auto& section : required_sections) {
        if (!store_.has_system_value(section.key)) return section.message;
        const auto text = store_.get_system_value(section.key);
        if (!text) return shown_by_store;
        if (!has_token(*text)) return section.message;
        if (!store_.put_master_system_value(section.key, *text)) return shown_by_store;
    }
    if (!store_.has_system_value("Footer")) return go_on;
    const auto footer = store_.get_system_value("Footer");
    if (!footer) return shown_by_store;
    return store_.put_master_system_value("Footer", *footer) ? go_on : shown_by_store;
}

int MasterCopy::copy_scripts() {
    if (const int outcome = copy_script("Tax", message::tax_script_error); outcome != go_on) return outcome;
    return copy_script("Shipping", message::shipping_script_error);
}

int MasterCopy::copy_script(const std::string& section, int script_error) {
    if (!store_.has_system_value(section)) return go_on;
    const auto text = store_.get_system_value(section);
    if (!text) return shown_by_store;
    if (!has_token(*text)) return go_on;
    ScriptCompiler compiler;
    const auto statements = section == "Tax" ? compiler.compile_tax_script(*text) : compiler.compile_shipping_script(*text);
    if (!statements || compiler.take_script_error()) return script_error;
    return store_.put_master_script(section, statement_list_term(*statements)) ? go_on : shown_by_store;
}

int MasterCopy::copy_products() {
    // Without a category list the catalog program would have nothing to sell; say so rather
    // than write a data file without products.
    if (!store_.has_system_value("Categories")) return message::no_categories;
    const auto text = store_.get_system_value("Categories");
    if (!text) return shown_by_store;
    const auto categories = category_list(*text);
    if (categories.empty()) return message::no_categories;
    const auto chain_text = store_.catalog_chain_names();
    if (!chain_text) return shown_by_store;
    const auto chains = lines_of(*chain_text);
    std::vector<std::string> copied;
    for (const auto& category : categories) {
        // A listed category without products has no chain; one listed twice is copied once.
        if (!contains(chains, category) || contains(copied, category)) continue;
        copied.push_back(category);
        const auto last = store_.last_record_number(category);
        if (!last) return shown_by_store;
        switch (store_.copy_master_category(category, *last)) {
            case CatalogStore::CategoryCopy::copied:
                break;
            case CatalogStore::CategoryCopy::number_missing:
                // A gap in the numbers: the catalog breaks its own invariants.
                return message::marked_invalid;
            case CatalogStore::CategoryCopy::shown:
                return shown_by_store;
        }
    }
    return go_on;
}

bool MasterCopy::install(const Paths& paths) {
    // The data file is whole and closed; only now is the program copied, and only when both are
    // there do they take their names. The data file goes first: should the second rename fail,
    // the folder holds the new data beside the same catalog program as before.
    try {
        files::copy_file(program_file_, paths.program_work);
        databases_.replace_database(paths.data_work, paths.data);
        files::replace_file(paths.program_work, paths.program);
    } catch (const PlatformError& error) {
        return abandon(paths, error.number());
    }
    feedback_.hide_wait();
    return true;
}

void MasterCopy::remove_work_files(const Paths& paths) {
    try {
        if (files::file_exists(paths.data_work)) databases_.delete_database(paths.data_work, Place::in_file);
    } catch (const PlatformError&) {
        // Creating the data file under that name will report what is wrong.
    }
    try {
        if (files::file_exists(paths.program_work)) files::delete_file(paths.program_work);
    } catch (const PlatformError&) {
    }
}

bool MasterCopy::abandon(const Paths& paths, int message) {
    feedback_.hide_wait();
    if (databases_.is_open(master_database)) {
        // What the data file holds so far is thrown away, not committed by the close.
        store_.rollback_pending();
    }
    store_.close_master_data();
    remove_work_files(paths);
    if (paths.made_folder) {
        try {
            files::remove_empty_directory(*paths.made_folder);
        } catch (const PlatformError&) {
            // Something else was put there meanwhile: the folder is no longer only ours.
        }
    }
    if (message != shown_by_store) feedback_.error_window(message);
    return false;
}

}  // namespace orby
