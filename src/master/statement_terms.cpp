// Statement lists to and from the record terms of the master data file.
#include "master/statement_terms.h"

namespace orby {
namespace {

constexpr int statement_alternative = 1;
constexpr int description_alternative = 1;
constexpr int charge_alternative = 1;

Term strings_term(const std::vector<std::string>& strings) {
    TermList list;
    list.reserve(strings.size());
    for (const auto& one : strings) list.emplace_back(one);
    return Term(std::move(list));
}

Term charge_term(const Charge& charge) {
    Term base = charge.base.kind == ChargeBase::Kind::item
                    ? compound(static_cast<int>(ChargeBase::Kind::item), {Term(charge.base.item)})
                    : compound(static_cast<int>(ChargeBase::Kind::product));
    return compound(charge_alternative, {Term(charge.amount), compound(static_cast<int>(charge.kind)), std::move(base)});
}

Term description_term(const Description& description) {
    TermList charges;
    for (const auto& charge : description.charges) charges.push_back(charge_term(charge));
    return compound(description_alternative, {Term(std::move(charges)), strings_term(description.regions)});
}

// The fields of a compound of the given alternative and field count, or nothing.
const TermList* fields_of(const Term& term, int alternative, std::size_t count) {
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
    if (amount.is_real()) charge.amount = amount.real();
    else if (amount.is_integer()) charge.amount = static_cast<double>(amount.integer());
    else return std::nullopt;
    if (!(charge.amount >= 0)) return std::nullopt;  // the compiler writes none below 0; also refuses NaN
    const auto& kind = (*fields)[1].compound();
    if (!kind.fields.empty()) return std::nullopt;
    if (kind.alternative == static_cast<int>(ChargeKind::dollor)) charge.kind = ChargeKind::dollor;
    else if (kind.alternative == static_cast<int>(ChargeKind::percent)) charge.kind = ChargeKind::percent;
    else return std::nullopt;
    if (fields_of((*fields)[2], static_cast<int>(ChargeBase::Kind::product), 0) != nullptr) {
        charge.base = ChargeBase{};
    } else if (const auto* item = fields_of((*fields)[2], static_cast<int>(ChargeBase::Kind::item), 1);
               item != nullptr && (*item)[0].is_string()) {
        charge.base = ChargeBase{ChargeBase::Kind::item, (*item)[0].string()};
    } else {
        return std::nullopt;
    }
    return charge;
}

std::optional<Description> description_from(const Term& term) {
    const auto* fields = fields_of(term, description_alternative, 2);
    if (fields == nullptr || !(*fields)[0].is_list() || !(*fields)[1].is_list()) return std::nullopt;
    Description description;
    for (const auto& one : (*fields)[0].list()) {
        auto charge = charge_from(one);
        if (!charge) return std::nullopt;
        description.charges.push_back(std::move(*charge));
    }
    const auto& regions = (*fields)[1].list();
    if (regions.size() % 2 != 0) return std::nullopt;  // a full name and a code per region
    for (const auto& one : regions) {
        if (!one.is_string()) return std::nullopt;
        description.regions.push_back(one.string());
    }
    return description;
}

}  // namespace

Term statement_list_term(const StatementList& statements) {
    TermList list;
    list.reserve(statements.size());
    for (const auto& statement : statements) {
        TermList descriptions;
        for (const auto& description : statement.descriptions) descriptions.push_back(description_term(description));
        list.push_back(compound(statement_alternative, {Term(statement.name), Term(std::move(descriptions))}));
    }
    return Term(std::move(list));
}

std::optional<StatementList> statement_list_from(const Term& term) {
    if (!term.is_list()) return std::nullopt;
    StatementList statements;
    for (const auto& one : term.list()) {
        const auto* fields = fields_of(one, statement_alternative, 2);
        if (fields == nullptr || !(*fields)[0].is_string() || !(*fields)[1].is_list()) return std::nullopt;
        Statement statement{(*fields)[0].string(), {}};
        for (const auto& described : (*fields)[1].list()) {
            auto description = description_from(described);
            if (!description) return std::nullopt;
            statement.descriptions.push_back(std::move(*description));
        }
        statements.push_back(std::move(statement));
    }
    return statements;
}

}  // namespace orby
