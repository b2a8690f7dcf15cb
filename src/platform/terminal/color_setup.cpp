// The colour setup: palette, cursor and the recolouring of the window being set up.
#include "platform/terminal/color_setup.h"

#include "platform/terminal/key_codes.h"

#include <string>

namespace orby {
namespace {

// The arrow keys wrap modulo these counts, and the palette loops use them for its rows and cell
// pairs; a background has three bits because bit 7 is blink.
constexpr int foregrounds = 16;
constexpr int backgrounds = 8;
constexpr std::string_view palette_title = "Colors";
constexpr std::string_view sample_cell = "Aa";
constexpr std::string_view cursor_cell = "\x10\x11";   // ► ◄
constexpr char row_marker_left = '\x10';               // ►
constexpr char row_marker_right = '\x11';              // ◄
constexpr std::string_view column_marker = "\x1E\x1E"; // ▲▲
constexpr Attribute key_help_attribute = 0x07;

// Packs a PC attribute byte: foreground in the low four bits, background in bits 4 to 6, blink_bit
// above. Foreground 14 on background 1 without blink gives 14 | 16 = 0x1E.
Attribute attribute_of(int foreground, int background, bool blink) {
    return to_attribute(foreground | background << 4 | (blink ? blink_bit : 0));
}

}  // namespace

// A current window of 0 counts as none; both refusals happen before target_ is set or anything is
// drawn, so a refused begin leaves the screen as it was.
bool ColorSetup::begin(ColorSetupMode mode) {
    const int window = screen_.current_window();
    if (active() || window == 0) return false;
    const WindowSpec spec = screen_.current_window_spec();
    const Attribute original = mode == ColorSetupMode::text ? spec.text_attribute : spec.frame_attribute;
    target_ = Target{window, mode, original};
    // The reverse of attribute_of: 0x1E gives foreground 14 and background 1. The 0x07 mask keeps
    // bit 7 out of the background, so blink lives only in blink_.
    foreground_ = original & 0x0F;
    background_ = (original >> 4) & 0x07;
    blink_ = (original & blink_bit) != 0;
    draw_palette();
    return true;
}

ColorSetupState ColorSetup::key(int code) {
    // Without a running setup there is nothing to keep or end, so the key is reported as aborted.
    if (!active()) return ColorSetupState::aborted;
    switch (code) {
    case key::enter:
        // The window already carries the chosen colour from earlier keys, so ending is all that is
        // left.
        return end(ColorSetupState::accepted);
    case key::escape:
        // The old colour goes back before end(), because apply() reads target_ and end() resets
        // it.
        apply(target_->original);
        return end(ColorSetupState::aborted);
    case key::cursor_left:
        // Adding foregrounds - 1 before the modulo keeps the value from going negative: Left on
        // foreground 0 gives 15.
        foreground_ = (foreground_ + foregrounds - 1) % foregrounds;
        break;
    case key::cursor_right:
        foreground_ = (foreground_ + 1) % foregrounds;
        break;
    case key::cursor_up:
        background_ = (background_ + backgrounds - 1) % backgrounds;
        break;
    case key::cursor_down:
        background_ = (background_ + 1) % backgrounds;
        break;
    case 'B':
    case 'b':
        blink_ = !blink_;
        break;
    // No apply and no redraw, so other keys cost nothing.
    default:
        return ColorSetupState::browsing;
    }
    // The target window is recoloured at once, then the palette is redrawn to move the cursor and
    // markers.
    apply(chosen());
    draw_palette();
    return ColorSetupState::browsing;
}

Attribute ColorSetup::chosen() const { return attribute_of(foreground_, background_, blink_); }

// The attribute setters act on the window selected for output, so the target is selected first.
void ColorSetup::apply(Attribute attribute) {
    screen_.select_for_output(target_->window);
    if (target_->mode == ColorSetupMode::text)
        screen_.set_text_attribute(attribute);
    else
        screen_.set_frame_attribute(attribute);
}

void ColorSetup::draw_palette() {
    const Attribute frame = key_help_attribute;
    // The first draw creates the window and gives each two-column cell its colour pair once. Cells
    // are drawn without blink, so the palette shows plain colours.
    if (!screen_.window_exists(palette_window)) {
        WindowSpec spec;
        spec.number = palette_window;
        spec.text_attribute = key_help_attribute;
        spec.frame_attribute = frame;
        spec.title = std::string(palette_title);
        spec.row = palette_row;
        spec.column = palette_column;
        spec.height = palette_height;
        spec.width = palette_width;
        screen_.create_window(spec);
        for (int background = 0; background < backgrounds; ++background)
            for (int foreground = 0; foreground < foregrounds; ++foreground)
                screen_.field_attribute(Row(background), Column(2 * foreground), 2,
                                        attribute_of(foreground, background, false));
    } else {
        // Redrawing the frame wipes the markers of the cell left behind.
        screen_.select_for_output(palette_window);
        screen_.set_frame_attribute(frame);
    }
    // Every cell is rewritten, so the cell left behind gets the sample text again and only the
    // chosen cell shows the cursor text.
    for (int background = 0; background < backgrounds; ++background)
        for (int foreground = 0; foreground < foregrounds; ++foreground) {
            const bool here = background == background_ && foreground == foreground_;
            screen_.field_write(Row(background), Column(2 * foreground), 2, here ? cursor_cell : sample_cell);
        }
    // The help line sits under the eight colour rows, 32 columns wide inside the frame. It shows
    // blink as text because the palette cells never blink.
    const std::string help = std::string(" \x1B\x1A\x18\x19 move   B blink: ") + (blink_ ? "on" : "off");
    screen_.field_write(Row(backgrounds), Column(0), palette_width - 2, help);

    // The markers sit in the frame, so that the cell is found even where its text is the
    // colour of its background.
    screen_.remove_frame();
    // These writes use the frame's own rows and columns, one more than the cell they mark.
    // Background 3 and foreground 5 put the side markers on row 4 and the column marker at column
    // 11 of the bottom line.
    screen_.field_write(Row(1 + background_), Column(0), 1, std::string(1, row_marker_left));
    screen_.field_write(Row(1 + background_), Column(palette_width - 1), 1, std::string(1, row_marker_right));
    screen_.field_write(Row(palette_height - 1), Column(1 + 2 * foreground_), 2, column_marker);
    screen_.restore_frame();
    // Output goes back to the window being set up, which must stay current throughout.
    screen_.select_for_output(target_->window);
}

// The window number is copied before target_.reset(), which destroys it.
ColorSetupState ColorSetup::end(ColorSetupState how) {
    const int window = target_->window;
    target_.reset();
    screen_.remove_window(palette_window);
    screen_.select_for_output(window);
    return how;
}

}  // namespace orby
