// Product and system records to and from stored terms, and the names of every stored kind.
#include "store/record_kinds.h"

#include "platform/base/cp437.h"
#include "platform/base/message_numbers.h"
#include "platform/base/platform_error.h"
#include "platform/storage/record_encoding.h"

namespace orby {
namespace {

// The alternative numbers of stored compounds. System and product records both use 1, and the
// chain tells them apart. fs, fi and fr number a field's text, integer and real forms, in the
// order of Kinds::field.
enum Alternative : int { system_alternative = 1, product_alternative = 1, fs = 1, fi = 2, fr = 3 };

// The definition of a stored kind, enough to name the compounds of a term.
struct Kind {
    // type picks what a term of this kind is: element gives the kind of a list's items, and
    // alternatives name a domain's compounds and their fields.
    enum Type { integer, real, string, list, domain } type = string;
    const Kind* element = nullptr;  // for a list
    struct Alternative {
        const char* name;
        std::vector<const Kind*> fields;
    };
    // Alternative number n names alternatives[n - 1].
    std::vector<Alternative> alternatives;  // for a domain, numbered from 1
};

// The stored kinds as one linked set; lists and domains point at their parts, so naming a term can
// descend through it. field_name lists the six field names in the 1 to 6 order that
// product_record_from accepts.
struct Kinds {
    Kind integer{Kind::integer, nullptr, {}};
    Kind real{Kind::real, nullptr, {}};
    Kind string{Kind::string, nullptr, {}};
    Kind strings{Kind::list, &string, {}};
    Kind field_name{Kind::domain, nullptr, {{"row", {}}, {"qty", {}}, {"line", {}}, {"price", {}}, {"ext", {}}, {"desc", {}}}};
    Kind field{Kind::domain, nullptr, {{"fs", {&field_name, &string}}, {"fi", {&field_name, &integer}}, {"fr", {&field_name, &real}}}};
    Kind fields{Kind::list, &field, {}};
    Kind product{Kind::domain, nullptr, {{"r", {&fields}}}};
    Kind system{Kind::domain, nullptr, {{"system", {&string, &string}}}};
    Kind help{Kind::domain, nullptr, {{"help_str", {&string}}, {"help_file", {&string}}}};
    Kind charge_kind{Kind::domain, nullptr, {{"dollor", {}}, {"percent", {}}}};
    Kind charge_base{Kind::domain, nullptr, {{"product", {}}, {"item", {&string}}}};
    Kind charge{Kind::domain, nullptr, {{"charge", {&real, &charge_kind, &charge_base}}}};
    Kind charges{Kind::list, &charge, {}};
    Kind description{Kind::domain, nullptr, {{"description", {&charges, &strings}}}};
    Kind descriptions{Kind::list, &description, {}};
    Kind statement{Kind::domain, nullptr, {{"statement", {&string, &descriptions}}}};
    Kind statements{Kind::list, &statement, {}};
};

const Kinds& kinds() {
    // Built once, on the first call, as a function-local static.
    static const Kinds all;
    return all;
}

// Names a term by walking it alongside its kind. Where the kind is null or does not fit, a
// compound gets "alternative N" and its parts get no kind. For example, a product term of
// alternative 1 gets "r", while alternative 7 would get "alternative 7".
NamedTerm name_with(const Kind* kind, const Term& term) {
    NamedTerm named;
    if (term.is_integer()) named.value = term.integer();
    else if (term.is_real()) named.value = term.real();
    else if (term.is_string()) named.value = term.string();
    else if (term.is_list()) {
        std::vector<NamedTerm> elements;
        // The items of a list take the list's element kind; under any other kind they get none.
        const Kind* element = kind != nullptr && kind->type == Kind::list ? kind->element : nullptr;
        for (const auto& one : term.list()) elements.push_back(name_with(element, one));
        named.value = std::move(elements);
    } else {
        const auto& compound = term.compound();
        const Kind::Alternative* alternative = nullptr;
        if (kind != nullptr && kind->type == Kind::domain && compound.alternative >= 1 &&
            static_cast<std::size_t>(compound.alternative) <= kind->alternatives.size())
            alternative = &kind->alternatives[static_cast<std::size_t>(compound.alternative - 1)];
        named.is_compound = true;
        named.functor = alternative != nullptr ? alternative->name : "alternative " + std::to_string(compound.alternative);
        std::vector<NamedTerm> args;
        for (std::size_t i = 0; i < compound.fields.size(); ++i) {
            // Fields beyond the named alternative's field list are named without a kind.
            const Kind* field = alternative != nullptr && i < alternative->fields.size() ? alternative->fields[i] : nullptr;
            args.push_back(name_with(field, compound.fields[i]));
        }
        named.value = std::move(args);
    }
    return named;
}

}  // namespace

ProductRecord make_product_record(std::string line, double price, std::string desc) {
    // The fields go in the order line, price, desc, the positions that product_line, product_price
    // and product_desc read.
    return ProductRecord{{Field{FieldName::line, std::move(line)}, Field{FieldName::price, price}, Field{FieldName::desc, std::move(desc)}}};
}

std::optional<std::string> product_line(const ProductRecord& record) {
    // Only the first field is looked at: a record whose line field comes later, or holds no text,
    // gives no line.
    if (record.fields.empty() || record.fields[0].name != FieldName::line) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&record.fields[0].value)) return *text;
    return std::nullopt;
}

std::optional<double> product_price(const ProductRecord& record) {
    if (record.fields.size() < 2 || record.fields[1].name != FieldName::price) return std::nullopt;
    if (const auto* price = std::get_if<double>(&record.fields[1].value)) return *price;
    return std::nullopt;
}

std::optional<std::string> product_desc(const ProductRecord& record) {
    if (record.fields.size() < 3 || record.fields[2].name != FieldName::desc) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&record.fields[2].value)) return *text;
    return std::nullopt;
}

std::string line_index_key(std::string_view line) { return cp437::to_upper(line); }

// Uppercases like line_index_key, then puts back every n_tilde byte of line unchanged, to match
// keys stored in that form.
std::string older_line_index_key(std::string_view line) {
    constexpr char n_tilde = '\xA4';
    std::string key = cp437::to_upper(line);
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == n_tilde) key[i] = n_tilde;
    return key;
}

Term product_record_term(const ProductRecord& record) {
    TermList fields;
    fields.reserve(record.fields.size());
    for (const auto& field : record.fields) {
        // A field name is stored as a compound with no fields, numbered by the FieldName value.
        Term name = compound(static_cast<int>(field.name));
        if (const auto* text = std::get_if<std::string>(&field.value)) fields.push_back(compound(fs, {name, Term(*text)}));
        else if (const auto* integer = std::get_if<std::int16_t>(&field.value)) fields.push_back(compound(fi, {name, Term(int{*integer})}));
        else fields.push_back(compound(fr, {name, Term(std::get<double>(field.value))}));
    }
    return compound(product_alternative, {Term(std::move(fields))});
}

std::optional<ProductRecord> product_record_from(const Term& term) {
    if (!term.is_compound()) return std::nullopt;
    const auto& r = term.compound();
    // Needs alternative 1 with exactly one list field; any other shape gives no record.
    if (r.alternative != product_alternative || r.fields.size() != 1 || !r.fields[0].is_list()) return std::nullopt;
    ProductRecord record;
    for (const auto& one : r.fields[0].list()) {
        if (!one.is_compound()) return std::nullopt;
        const auto& field = one.compound();
        if (field.fields.size() != 2 || !field.fields[0].is_compound()) return std::nullopt;
        const auto& name = field.fields[0].compound();
        if (name.alternative < 1 || name.alternative > 6 || !name.fields.empty()) return std::nullopt;
        const Term& value = field.fields[1];
        // Starts as text; the value is replaced below to suit the field's form.
        Field out{static_cast<FieldName>(name.alternative), std::string()};
        if (field.alternative == fs && value.is_string()) out.value = value.string();
        else if (field.alternative == fi && value.is_integer() && value.integer() >= INT16_MIN && value.integer() <= INT16_MAX)
            out.value = static_cast<std::int16_t>(value.integer());
        else if (field.alternative == fr && value.is_real()) out.value = value.real();
        else return std::nullopt;
        record.fields.push_back(std::move(out));
    }
    return record;
}

namespace {

// Reads a product record from its bytes and hands each field to `sink` as it comes (after
// sink.fields(count)): one reading of the shape for every reader of stored product records.
template <typename Sink>
void read_product_record(std::string_view bytes, Sink& sink) {
    // Checks the same shape as product_record_from, but straight from the bytes, and reports each
    // fault through RecordReader::bad.
    RecordReader reader(bytes);
    const auto r = reader.compound();
    if (r.alternative != product_alternative || r.fields != 1) RecordReader::bad("not a product record");
    const auto count = reader.list();
    // The sink learns the count before the first field, so it can reserve room or write the list
    // header.
    sink.fields(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto field = reader.compound();
        if (field.fields != 2) RecordReader::bad("not a product field");
        const auto name = reader.compound();
        // The field name must be a compound with no fields, and its alternative no higher than 6.
        if (name.alternative > 6 || name.fields != 0) RecordReader::bad("not a field name");
        const auto field_name = static_cast<FieldName>(name.alternative);
        if (field.alternative == fs) {
            sink.text(field_name, reader.string());
        } else if (field.alternative == fi) {
            const auto value = reader.integer();
            if (value < INT16_MIN || value > INT16_MAX) RecordReader::bad("field value beyond 16 bits");
            sink.integer(field_name, static_cast<std::int16_t>(value));
        } else if (field.alternative == fr) {
            sink.real(field_name, reader.real());
        } else {
            RecordReader::bad("not a product field");
        }
    }
    reader.end();
}

// Collects the fields into a ProductRecord in the order they are read.
struct RecordSink {
    ProductRecord record;
    void fields(std::size_t count) { record.fields.reserve(count); }
    void text(FieldName name, std::string_view value) { add(name).value.emplace<std::string>(value); }
    void integer(FieldName name, std::int16_t value) { add(name).value = value; }
    void real(FieldName name, double value) { add(name).value = value; }
    Field& add(FieldName name) {
        Field& field = record.fields.emplace_back();
        field.name = name;
        return field;
    }
};

// Writes each field as product_record_bytes does.
struct BytesSink {
    explicit BytesSink(std::size_t expected) : out(expected) {}

    RecordWriter out;
    // A text holding a NUL is refused only once the whole record has been read, so that a
    // damaged record is reported as damaged whatever it holds.
    bool holds_nul = false;
    void fields(std::size_t count) {
        out.compound(product_alternative, 1);
        out.list(count);
    }
    void field(int alternative, FieldName name) {
        out.compound(alternative, 2);
        out.compound(static_cast<int>(name), 0);
    }
    void text(FieldName name, std::string_view value) {
        // Once a NUL is seen, every later text field is skipped while integer and real fields are
        // still written. take throws before those bytes are returned, so no partial record leaves
        // the sink.
        holds_nul = holds_nul || value.find('\0') != std::string_view::npos;
        if (holds_nul) return;
        field(fs, name);
        out.string(value);
    }
    void integer(FieldName name, std::int16_t value) {
        field(fi, name);
        out.integer(value);
    }
    void real(FieldName name, double value) {
        field(fr, name);
        out.real(value);
    }
    std::string take() {
        // The error carries message::nul_in_text for the caller to show.
        if (holds_nul) throw PlatformError(message::nul_in_text, "a text holds a NUL character");
        return out.take();
    }
};

}  // namespace

ProductRecord product_record_from_bytes(std::string_view bytes) {
    RecordSink sink;
    read_product_record(bytes, sink);
    return std::move(sink.record);
}

// Writes through the same sink that product_record_rewritten uses, so fresh and rewritten bytes of
// one record match.
std::string product_record_bytes(const ProductRecord& record) {
    BytesSink sink(0);
    sink.fields(record.fields.size());
    for (const auto& field : record.fields) {
        if (const auto* text = std::get_if<std::string>(&field.value)) sink.text(field.name, *text);
        else if (const auto* integer = std::get_if<std::int16_t>(&field.value)) sink.integer(field.name, *integer);
        else sink.real(field.name, std::get<double>(field.value));
    }
    return sink.take();
}

std::string product_record_rewritten(std::string_view bytes) {
    // A record stored as ORBY writes it comes out as long as it went in.
    BytesSink sink(bytes.size());
    // Each field read goes straight to the writer, so the record is read and written in one pass.
    // A damaged record stops at the reader's fault before any NUL is reported.
    read_product_record(bytes, sink);
    return sink.take();
}

Term system_record_term(const std::string& key, const std::string& value) {
    // A system record is alternative 1 holding the key and value as two strings.
    return compound(system_alternative, {Term(key), Term(value)});
}

std::optional<std::pair<std::string, std::string>> system_record_from(const Term& term) {
    if (!term.is_compound()) return std::nullopt;
    const auto& system = term.compound();
    if (system.alternative != system_alternative || system.fields.size() != 2 || !system.fields[0].is_string() ||
        !system.fields[1].is_string())
        return std::nullopt;
    return std::make_pair(system.fields[0].string(), system.fields[1].string());
}

Term help_entry_term(const HelpEntry& entry) {
    return compound(static_cast<int>(entry.kind), {Term(entry.value)});
}

std::optional<HelpEntry> help_entry_from(const Term& term) {
    if (!term.is_compound()) return std::nullopt;
    const auto& entry = term.compound();
    // Only the two known kinds are accepted, each with exactly one string.
    const bool known = entry.alternative == static_cast<int>(HelpEntry::Kind::help_str) ||
                       entry.alternative == static_cast<int>(HelpEntry::Kind::help_file);
    if (!known || entry.fields.size() != 1 || !entry.fields[0].is_string()) return std::nullopt;
    return HelpEntry{static_cast<HelpEntry::Kind>(entry.alternative), entry.fields[0].string()};
}

// In the help file every chain holds help entries, and SYSTEM holds system records. Tax and
// Shipping hold statement lists only in the master file; in a catalog they are product chains like
// any other.
RecordKind chain_record_kind(FileKind file, std::string_view chain) {
    if (file == FileKind::help) return RecordKind::help_entry;
    if (chain == "SYSTEM") return RecordKind::system_record;
    if (file == FileKind::master_data && (chain == "Tax" || chain == "Shipping")) return RecordKind::statement_list;
    return RecordKind::product_record;
}

NamedTerm name_term(RecordKind kind, const Term& term) {
    const Kinds& all = kinds();
    switch (kind) {
    case RecordKind::system_record: return name_with(&all.system, term);
    case RecordKind::product_record: return name_with(&all.product, term);
    case RecordKind::statement_list: return name_with(&all.statements, term);
    case RecordKind::help_entry: return name_with(&all.help, term);
    }
    // Reached only for a value outside the four kinds; the term is then named with no kind.
    return name_with(nullptr, term);
}

bool is_reserved_category(std::string_view category) {
    // The three chain names that hold system and statement records in the master file.
    return category == "SYSTEM" || category == "Tax" || category == "Shipping";
}

}  // namespace orby
