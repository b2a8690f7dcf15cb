// A catalog named on the command line: a path without extension, as ORBY names catalogs
// ("shop/SHOP" for shop/SHOP.DBA), split into the folder the store works in and the name.
#pragma once

#include <string>

namespace orbytool {

struct CatalogPath {
    std::string folder;  // empty for the current directory
    std::string name;
    std::string file;  // folder/name.DBA, for diagnostics
};

inline CatalogPath catalog_path(const std::string& path) {
    CatalogPath catalog{{}, path, {}};
    if (const auto slash = path.find_last_of("/\\"); slash != std::string::npos) {
        catalog.folder = path.substr(0, slash == 0 ? 1 : slash);
        catalog.name = path.substr(slash + 1);
    }
    catalog.file = (catalog.folder.empty() ? "" : catalog.folder + "/") + catalog.name + ".DBA";
    return catalog;
}

}  // namespace orbytool
