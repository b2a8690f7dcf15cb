// The section editors: the full-screen editors in which the merchant writes every text section
// of a catalog (title, news, categories, letter head, footer, payment, tax and shipping scripts)
// and enters new products. Each is defined once at start-up; opened on a section, it loads the
// text from the catalog; Esc stores it back; F10 accepts products or checks a script, and a
// fault reopens the editor with its message and the cursor on it.
#pragma once

#include "content/format/product_lines.h"
#include "platform/editor/editor_service.h"
#include "scripts/script_compiler.h"
#include "store/catalog_store.h"
#include "tui/object_stack.h"
#include "tui/window_manager.h"

#include <optional>
#include <string>
#include <vector>

namespace orby {

// What the section editors need from the program around them.
class SectionEditorHost {
public:
    virtual ~SectionEditorHost() = default;
    virtual void error_window(int code) = 0;
    virtual void show_context_hint(const std::string& context) = 0;
    virtual void redraw_main_menu() = 0;
    virtual void show_wait(const std::string& context) = 0;
    virtual void hide_wait() = 0;
    // The category chosen in the Product Entry list.
    virtual std::optional<std::string> product_entry_category() = 0;
    // The Categories section was saved with this text: the category lists show it at once.
    virtual void categories_saved(const std::string& text) = 0;
    // The product under revision, written in the product line format; nothing when no product
    // is being revised.
    virtual std::optional<std::string> revised_product_text() = 0;
    // The revised product, checked: it replaces the one under revision. False when it could not.
    virtual bool revised_product_stored(const ProductLine& product) = 0;
};

// How one section editor looks and behaves; defined once at start-up.
struct SectionEditorSpec {
    std::string key;  // the section it edits, or "product_entry" / "revise"
    int column = 0;   // the window's top-left corner on the screen
    int row = 0;
    int width = 80;
    int height = 18;
    std::string_view border = single_border;
    std::string scheme = "Window";
    bool auto_indent = false;
    bool word_wrap = false;
    std::string help_file;  // shown by F1 in the editor
};

class SectionEditors {
public:
    SectionEditors(WindowManager& windows, EditorService& editors, ObjectStack& objects, CatalogStore& store,
                   ProductLineParser& products, ScriptCompiler& scripts, SectionEditorHost& host)
        : windows_(windows), editors_(editors), objects_(objects), store_(store), products_(products),
          scripts_(scripts), host_(host) {}

    void define_section_editor(const SectionEditorSpec& spec);
    // Opens the editor of a section; false (after message 3030) when no catalog is open.
    bool open_section_editor(const std::string& key, const std::string& header);
    std::optional<std::string> current_section_editor() const;
    // Makes the editor in front active again, its cursor where the merchant left it, after a
    // window opened over it (help, the index) has closed. False when no editor is open.
    bool reinstall_current_editor();
    bool section_editor_key(const std::string& key, int code);

private:
    struct PermanentData {
        std::string key;
        int column;
        int row;
        std::string help_file;
        bool auto_indent;
        bool word_wrap;
    };
    struct OpenEditor {
        std::string key;
        int id;
    };

    const PermanentData* permanent(const std::string& key) const;
    std::optional<int> edit_object(const std::string& key) const;
    void remove_editor_row(const std::string& key);
    std::optional<std::string> load_text(const std::string& key);
    bool store_text(const std::string& key);
    bool store_revised_product(const std::string& key, const std::string& text);
    bool accept(const std::string& key);
    bool accept_products(const std::string& key);
    bool check_script(const std::string& key, bool tax);
    void show_message_at(const std::string& key, const std::string& message, std::size_t position);
    void close_editor(const std::string& key);

    WindowManager& windows_;
    EditorService& editors_;
    ObjectStack& objects_;
    CatalogStore& store_;
    ProductLineParser& products_;
    ScriptCompiler& scripts_;
    SectionEditorHost& host_;
    std::vector<PermanentData> editor_permanent_data;
    std::vector<OpenEditor> editor_id;
};

}  // namespace orby
