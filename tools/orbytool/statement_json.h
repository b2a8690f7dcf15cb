// A compiled tax or shipping script as JSON, the one form that orbytool compile prints and that
// orbytool dump shows for the statement lists of a master data file:
// [{"name", "descriptions": [{"charges": [{"amount", "kind", "base"}], "regions": [...]}]}]
#pragma once

#include "scripts/statement_list.h"

#include <nlohmann/json.hpp>

namespace orbytool {

nlohmann::ordered_json statements_json(const orby::StatementList& statements);

}  // namespace orbytool
