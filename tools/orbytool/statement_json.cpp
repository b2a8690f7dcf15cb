// Statement lists as JSON.
#include "statement_json.h"

#include "platform/base/cp437.h"

namespace orbytool {
namespace {

// Builds one charge object with keys in the order amount, kind, base; kind is "percent" only for
// ChargeKind::percent, and every other kind gets the other string.
nlohmann::ordered_json charge_json(const orby::Charge& charge) {
    // The base stays the bare string "product" unless the base is an item, which replaces it with
    // an object holding the item name.
    nlohmann::ordered_json base = "product";
    if (charge.base.kind == orby::ChargeBase::Kind::item) {
        // Names are held in code page 437, so each is converted to UTF-8 before entering the JSON.
        base = {{"item", orby::cp437::to_utf8(charge.base.item)}};
    }
    return {{"amount", charge.amount},
            {"kind", charge.kind == orby::ChargeKind::percent ? "percent" : "dollor"},
            {"base", std::move(base)}};
}

}  // namespace

// Keeps input order at every level; an empty list yields an empty array, not null.
nlohmann::ordered_json statements_json(const orby::StatementList& statements) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const orby::Statement statement : statements) {
        nlohmann::ordered_json descriptions = nlohmann::ordered_json::array();
        for (const orby::Description description : statement.descriptions) {
            nlohmann::ordered_json charges = nlohmann::ordered_json::array();
            for (const auto& charge : description.charges) charges.push_back(charge_json(charge));
            nlohmann::ordered_json regions = nlohmann::ordered_json::array();
            // Two strings a region, as the data file stores them: its full name, then its code.
            for (const orby::Region& region : description.regions) {
                // The array stays flat, so two regions give four strings rather than two pairs.
                regions.push_back(orby::cp437::to_utf8(region.name));
                regions.push_back(orby::cp437::to_utf8(region.code));
            }
            // Empty charges or regions still appear as empty arrays, since each was created with
            // array().
            descriptions.push_back({{"charges", std::move(charges)}, {"regions", std::move(regions)}});
        }
        list.push_back({{"name", orby::cp437::to_utf8(statement.name)}, {"descriptions", std::move(descriptions)}});
    }
    return list;
}

}  // namespace orbytool
