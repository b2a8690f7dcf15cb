// orbytool's JSON strings are exactly nlohmann's dump of the same text converted to UTF-8.
#include "json_text.h"

#include "platform/base/cp437.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbytool {
namespace {

// The reference converts code page 437 to UTF-8 and lets nlohmann write the quoted, escaped JSON
// string.
std::string expected(const std::string& cp437_text) { return nlohmann::json(orby::cp437::to_utf8(cp437_text)).dump(); }

std::string written(const std::string& cp437_text) {
    // The 7-character prefix checks that append_json_string appends to the string rather than
    // replacing it; substr(7) strips the prefix again.
    std::string out = "before ";
    append_json_string(out, cp437_text);
    return out.substr(7);
}

TEST(JsonText, EveryByteIsWrittenAsNlohmannWritesIt) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(written(one), expected(one)) << "byte " << byte;
        // Puts the byte both between other characters and at the very end of the text.
        const std::string amid = "a" + one + "b" + one;
        EXPECT_EQ(written(amid), expected(amid)) << "byte " << byte;
    }
}

TEST(JsonText, TextsOfEveryKind) {
    const std::vector<std::string> texts = {
        "",
        "Claw hammer no. 12",
        " Drop-forged steel head, \"fibreglass\" handle, item 7.\n",
        "C:\\ORBY\\SHOP.DBA",
        "Caf\x82 cr\x88me br\x96l\x82" "e",
        "\t\r\n\x01\x7F\xFF",
    };
    for (const auto& text : texts) EXPECT_EQ(written(text), expected(text)) << text;
}

}  // namespace
}  // namespace orbytool
