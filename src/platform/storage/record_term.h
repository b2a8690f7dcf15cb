// A typed record value as the record database stores it: an integer, a real, a string, a list,
// or an alternative of a compound kind (numbered from 1) with its fields in their order.
//
// The database knows nothing of what a term means; the kinds (system record, product record,
// statement list, ...) and their alternatives are laid down by the store that writes them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace orby {

struct Term;
using TermList = std::vector<Term>;

// One alternative of a compound kind: its number (1 for the first) and its fields.
struct Compound {
    int alternative = 1;
    TermList fields;

    bool operator==(const Compound&) const = default;
};

struct Term {
    std::variant<std::int64_t, double, std::string, TermList, Compound> value;

    Term() : value(std::int64_t{0}) {}
    Term(std::int64_t integer) : value(integer) {}
    Term(int integer) : value(std::int64_t{integer}) {}
    Term(double real) : value(real) {}
    Term(std::string text) : value(std::move(text)) {}
    Term(const char* text) : value(std::string(text)) {}
    Term(TermList list) : value(std::move(list)) {}
    Term(Compound compound) : value(std::move(compound)) {}

    bool operator==(const Term&) const = default;

    bool is_integer() const { return std::holds_alternative<std::int64_t>(value); }
    bool is_real() const { return std::holds_alternative<double>(value); }
    bool is_string() const { return std::holds_alternative<std::string>(value); }
    bool is_list() const { return std::holds_alternative<TermList>(value); }
    bool is_compound() const { return std::holds_alternative<Compound>(value); }

    // Accessors for a term whose shape the caller has checked.
    std::int64_t integer() const { return std::get<std::int64_t>(value); }
    double real() const { return std::get<double>(value); }
    const std::string& string() const { return std::get<std::string>(value); }
    const TermList& list() const { return std::get<TermList>(value); }
    const Compound& compound() const { return std::get<Compound>(value); }
};

// A compound term: alternative number and fields.
inline Term compound(int alternative, TermList fields = {}) { return Term(Compound{alternative, std::move(fields)}); }

}  // namespace orby
