// ORBY's own invariants of a catalog file, which the storage engine's integrity check cannot
// see: every record decodes and is of its chain's kind; each category's record number tree
// holds exactly "0" to "n-1", one per product; each product has one line index entry; every
// tree entry points at a live record of its own chain; the "SYSTEM" tree holds one key per
// section, the section's own key. Opening a catalog runs it, so a catalog that breaks one is
// "Database marked as invalid." and goes to recovery instead of misbehaving later.
#pragma once

#include "platform/storage/database.h"

#include <optional>
#include <string>

namespace orby {

// The first broken invariant of the catalog open under selector, said for a person; nothing
// when the catalog is sound. Database errors met on the way pass as PlatformError.
std::optional<std::string> catalog_fault(DatabaseService& databases, int selector);

}  // namespace orby
