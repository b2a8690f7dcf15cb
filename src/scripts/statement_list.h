// The compiled form of a tax or shipping script: the statement list that the master copy
// stores in the catalog's data file and the distributed catalog program reads.
//
// Field order and the numbering of alternatives (from 1) are part of the stored format: the
// enumerators below carry the numbers the encoding writes.
#pragma once

#include <string>
#include <vector>

namespace orby {

// Spelled as the stored format spells it.
enum class ChargeKind { dollor = 1, percent = 2 };

struct ChargeBase {
    enum class Kind { product = 1, item = 2 };

    Kind kind = Kind::product;
    std::string item;  // for Kind::item: the earlier statement's name, words joined by one blank

    bool operator==(const ChargeBase&) const = default;
};

struct Charge {
    double amount = 0;  // as written: 7.25 for "7.25 %", 4.5 for "$ 4.50"
    ChargeKind kind = ChargeKind::dollor;
    ChargeBase base;  // a dollar charge always has base product

    bool operator==(const Charge&) const = default;
};

struct Description {
    std::vector<Charge> charges;
    // Two strings per region, in written order: its full name, then its two-letter code.
    std::vector<std::string> regions;

    bool operator==(const Description&) const = default;
};

struct Statement {
    std::string name;  // the name part's tokens joined by one blank, upper case
    std::vector<Description> descriptions;

    bool operator==(const Statement&) const = default;
};

// One statement per statement of the script, in text order; never empty.
using StatementList = std::vector<Statement>;

}  // namespace orby
