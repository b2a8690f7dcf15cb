// Statement lists as the master data file stores them: one term per compiled tax or shipping
// script, in the shape laid down in docs/record_encoding.md (statement, description, charge,
// charge kind and charge base, alternatives numbered from 1).
//
// Reading is strict: a term of any other shape is refused as a whole, so the catalog program
// never computes an invoice from half a script.
#pragma once

#include "platform/storage/record_term.h"
#include "scripts/statement_list.h"

#include <optional>

namespace orby {

Term statement_list_term(const StatementList& statements);
// Nothing when the term is not a statement list.
std::optional<StatementList> statement_list_from(const Term& term);

}  // namespace orby
