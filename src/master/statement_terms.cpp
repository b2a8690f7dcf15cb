// Statement lists to and from the record terms of the master data file.
#include "master/statement_terms.h"

namespace orby {
namespace {

// The writer and the reader share these alternatives, so every compound written here passes the
// fields_of checks below.
constexpr int statement_alternative = 1;
constexpr int description_alternative = 1;
constexpr int charge_alternative = 1;

// Two strings a region, in written order: its full name, then its code.
Term regions_term(std::span<const Region> regions) {
    // Regions are flattened to 2n strings: two regions give name, code, name, code, and
    // add_description_from reads them back in pairs.
    TermList list;
    list.reserve(2 * regions.size());
    for (const Region& region : regions) {
        list.emplace_back(std::string(region.name));
        list.emplace_back(std::string(region.code));
    }
    return Term(std::move(list));
}

Term charge_term(const Charge& charge) {
    // The base is either an item compound with one string field or a product compound with none;
    // its alternative is the base kind's number.
    Term base = charge.base.kind == ChargeBase::Kind::item
                    ? compound(static_cast<int>(ChargeBase::Kind::item), {Term(std::string(charge.base.item))})
                    : compound(static_cast<int>(ChargeBase::Kind::product));
    // The charge kind is written as the alternative number of an empty compound.
    return compound(charge_alternative, {Term(charge.amount), compound(static_cast<int>(charge.kind)), std::move(base)});
}

Term description_term(const Description& description) {
    TermList charges;
    for (const auto& charge : description.charges) charges.push_back(charge_term(charge));
    // A description is a compound of the list of charge terms and the flat region list.
    return compound(description_alternative, {Term(std::move(charges)), regions_term(description.regions)});
}

// The fields of a compound of the given alternative and field count, or nothing.
const TermList* fields_of(const Term& term, int alternative, std::size_t count) {
    // Null marks a term of the wrong shape; each caller then rejects the whole statement list.
    if (!term.is_compound()) return nullptr;
    const auto& value = term.compound();
    if (value.alternative != alternative || value.fields.size() != count) return nullptr;
    return &value.fields;
}

std::optional<Charge> charge_from(const Term& term) {
    const auto* fields = fields_of(term, charge_alternative, 3);
    if (fields == nullptr || !(*fields)[1].is_compound() || !(*fields)[2].is_compound()) return std::nullopt;
    Charge charge;
    const Term& amount = (*fields)[0];
    // Both integer and real amounts are accepted, and an integer is widened to double.
    if (amount.is_real()) charge.amount = amount.real();
    else if (amount.is_integer()) charge.amount = static_cast<double>(amount.integer());
    else return std::nullopt;
    if (!(charge.amount >= 0)) return std::nullopt;  // the compiler writes none below 0; also refuses NaN
    const auto& kind = (*fields)[1].compound();
    // The kind compound must have no fields, and its alternative must name dollor or percent.
    if (!kind.fields.empty()) return std::nullopt;
    if (kind.alternative == static_cast<int>(ChargeKind::dollor)) charge.kind = ChargeKind::dollor;
    else if (kind.alternative == static_cast<int>(ChargeKind::percent)) charge.kind = ChargeKind::percent;
    else return std::nullopt;
    if (fields_of((*fields)[2], static_cast<int>(ChargeBase::Kind::product), 0) != nullptr) {
        charge.base = ChargeBase{};
    } else if (const auto* item = fields_of((*fields)[2], static_cast<int>(ChargeBase::Kind::item), 1);
               item != nullptr && (*item)[0].is_string()) {
        // A view of the term's text: the list the charge is added to keeps a copy.
        charge.base = ChargeBase{ChargeBase::Kind::item, (*item)[0].string()};
    } else {
        return std::nullopt;
    }
    return charge;
}

// Adds the description to the list's last statement; false when the term is not one.
bool add_description_from(const Term& term, StatementList& statements) {
    const auto* fields = fields_of(term, description_alternative, 2);
    if (fields == nullptr || !(*fields)[0].is_list() || !(*fields)[1].is_list()) return false;
    // The description is opened first, and its charges and regions are then added in the order
    // they were written.
    statements.add_description();
    for (const auto& one : (*fields)[0].list()) {
        auto charge = charge_from(one);
        // One bad charge makes the whole term fail, whatever has already been added.
        if (!charge) return false;
        statements.add_charge(*charge);
    }
    const auto& regions = (*fields)[1].list();
    if (regions.size() % 2 != 0) return false;  // a full name and a code per region
    for (std::size_t i = 0; i < regions.size(); i += 2) {
        if (!regions[i].is_string() || !regions[i + 1].is_string()) return false;
        // Even positions hold the full name and odd ones the code, as regions_term writes them.
        statements.add_region({.code = regions[i + 1].string(), .name = regions[i].string()});
    }
    return true;
}

}  // namespace

// The outer term is a plain list with one compound per statement, in order, each holding the
// statement's name and its description terms.
Term statement_list_term(const StatementList& statements) {
    TermList list;
    list.reserve(statements.size());
    for (const Statement statement : statements) {
        TermList descriptions;
        for (const Description description : statement.descriptions) descriptions.push_back(description_term(description));
        list.push_back(compound(statement_alternative, {Term(std::string(statement.name)), Term(std::move(descriptions))}));
    }
    return Term(std::move(list));
}

// The result is all or nothing: the first malformed element returns nothing, so a partly built
// list never reaches the caller, and an empty list gives an empty StatementList.
std::optional<StatementList> statement_list_from(const Term& term) {
    if (!term.is_list()) return std::nullopt;
    StatementList statements;
    for (const auto& one : term.list()) {
        const auto* fields = fields_of(one, statement_alternative, 2);
        if (fields == nullptr || !(*fields)[0].is_string() || !(*fields)[1].is_list()) return std::nullopt;
        // The statement is added before its descriptions, and add_description_from attaches them
        // to the last statement.
        statements.add_statement((*fields)[0].string());
        for (const auto& described : (*fields)[1].list()) {
            if (!add_description_from(described, statements)) return std::nullopt;
        }
    }
    return statements;
}

}  // namespace orby
