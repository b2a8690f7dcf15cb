// Statement lists to and from stored terms.
#include "catalog/statement_terms.h"

namespace orby {
namespace {

// Writes a charge as alternative 1 with three fields: the amount, the kind as a field-less
// compound whose alternative is the enum's integer value, and the base, which is alternative 2
// holding the item name for an item base and a field-less alternative 1 for any other base.
// charge_from accepts only kind alternatives 1 and 2.
Term charge_term(const Charge& charge) {
    const Term base = charge.base.kind == ChargeBase::Kind::item ? compound(2, {Term(charge.base.item)}) : compound(1);
    return compound(1, {Term(charge.amount), compound(static_cast<int>(charge.kind)), base});
}

// A description is alternative 1 with two list fields: the charge terms, then the region names
// copied one term per string.
Term description_term(const Description& description) {
    TermList charges;
    for (const Charge& charge : description.charges) charges.push_back(charge_term(charge));
    TermList regions(description.regions.begin(), description.regions.end());
    return compound(1, {Term(std::move(charges)), Term(std::move(regions))});
}

// The fields of a compound of the given alternative and field count, or nothing.
const TermList* fields_of(const Term& term, int alternative, std::size_t count) {
    if (!term.is_compound()) return nullptr;
    const Compound& c = term.compound();
    // Both the alternative and the exact field count must match, so a compound with one field too
    // many is refused rather than read in part.
    if (c.alternative != alternative || c.fields.size() != count) return nullptr;
    return &c.fields;
}

std::optional<Charge> charge_from(const Term& term) {
    const TermList* fields = fields_of(term, 1, 3);
    if (!fields) return std::nullopt;
    Charge charge;
    const Term& amount = (*fields)[0];
    // The amount may be stored as a real or an integer; an integer is widened, so 5 reads as 5.0.
    if (amount.is_real()) charge.amount = amount.real();
    else if (amount.is_integer()) charge.amount = static_cast<double>(amount.integer());
    else return std::nullopt;
    // Zero is accepted and -0.5 is refused.
    if (!(charge.amount >= 0)) return std::nullopt;  // also refuses NaN
    // The kind is a field-less compound: alternative 1 reads as dollor and 2 as percent, and any
    // other shape refuses the whole charge.
    if (fields_of((*fields)[1], 1, 0)) charge.kind = ChargeKind::dollor;
    else if (fields_of((*fields)[1], 2, 0)) charge.kind = ChargeKind::percent;
    else return std::nullopt;
    // A field-less alternative 1 is a product base; alternative 2 must hold exactly one string,
    // the item name.
    if (fields_of((*fields)[2], 1, 0)) {
        charge.base.kind = ChargeBase::Kind::product;
    } else if (const TermList* item = fields_of((*fields)[2], 2, 1); item && (*item)[0].is_string()) {
        charge.base.kind = ChargeBase::Kind::item;
        charge.base.item = (*item)[0].string();
    } else {
        return std::nullopt;
    }
    return charge;
}

std::optional<Description> description_from(const Term& term) {
    const TermList* fields = fields_of(term, 1, 2);
    // A description must be alternative 1 holding two lists, charges first and regions second.
    if (!fields || !(*fields)[0].is_list() || !(*fields)[1].is_list()) return std::nullopt;
    Description description;
    // One bad charge refuses the description, and through statement_list_from the whole statement
    // list.
    for (const Term& charge : (*fields)[0].list()) {
        auto one = charge_from(charge);
        if (!one) return std::nullopt;
        description.charges.push_back(*one);
    }
    const TermList& regions = (*fields)[1].list();
    if (regions.size() % 2 != 0) return std::nullopt;  // a full name and a code per region
    // Each region entry must be a string: for example "Ohio", "OH" is accepted, while a number in
    // either place refuses the description.
    for (const Term& region : regions) {
        if (!region.is_string()) return std::nullopt;
        description.regions.push_back(region.string());
    }
    return description;
}

}  // namespace

// Inverse of statement_list_from: a list term holding one alternative-1 compound per statement,
// made of its name and its list of description terms.
Term statement_list_term(const StatementList& statements) {
    TermList list;
    for (const Statement& statement : statements) {
        TermList descriptions;
        for (const Description& description : statement.descriptions) descriptions.push_back(description_term(description));
        list.push_back(compound(1, {Term(statement.name), Term(std::move(descriptions))}));
    }
    return Term(std::move(list));
}

std::optional<StatementList> statement_list_from(const Term& term) {
    if (!term.is_list()) return std::nullopt;
    StatementList statements;
    for (const Term& one : term.list()) {
        const TermList* fields = fields_of(one, 1, 2);
        // Each statement must be alternative 1 with a string name and a list of descriptions.
        if (!fields || !(*fields)[0].is_string() || !(*fields)[1].is_list()) return std::nullopt;
        Statement statement{(*fields)[0].string(), {}};
        for (const Term& description : (*fields)[1].list()) {
            auto decoded = description_from(description);
            if (!decoded) return std::nullopt;
            statement.descriptions.push_back(std::move(*decoded));
        }
        statements.push_back(std::move(statement));
    }
    return statements;
}

}  // namespace orby
