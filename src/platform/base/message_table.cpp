// Message texts by code. Their spellings (and the double blank of 3012) are the ones stored
// scripts and merchants know: keep them exactly.
#include "platform/base/message_table.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

namespace orby {
namespace {

struct Message {
    int code;
    std::string_view text;
};

// The size is deduced, so adding a message is one line.
constexpr Message messages[] = {
    {10, "Check printer."},
    {1112, "Not enough disk space."},
    {1301, "Overflow in Expanded Memory System."},
    {1302, "The database is already open."},
    {1303, "Invalid database."},
    {1304, "Unable to create the indicated database."},
    {1315, "Unable to open the indicated database in the given place."},
    {1316, "No EMS installed."},
    {1317, "Database marked as invalid."},
    {1321, "The named B+ tree does not exist in the database."},
    {1327, "Not inside a transaction."},
    {3001, "'>' must be at the beginning of each line description."},
    {3002, "A price must be shown at the end of this line."},
    {3003, "The short description must be less than 40 characters."},
    {3004, "There is an error in the price."},
    {3005, "Error in number"},
    {3006, "This is not a valid provence or state abbreviation."},
    {3007, "This is not a valid provence or state name."},
    {3008, "A semi colon, ';' is expected somewhere on this line."},
    {3009, "Tax or shipping for this state has already been specified."},
    {3010, "\"ON\" what?"},
    {3011, "This item has not been defined."},
    {3012, "The preposition \"ON\"  is missing."},
    {3013, "on what?"},
    {3014, "Don't understand this statement."},
    {3015, "There is an error in the name."},
    {3016, "There should be a colon, ':', somewhere in this text."},
    {3017, "Bad text format."},
    {3018, "Number or '$' is expected."},
    {3019, "A preposition is expected here."},
    {3020, "File name limited to 8 characters."},
    {3021, "File already exists."},
    {3022, "Too many records."},
    {3023, "No records to revise."},
    {3024, "Operation aborted--No Title defined."},
    {3025, "Operation aborted--No News section."},
    {3026, "Operation aborted--No letter head defined for invoice."},
    {3027, "Operation aborted--No payment method specified."},
    {3028, "Tax script error"},
    {3029, "Shipping script error"},
    {3030, "You must first create or open a file."},
    {3031, "You must first define categories"},
    // Not in the classic table: a category named like a chain the catalog keeps for itself.
    {3032, "This category name is reserved."},
    // Not in the classic table either: the master copy of a catalog that lists no category.
    {3033, "Operation aborted--No categories defined."},
    {3034, "Not a usable name: it may not be empty or hold \".\", \"/\", \"\\\", \":\" or control characters."},
    {3035, "A text may not hold a NUL character."},
    {3036, "Catalog recovered: %1 products kept, %2 could not be read. The damaged file is kept as %3."},
    {3037, "Nothing could be saved from this catalog."},
    {3038, "This is the damaged original that a recovery kept. It cannot be opened or recovered again."},
    // The catalog program's own, for the customer reading a master copy.
    {4001, "The catalog's data file is missing."},
    {4002, "This is not a catalog's data file."},
    {4003, "The catalog's data file is damaged."},
    {4004, "The quantity must be a number from 0 to 9999."},
    {7002, "File not found."},
    {7003, "Path not found."},
    {7005, "Access denied."},
    {7021, "Drive is not ready."},
    {7032, "Sharing violation."},
};

}  // namespace

std::string message_text(int code, const std::vector<std::string>& values) {
    std::string text = message_text(code);
    std::string filled;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t slot = i + 1 < text.size() && text[i] == '%' ? static_cast<std::size_t>(text[i + 1] - '1') : values.size();
        if (slot < values.size()) {
            filled += values[slot];
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

std::string message_text(int code) {
    const auto found = std::ranges::find(messages, code, &Message::code);
    if (found != std::end(messages)) return std::string(found->text);
    return "Error No : " + std::to_string(code);
}

}  // namespace orby
