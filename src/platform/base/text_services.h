// Text helpers of the platform: reflowing a message for a window, and the printf-style
// formatting ORBY uses for prices and right-aligned columns.
#pragma once

#include <string>
#include <string_view>

namespace orby::text {

// Carriage returns become blanks; whenever a line would grow past width characters, the last
// blank before that point becomes a line feed. A word longer than the line is not broken.
std::string reflow(std::string_view text, int width);

// A real number as "%W.Df" prints it ("%7.2f": format_fixed(12.5, 7, 2) is "  12.50").
std::string format_fixed(double value, int width, int decimals);

// A text right-aligned in width columns ("%*s"); a longer text is kept whole.
std::string right_aligned(std::string_view value, int width);

}  // namespace orby::text
