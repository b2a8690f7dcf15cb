// The terminal colours of PC attributes.
#include "platform/terminal/terminal_colours.h"

namespace orby {
namespace {

constexpr int black = 0;
constexpr int light_grey = 7;

// A bright colour whose dark colour is the background, such as light blue on blue, would show
// as blue on blue wherever bold is not brightened. Light grey keeps such text light and reads
// on every background but its own; there white (the only bright colour on light grey that
// meets this) becomes black.
int readable_dark_colour_on(int background) { return background == light_grey ? black : light_grey; }

}  // namespace

TerminalColours terminal_colours(Attribute attribute, ColourDepth depth) {
    TerminalColours shown;
    const int foreground = attribute & 0x0F;
    shown.background = (attribute >> 4) & 0x07;
    shown.blink = (attribute & blink_bit) != 0;
    switch (depth) {
    case ColourDepth::sixteen:
        shown.foreground = foreground;
        break;
    case ColourDepth::eight:
        shown.foreground = foreground & 7;
        shown.bold = foreground >= 8;
        if (shown.bold && shown.foreground == shown.background)
            shown.foreground = readable_dark_colour_on(shown.background);
        break;
    case ColourDepth::none:
        shown.foreground = 7;
        shown.background = 0;
        shown.reverse = ((attribute >> 4) & 0x07) != 0;
        shown.bold = foreground >= 8;
        break;
    }
    return shown;
}

}  // namespace orby
