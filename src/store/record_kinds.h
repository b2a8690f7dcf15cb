// The record kinds a catalog file and a master data file hold, as C++ values and as the terms
// the record database stores: system records, product records with their fields, and the
// naming of every kind for readers such as orbytool dump.
//
// Stored shapes (alternatives numbered from 1, fields in order):
//   system record   system(key: string, value: string)                          = alternative 1
//   product record  r(fields: list of field)                                    = alternative 1
//   field           fs(name, string) | fi(name, integer) | fr(name, real)       = 1 | 2 | 3
//   field name      row | qty | line | price | ext | desc                       = 1 .. 6
//   help entry      help_str(text: string) | help_file(file name: string)       = 1 | 2
//   statement list  list of statement(name: string, descriptions: list of description)
//   description     description(charges: list of charge, regions: list of string)
//   charge          charge(amount: real, kind: charge_kind, base: charge_base)
//   charge_kind     dollor | percent;  charge_base  product | item(name: string)
#pragma once

#include "platform/storage/record_term.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orby {

enum class FieldName { row = 1, qty = 2, line = 3, price = 4, ext = 5, desc = 6 };

// One field of a product record: a string (fs), a 16-bit integer (fi) or a real (fr).
struct Field {
    FieldName name = FieldName::line;
    std::variant<std::string, std::int16_t, double> value;

    bool operator==(const Field&) const = default;
};

struct ProductRecord {
    std::vector<Field> fields;

    bool operator==(const ProductRecord&) const = default;
};

// The three fields ORBY writes: fs(line, short description), fr(price, price), fs(desc, long).
ProductRecord make_product_record(std::string line, double price, std::string desc);

// The short description when the first field is fs(line, ...); nothing for a record that is
// not a valid product record.
std::optional<std::string> product_line(const ProductRecord& record);
// The price when the second field is fr(price, ...).
std::optional<double> product_price(const ProductRecord& record);
// The long description when the third field is fs(desc, ...).
std::optional<std::string> product_desc(const ProductRecord& record);

// The key of a record in its line index tree: the line upper-cased through the code page.
std::string line_index_key(std::string_view line);
// The key files written before the upper-case table knew the capital of "ñ" hold for the line:
// the same with every "ñ" left as it is. Such files stay in use, so a key looked for to be
// deleted, or checked, may have this form too.
std::string older_line_index_key(std::string_view line);

Term product_record_term(const ProductRecord& record);
// Nothing when the term does not have the shape of a product record.
std::optional<ProductRecord> product_record_from(const Term& term);
// The product record stored as bytes, read straight into its fields with no Term in between
// (the Revise list reads a page of them per key). Agrees with decode_record followed by
// product_record_from: bytes that are damaged, or hold anything but a product record, give
// PlatformError 1311.
ProductRecord product_record_from_bytes(std::string_view bytes);

// The stored bytes of the record: encode_record(product_record_term(record)) without the Term.
std::string product_record_bytes(const ProductRecord& record);
// product_record_bytes(product_record_from_bytes(bytes)) in one pass over the bytes, with the
// same refusals: how each product is checked on its way into a master copy.
std::string product_record_rewritten(std::string_view bytes);

Term system_record_term(const std::string& key, const std::string& value);
// The (key, value) of a system record term.
std::optional<std::pair<std::string, std::string>> system_record_from(const Term& term);

// An entry of the help file: the help text itself (help_str) or the name of a plain text file
// whose whole contents are the text (help_file).
struct HelpEntry {
    enum class Kind { help_str = 1, help_file = 2 };
    Kind kind = Kind::help_str;
    std::string value;  // the text, or the file name

    bool operator==(const HelpEntry&) const = default;
};

Term help_entry_term(const HelpEntry& entry);
// Nothing when the term does not have the shape of a help entry.
std::optional<HelpEntry> help_entry_from(const Term& term);

// What a chain holds, from the kind of file and the chain's name.
enum class RecordKind { system_record, product_record, statement_list, help_entry };
enum class FileKind { catalog, master_data, help };
RecordKind chain_record_kind(FileKind file, std::string_view chain);

// A term with every compound named after its alternative in the kind's definition: the
// compound becomes NamedTerm{functor, args}. A term that does not fit the kind keeps what can
// be named and shows the rest as "alternative N".
struct NamedTerm {
    std::variant<std::int64_t, double, std::string, std::vector<NamedTerm>> value;
    std::string functor;  // set for a compound; value then holds its args as a list
    bool is_compound = false;
};
NamedTerm name_term(RecordKind kind, const Term& term);

// Category names that would share a chain or tree with a record of another kind: "SYSTEM"
// in a catalog file and in a master data file, "Tax" and "Shipping" in a master data file.
// Names are compared exactly, as category names always are.
bool is_reserved_category(std::string_view category);

}  // namespace orby
