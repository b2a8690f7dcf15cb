// Colour selection: the box, the samples and the hand-over to the colour setup.
#include "tui/color_selection.h"

#include <string>
#include <utility>

namespace orby {
namespace {

// The key hint. It is the box title for Screen, Menu bar and Highlight. For Frame it is written
// inside the box instead, because that box's title names the element.
constexpr std::string_view keys_title = "<cr>-accept ; <esc>-abort";

}  // namespace

// Only these four exact spellings match. Any other symbol, including one in different case, gives
// nothing, so color_selection refuses it with nothing drawn.
std::optional<ColorSelection::Element> ColorSelection::element_of(std::string_view symbol) {
    if (symbol == "Screen") return Element::screen;
    if (symbol == "Frame") return Element::frame;
    if (symbol == "Menu bar") return Element::menu_bar;
    if (symbol == "Highlight") return Element::highlight;
    return std::nullopt;
}

bool ColorSelection::color_selection(std::string_view element_name, const std::vector<int>& colors, Done done) {
    const auto element = element_of(element_name);
    // Both refusals happen before any drawing. A call made while a selection runs is refused
    // rather than replacing running_ and its pending done.
    if (!element || active()) return false;
    const bool window_element = *element == Element::screen || *element == Element::frame;
    // Screen and Frame take exactly (text, frame). Menu bar and Highlight need a third entry, the
    // element's own attribute, for the sample.
    if (colors.size() != (window_element ? 2u : 3u)) return false;

    // Taken before the box is created, so it names the caller's window. color_selection_key makes
    // it current again at the end.
    const int previous = screen_.current_window();
    const int text = colors[0];
    const int frame = colors[1];
    ColorSetupMode mode = ColorSetupMode::text;
    switch (*element) {
    case Element::screen:
        open_box(keys_title, text, frame);
        screen_.set_cursor(Row(2), Column(7));
        screen_.write("Screen color");
        break;
    case Element::frame:
        open_box("Frame Color", text, frame);
        screen_.set_cursor(Row(2), Column(0));
        screen_.write(keys_title);
        // Frame is the only element whose setup works on the frame attribute. color_selection_key
        // therefore reads frame_attribute for it and text_attribute for the rest.
        mode = ColorSetupMode::frame;
        break;
    case Element::menu_bar:
        open_box(keys_title, text, frame);
        // The sample's text takes the menu bar's own attribute (colors[2]), and its blank frame
        // takes the window text colour.
        open_sample(12, 42, 3, 26, blank_border, colors[2], text);
        screen_.write("      Menu bar");
        break;
    case Element::highlight:
        open_box(keys_title, text, frame);
        // The word is written without its first letter. The H goes into the one-cell sample opened
        // next, in the element's own attribute, so it reads as a hot letter.
        screen_.field_write(Row(2), Column(8), 14, "ighlight color");
        open_sample(12, 46, 3, 3, single_border, colors[2], text);
        screen_.field_write(Row(0), Column(0), 1, "H");
        break;
    }
    setup_.begin(mode);
    running_ = Running{*element, previous, std::move(done)};
    // Pushed last, once everything is drawn and running_ is set, so s_color is in front only for a
    // selection that really started.
    objects_.push_object(ObjectKind::s_color);
    return true;
}

bool ColorSelection::color_selection_key(int code) {
    if (!active()) return false;
    // While the setup is still browsing, the key is taken and nothing else changes. Any other
    // state ends the selection.
    if (setup_.key(code) == ColorSetupState::browsing) return true;

    // Read from the window the setup worked on: the sample where there is one, else the box.
    const WindowSpec sample = screen_.current_window_spec();
    // Read before the windows are removed, since the attribute lives in the window spec.
    const int attribute = running_->element == Element::frame ? sample.frame_attribute : sample.text_attribute;
    screen_.remove_window(sample_window);
    screen_.remove_window(box_window);
    // running_ is cleared before done is called, so active() is false inside done and the callback
    // may start a new selection.
    Running finished = std::move(*running_);
    running_.reset();
    // A previous window of 0, or one closed meanwhile, is not reselected.
    if (finished.previous_window != 0 && screen_.window_exists(finished.previous_window))
        screen_.select_for_output(finished.previous_window);
    objects_.pop_object(ObjectKind::s_color);
    finished.done(attribute);
    return true;
}

void ColorSelection::open_box(std::string_view title, int text, int frame) {
    WindowSpec box;
    box.number = box_window;
    box.text_attribute = to_attribute(text);
    box.frame_attribute = to_attribute(frame);
    box.title = std::string(title);
    box.title_position = centred_title;
    box.row = 10;
    box.column = 40;
    box.height = 7;
    box.width = 30;
    box.clear = true;
    box.border = std::string(single_border);
    screen_.create_window(box);
}

void ColorSelection::open_sample(int row, int column, int height, int width, std::string_view border, int text,
                                 int frame) {
    WindowSpec sample;
    sample.number = sample_window;
    sample.text_attribute = to_attribute(text);
    sample.frame_attribute = to_attribute(frame);
    sample.title = "";
    sample.title_position = centred_title;
    sample.row = row;
    sample.column = column;
    sample.height = height;
    sample.width = width;
    sample.clear = true;
    sample.border = std::string(border);
    screen_.create_window(sample);
}

}  // namespace orby
