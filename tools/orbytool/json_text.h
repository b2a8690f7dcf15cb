// Code page 437 text written straight into JSON output as a UTF-8 string, converted and
// escaped in one pass: the dump of a large catalog writes hundreds of thousands of texts, and
// converting each to a UTF-8 copy before a JSON library escapes a second copy cost more than
// reading the catalog.
//
// The output is exactly what nlohmann's dump() gives for the converted text: quotes and
// backslashes escaped, line feed, carriage return and tab as \n, \r and \t, any other
// character below 32 as \u00XX, everything else as its UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace orbytool {

void append_json_string(std::string& out, std::string_view cp437_text);
// The same as a string of its own.
std::string json_string(std::string_view cp437_text);

}  // namespace orbytool
