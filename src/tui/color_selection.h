// Colour selection: the one operation behind the sYstem/Colors commands. It shows a small box
// with a sample of the element (window text, window frame, menu bar or hot letter) in its
// present colours and hands the keyboard to the screen service's colour setup, which recolours
// the sample live. When the merchant is done, the attribute the sample then carries goes to the
// caller; storing and applying it is the caller's work.
//
// The box and the sample are platform windows 91 and 92, used directly by number rather than
// through the window manager. While the setup runs the selection is the UI object `s_color`
// in front, and color_selection_key gets the keys.
#pragma once

#include "platform/terminal/color_setup.h"
#include "platform/terminal/screen.h"
#include "tui/object_stack.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace orby {

class ColorSelection {
public:
    static constexpr int box_window = 91;
    static constexpr int sample_window = 92;
    // Called once with the attribute chosen (or left in place by Esc).
    using Done = std::function<void(int attribute)>;

    ColorSelection(Screen& screen, ObjectStack& objects) : screen_(screen), objects_(objects), setup_(screen) {}

    // Element is `Screen` or `Frame` with (text, frame), or `Menu bar` or `Highlight` with
    // (text, frame, the element's own attribute). Fails, with nothing drawn, for any other
    // element or length of list, or while a selection is running.
    bool color_selection(std::string_view element, const std::vector<int>& colors, Done done);
    bool active() const { return running_.has_value(); }
    // A key for the colour setup; when it ends the setup, the windows go, the window current
    // before is current again and `done` gets the attribute. False when no selection runs.
    bool color_selection_key(int code);

private:
    enum class Element { screen, frame, menu_bar, highlight };
    struct Running {
        Element element;
        int previous_window;
        Done done;
    };

    static std::optional<Element> element_of(std::string_view symbol);
    void open_box(std::string_view title, int text, int frame);
    void open_sample(int row, int column, int height, int width, std::string_view border, int text, int frame);

    Screen& screen_;
    ObjectStack& objects_;
    ColorSetup setup_;
    std::optional<Running> running_;
};

}  // namespace orby
