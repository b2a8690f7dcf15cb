// The interactive colour setup of the screen service: the merchant browses the colours of the
// current window's text (mode 0) or frame (mode 1) with the arrow keys and sees the window
// recoloured at every key, with a palette of all sixteen foregrounds on all eight backgrounds
// beside it; Enter keeps the colour, Esc gives back the one the window had. B switches blink
// (attribute bit 7), which the attribute keeps even where the terminal cannot blink.
//
// ORBY hands every key to the object in front, one at a time, so the setup is not a loop of its
// own: begin() shows the palette, and key() takes one key and says whether the setup is over.
// The window being set up stays current throughout; the palette is a platform window of its
// own (number 93) that never becomes current and is gone when the setup ends.
#pragma once

#include "platform/terminal/screen.h"

#include <optional>

namespace orby {

enum class ColorSetupMode { text = 0, frame = 1 };

enum class ColorSetupState { browsing, accepted, aborted };

class ColorSetup {
public:
    static constexpr int palette_window = 93;
    // The palette: a row per background, two columns per foreground, and a line of key help.
    static constexpr int palette_row = 13;
    static constexpr int palette_column = 2;
    static constexpr int palette_height = 8 + 1 + 2;
    static constexpr int palette_width = 16 * 2 + 2;

    explicit ColorSetup(Screen& screen) : screen_(screen) {}

    // Starts on the current window: remembers its attribute of that mode and shows the palette.
    // False, with nothing drawn, when no window is current or a setup is already running.
    bool begin(ColorSetupMode mode);
    bool active() const { return target_.has_value(); }
    // Arrows move through the palette and recolour the window, B or b switches blink, Enter
    // keeps the colour, Esc puts the old one back; other keys change nothing. When the setup
    // ends the palette is removed and the window carries the colour chosen.
    ColorSetupState key(int code);

private:
    struct Target {
        int window;
        ColorSetupMode mode;
        Attribute original;
    };

    Attribute chosen() const;
    void apply(Attribute attribute);
    void draw_palette();
    ColorSetupState end(ColorSetupState how);

    Screen& screen_;
    std::optional<Target> target_;
    int foreground_ = 7;
    int background_ = 0;
    bool blink_ = false;
};

}  // namespace orby
