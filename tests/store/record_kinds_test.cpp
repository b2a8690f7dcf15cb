// The direct decoding of product records from their bytes against the general path
// (decode_record, then product_record_from): the same record from every valid body, and the
// same refusal, 1311, from every damaged or foreign one.
#include "store/record_kinds.h"

#include "platform/base/message_numbers.h"
#include "platform/base/platform_error.h"
#include "platform/storage/record_encoding.h"
#include "support/error_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orby {
namespace {

using testing::error_of;

// The general path, refusing as the store does when the term is not a product record.
ProductRecord through_terms(const std::string& bytes) {
    auto record = product_record_from(decode_record(bytes));
    if (!record) throw PlatformError(message::bad_record, "not a product record");
    return *record;
}

Term field(int alternative, int name, Term value) { return compound(alternative, {compound(name), std::move(value)}); }
Term product(TermList fields) { return compound(1, {Term(std::move(fields))}); }

TEST(ProductRecordBytes, ValidBodiesGiveTheSameRecordAsTheGeneralDecoder) {
    // Files written before texts were kept NUL-free may hold one.
    std::string with_nul = encode_record(product_record_term(make_product_record("a#b", 1, "")));
    with_nul[with_nul.find('#')] = '\0';
    const std::string cases[] = {
        encode_record(product_record_term(make_product_record("Hammer", 12.5, "A long description.\n"))),
        encode_record(product_record_term(make_product_record("", 0, ""))),
        encode_record(product_record_term(make_product_record(std::string(300, '\xA4'), -1e300, "x"))),
        encode_record(product({})),
        // Every field name and every kind of field, as older files may hold them.
        encode_record(product({field(2, 1, Term(-32768)), field(2, 2, Term(32767)), field(1, 3, Term("a")),
                               field(3, 4, Term(1.25)), field(3, 5, Term(0.0)), field(1, 6, Term("b"))})),
        with_nul,
    };
    for (const auto& bytes : cases) {
        const auto direct = product_record_from_bytes(bytes);
        EXPECT_EQ(direct, through_terms(bytes)) << bytes.size();
        EXPECT_EQ(product_record_term(direct), decode_record(bytes));
    }
}

TEST(ProductRecordBytes, WrittenDirectlyAreTheBytesOfTheGeneralEncoder) {
    // A length written in two bytes where one would do: it reads, and is written shortest.
    const std::string long_length = encode_record(product_record_term(make_product_record("a", 2, "b")));
    std::string padded = long_length;
    padded.replace(padded.find("\x03\x01" "a"), 3, std::string("\x03\x81\x00" "a", 4));
    const ProductRecord cases[] = {
        make_product_record("Hammer", 12.5, "A long description.\n"),
        make_product_record("", 0, ""),
        make_product_record(std::string(300, '\xA4'), -1e300, std::string(20000, 'x')),
        ProductRecord{},
        through_terms(encode_record(product({field(2, 1, Term(-32768)), field(2, 2, Term(32767)), field(2, 3, Term(-1)),
                                             field(2, 4, Term(64)), field(3, 5, Term(-0.0)), field(1, 6, Term("b"))}))),
        product_record_from_bytes(padded),
    };
    for (const auto& record : cases) {
        const std::string expected = encode_record(product_record_term(record));
        EXPECT_EQ(product_record_bytes(record), expected);
        EXPECT_EQ(product_record_rewritten(expected), expected);
    }
    EXPECT_EQ(product_record_rewritten(padded), long_length);
}

TEST(ProductRecordBytes, RewritingRefusesWhatTheGeneralPathRefuses) {
    // Texts are stored NUL-free, however the record was read; a damaged record is damaged first.
    std::string with_nul = encode_record(product_record_term(make_product_record("a#b", 1, "")));
    with_nul[with_nul.find('#')] = '\0';
    EXPECT_EQ(error_of([] { product_record_bytes(make_product_record(std::string("a\0b", 3), 1, "")); }), message::nul_in_text);
    EXPECT_EQ(error_of([&] { product_record_rewritten(with_nul); }), message::nul_in_text);
    EXPECT_EQ(error_of([&] { product_record_rewritten(with_nul + "x"); }), message::bad_record);
    EXPECT_EQ(error_of([] { product_record_rewritten(encode_record(system_record_term("Title", "Hardware"))); }),
              message::bad_record);
}

TEST(ProductRecordBytes, DamagedOrForeignBodiesAreRefusedAsByTheGeneralDecoder) {
    const std::string good = encode_record(product_record_term(make_product_record("Hammer", 12.5, "Steel")));
    std::string bad_tag_inside = good;
    bad_tag_inside[bad_tag_inside.find("Steel") - 2] = '\x09';  // the long description's tag
    const std::string cases[] = {
        "",
        std::string("\x02") + good.substr(1),                  // unknown format version
        good.substr(0, good.size() - 1),                        // cut short
        good.substr(0, 8),
        good + "x",                                             // bytes after the value
        bad_tag_inside,                                         // unknown tag inside
        std::string("\x01\x05\x01\x01\x04\xff\xff\xff\x7f", 9),  // a count beyond the record
        encode_record(system_record_term("Title", "Hardware")),  // a record of another kind
        encode_record(Term("Hammer")),
        encode_record(compound(2, {Term(TermList{})})),         // product alternative 2
        encode_record(compound(1, {Term(TermList{}), Term(1)})),  // two fields
        encode_record(compound(1, {Term("not a list")})),
        encode_record(product({Term("not a field")})),
        encode_record(product({field(4, 3, Term("x"))})),       // field alternative 4
        encode_record(product({field(1, 7, Term("x"))})),       // field name 7
        encode_record(product({compound(1, {compound(3, {Term(1)}), Term("x")})})),  // a name with fields
        encode_record(product({compound(1, {compound(3), Term("x"), Term("y")})})),  // a field of three
        encode_record(product({field(1, 3, Term(5))})),         // fs holding an integer
        encode_record(product({field(2, 2, Term(32768))})),     // fi beyond 16 bits
        encode_record(product({field(2, 2, Term(-32769))})),
        encode_record(product({field(3, 4, Term("1.5"))})),     // fr holding a string
    };
    for (const auto& bytes : cases) {
        EXPECT_EQ(error_of([&] { through_terms(bytes); }), message::bad_record) << bytes.size();
        EXPECT_EQ(error_of([&] { product_record_from_bytes(bytes); }), message::bad_record) << bytes.size();
    }
}

}  // namespace
}  // namespace orby
