// Line inputs: a small framed window of one text line in which the merchant types a name and
// confirms it with Enter or leaves with Esc. While one is open it is the object s_edline in
// front; the typing is the platform's one-line field editor. On Enter the line input hands the
// text to its owner's accept handler, chosen by the line input's name.
#pragma once

#include "platform/editor/editor_service.h"
#include "tui/object_stack.h"
#include "tui/window_manager.h"

#include <optional>
#include <string>
#include <vector>

namespace orby {

class LineInputHost {
public:
    virtual ~LineInputHost() = default;
    // The accept handler of a line input. True when the Enter key was taken: the text was
    // acted on (and the handler closed the line input) or refused with a message while the
    // field stays open. False when the operation failed after showing its own error, or when
    // the name has no handler: Enter then goes to the field like any other key.
    virtual bool accept_line_input(const std::string& name, const std::string& text) = 0;
};

class LineInputs {
public:
    LineInputs(WindowManager& windows, EditorService& editors, ObjectStack& objects, LineInputHost& host)
        : windows_(windows), editors_(editors), objects_(objects), host_(host) {}

    void define_line_input(const std::string& name, int column, int row, int width, std::string_view border,
                           const std::string& title, const std::string& scheme);
    bool open_line_input(const std::string& name);
    // The open line input that has the keys.
    std::optional<std::string> front_line_input() const;
    bool line_input_key(const std::string& name, int code);
    std::optional<std::string> line_input_text(const std::string& name) const;
    // Closes the line input; the caller withdraws it from the object stack.
    bool close_line_input(const std::string& name);

    // The catalog chosen in the cOpy list, waiting for the name of its copy.
    void set_copy_source(const std::string& file) { edline_source_file = file; }
    const std::optional<std::string>& copy_source() const { return edline_source_file; }
    void forget_copy_source() { edline_source_file.reset(); }

private:
    struct Place {
        std::string name;
        int column;
        int row;
    };
    struct OpenField {
        std::string name;
        int field;
    };
    const OpenField* open_field(const std::string& name) const;

    WindowManager& windows_;
    EditorService& editors_;
    ObjectStack& objects_;
    LineInputHost& host_;
    std::vector<Place> edline_permanent_data;
    std::vector<OpenField> edline_id;
    std::optional<std::string> edline_source_file;
};

}  // namespace orby
