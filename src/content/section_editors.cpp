// Opening, storing and checking the catalog's text sections.
#include "content/section_editors.h"

#include "platform/base/message_table.h"
#include "platform/base/message_numbers.h"
#include "platform/base/row_lookup.h"
#include "platform/terminal/key_codes.h"

#include <algorithm>

namespace orby {
namespace {

constexpr const char* product_entry = "product_entry";
constexpr const char* revise = "revise";

bool holds_a_token(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

}  // namespace

void SectionEditors::define_section_editor(const SectionEditorSpec& spec) {
    windows_.define_window(spec.key, spec.width, spec.height, spec.border, "", centred_title, spec.scheme);
    editor_permanent_data.insert(editor_permanent_data.begin(),
                                 {spec.key, spec.column, spec.row, spec.help_file, spec.auto_indent, spec.word_wrap});
}

bool SectionEditors::open_section_editor(const std::string& key, const std::string& header) {
    const PermanentData* data = permanent(key);
    if (!data || edit_object(key)) return false;
    if (!store_.active_catalog()) {
        host_.error_window(message::must_open_a_file);
        return false;
    }
    auto text = load_text(key);
    if (!text) return false;  // the store has shown why
    host_.show_context_hint(key);
    objects_.push_object(ObjectKind::s_editor);
    windows_.open_window(key, data->column, data->row);
    windows_.screen().set_status_messages(false);
    windows_.screen().set_cursor_visible(true);
    EditObjectSpec spec;
    spec.text = std::move(*text);
    spec.left_header = header;
    spec.help_file = data->help_file;
    spec.auto_indent = data->auto_indent;
    spec.insert = true;
    spec.word_wrap = data->word_wrap;
    spec.header_line = true;
    editor_id.push_back({key, editors_.open(spec)});
    return true;
}

std::optional<std::string> SectionEditors::current_section_editor() const {
    if (editor_id.empty()) return std::nullopt;
    return editor_id.front().key;
}

bool SectionEditors::reinstall_current_editor() {
    if (editor_id.empty()) return false;
    return editors_.reinstall(editor_id.front().id);
}

bool SectionEditors::section_editor_key(const std::string& key, int code) {
    auto id = edit_object(key);
    if (!id) return false;
    // While the editor's own Find or Replace prompt waits for its answer, Esc cancels it and
    // F10 answers it; the editor service takes them then, and only then.
    if ((code == key::escape || code == key::accept) && editors_.send_key(*id, code)) return true;
    if (code == key::escape) {
        if (!store_text(key)) return true;  // the editor stays open, showing why
        objects_.pop_object(ObjectKind::s_editor);
        close_editor(key);
        // The Revise editor gives the screen back to the list, whose key help it has set again.
        if (key != revise) {
            host_.show_context_hint("");
            host_.redraw_main_menu();
        }
        if (objects_.object_in_front() == ObjectKind::s_editor && !editor_id.empty()) {
            windows_.screen().set_cursor_visible(true);
            editors_.reinstall(editor_id.front().id);
        } else {
            windows_.screen().set_cursor_visible(false);
        }
        return true;
    }
    if (code == key::accept && accept(key)) return true;
    if (auto current = edit_object(key)) return editors_.send_key(*current, code);
    return false;
}

std::optional<std::string> SectionEditors::load_text(const std::string& key) {
    if (key == product_entry) {
        host_.redraw_main_menu();
        return std::string();
    }
    if (key == revise) return host_.revised_product_text();
    return store_.get_system_value(key).value_or("");
}

bool SectionEditors::store_text(const std::string& key) {
    const std::string text = editors_.text(*edit_object(key)).value_or("");
    if (key == product_entry) {
        if (!holds_a_token(text)) {
            host_.show_context_hint("");
            return true;
        }
        return accept_products(key);
    }
    if (key == revise) return store_revised_product(key, text) && store_.commit_pending();
    // Committed before the editor closes: a disk that refuses the text leaves it in the editor.
    if (!store_.set_system_value(key, text) || !store_.commit_pending()) return false;
    if (key == "Categories") host_.categories_saved(text);
    return true;
}

bool SectionEditors::store_revised_product(const std::string& key, const std::string& text) {
    auto products = products_.parse_product_text(text);
    if (!products) {
        if (auto error = products_.take_product_record_error()) {
            const std::size_t origin = product_text_origin(text).value_or(0);
            show_message_at(key, message_text(error->message), origin + error->position);
        }
        return false;
    }
    host_.show_context_hint("revise_organize");
    // Only the first product replaces the revised one; any further ones are dropped. A text
    // holding no product at all leaves the revised product as it was, rather than losing it.
    if (products->empty()) return true;
    return host_.revised_product_stored(products->front());
}

bool SectionEditors::accept(const std::string& key) {
    if (key == product_entry) return accept_products(key);
    if (key == "Tax") return check_script(key, true);
    if (key == "Shipping") return check_script(key, false);
    return false;
}

bool SectionEditors::accept_products(const std::string& key) {
    host_.show_wait(product_entry);
    windows_.select_window(key);
    const std::string text = editors_.text(*edit_object(key)).value_or("");
    auto products = products_.parse_product_text(text);
    if (!products) {
        host_.hide_wait();
        if (auto error = products_.take_product_record_error()) {
            // The parser counts from just after the opening ">"; the editor from the text's start.
            const std::size_t origin = product_text_origin(text).value_or(0);
            show_message_at(key, message_text(error->message), origin + error->position);
        }
        return false;
    }
    const std::string category = host_.product_entry_category().value_or("");
    for (const ProductLine& product : *products) {
        if (!store_.add_product_record(category, make_product_record(product.line, product.price, product.desc))) {
            // The store has shown why. Nothing of this text is kept, and the text stays in the
            // editor, so that no product is stored twice or lost when the merchant tries again.
            store_.rollback_pending();
            host_.hide_wait();
            return false;
        }
    }
    // The products reach the file before the editor is emptied: when the disk refuses them,
    // the store has undone them all and shown why, and the text stays as typed.
    if (!store_.commit_pending()) {
        host_.hide_wait();
        return false;
    }
    const PermanentData* data = permanent(key);
    editors_.close(*edit_object(key));
    remove_editor_row(key);
    EditObjectSpec spec;
    spec.left_header = category;
    spec.help_file = data->help_file;
    spec.auto_indent = data->auto_indent;
    spec.insert = true;
    spec.word_wrap = data->word_wrap;
    windows_.clear_named_window(key);
    editor_id.push_back({key, editors_.open(spec)});
    host_.hide_wait();
    return true;
}

bool SectionEditors::check_script(const std::string& key, bool tax) {
    const std::string text = editors_.text(*edit_object(key)).value_or("");
    const auto statements = tax ? scripts_.compile_tax_script(text) : scripts_.compile_shipping_script(text);
    if (statements) {
        show_message_at(key, tax ? "Compile successful--no errors" : "Compile successful--no errors.", 0);
    } else if (auto error = scripts_.take_script_error()) {
        show_message_at(key, message_text(error->message), error->position);
    }
    return true;
}

void SectionEditors::show_message_at(const std::string& key, const std::string& message, std::size_t position) {
    const int id = *edit_object(key);
    const EditStatus status = editors_.status(id).value_or(EditStatus{});
    const PermanentData* data = permanent(key);
    remove_editor_row(key);
    editors_.close(id);
    EditObjectSpec spec;
    spec.text = status.text;
    spec.message = message;
    spec.cursor = position;
    spec.help_file = data ? data->help_file : "";
    spec.auto_indent = status.auto_indent;
    spec.insert = status.insert;
    spec.word_wrap = status.word_wrap;
    windows_.select_window(key);
    windows_.clear_named_window(key);
    editor_id.push_back({key, editors_.open(spec)});
}

void SectionEditors::close_editor(const std::string& key) {
    if (auto id = edit_object(key)) editors_.close(*id);
    remove_editor_row(key);
    windows_.close_window(key);
    windows_.screen().set_cursor_visible(false);
}

const SectionEditors::PermanentData* SectionEditors::permanent(const std::string& key) const {
    return first_row_with(editor_permanent_data, &PermanentData::key, key);
}

std::optional<int> SectionEditors::edit_object(const std::string& key) const {
    for (const OpenEditor& e : editor_id)
        if (e.key == key) return e.id;
    return std::nullopt;
}

void SectionEditors::remove_editor_row(const std::string& key) {
    auto row = std::find_if(editor_id.begin(), editor_id.end(), [&](const OpenEditor& e) { return e.key == key; });
    if (row != editor_id.end()) editor_id.erase(row);
}

}  // namespace orby
