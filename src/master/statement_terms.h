// The compiled tax and shipping scripts as the master data file stores them: a statement list
// becomes one record term of the chain "Tax" or "Shipping", and back. The master copy writes
// it; the catalog program and orbytool read it.
//
// Stored shape (alternatives numbered from 1, fields in order; docs/record_encoding.md):
//   statement list  list of statement
//   statement       statement(name: string, descriptions: list of description)   = 1
//   description     description(charges: list of charge, regions: list of string) = 1
//   charge          charge(amount: real, kind: charge_kind, base: charge_base)    = 1
//   charge_kind     dollor | percent                                              = 1 | 2
//   charge_base     product | item(name: string)                                  = 1 | 2
#pragma once

#include "platform/storage/record_term.h"
#include "scripts/statement_list.h"

#include <optional>

namespace orby {

Term statement_list_term(const StatementList& statements);

// Nothing when the term does not have the shape above (a damaged or foreign record).
std::optional<StatementList> statement_list_from(const Term& term);

}  // namespace orby
