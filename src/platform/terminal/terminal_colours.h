// How a PC text attribute is shown on a terminal that has sixteen colours, eight, or none.
//
// The terminal back-end asks this for every cell it draws; it is kept apart from curses so
// that the choice of colours can be checked cell by cell without a terminal. Colours here are
// PC colour numbers (blue is 1, red 4); turning them into the terminal's ANSI order is the
// back-end's business.
#pragma once

#include "platform/terminal/screen_types.h"

namespace orby {

enum class ColourDepth { sixteen, eight, none };

struct TerminalColours {
    int foreground = 7;  // PC colour, 0 to 15 with sixteen colours, 0 to 7 with eight
    int background = 0;  // PC colour, 0 to 7
    bool bold = false;
    bool reverse = false;
    bool blink = false;
    friend bool operator==(const TerminalColours&, const TerminalColours&) = default;
};

// With sixteen colours the attribute is shown as it is. With eight, a bright foreground is
// its dark colour in bold (which most terminals show bright), unless that dark colour is the
// background itself: then it is light grey (black on a light grey background), so that light
// blue on blue never becomes blue on blue where bold is not brightened. Without colours a background other than
// black is reverse video and a bright foreground bold. Blink is kept in every case.
TerminalColours terminal_colours(Attribute attribute, ColourDepth depth);

}  // namespace orby
