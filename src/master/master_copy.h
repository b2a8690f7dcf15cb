// The master copy: the distributable form of the open catalog, written into one target folder
// as the catalog program (NAME.EXE, a plain copy of ORBY.PRG) and its data file (NAME.DAT, the
// master database of the record database). The Master menu and orbytool both call it.
//
// The target folder only ever holds a whole master copy: both files are written under
// temporary names beside the old ones (NAME.DAT.$$$, NAME.EXE.$$$) and renamed over them only
// when both are complete. A copy that aborts, for a missing section, a faulty script, a store
// error or a full disk, leaves the folder exactly as it was, without a temporary file; a folder
// that the copy made for a Directory target is removed again (when it is still empty).
//
// Every failure is shown through StoreFeedback::error_window before master_copy returns false:
// ORBY's own checks (3024 to 3029, 3033) by the master copy, database and file errors by the
// store or here with their numbers.
#pragma once

#include "platform/storage/database.h"
#include "store/catalog_store.h"
#include "store/store_feedback.h"

#include <string>
#include <string_view>

namespace orby {

// The catalog program that ships with ORBY, in the program directory.
inline constexpr const char* catalog_program_name = "ORBY.PRG";

// The two targets of the Master menu that name a floppy drive.
inline constexpr std::string_view drive_a_target = "drive A:";
inline constexpr std::string_view drive_b_target = "drive B:";

// The folder prefix of a target: "A:\" and "B:\" for the drives, the text followed by "\" for
// any other text (a folder typed in the Directory field).
std::string master_directory_prefix(std::string_view target);

class MasterCopy {
public:
    // program_file: the catalog program copied beside the data file.
    MasterCopy(DatabaseService& databases, CatalogStore& store, StoreFeedback& feedback, std::string program_file);

    // Writes the master copy of the open catalog for the target; false after the error has
    // been shown.
    bool master_copy(std::string_view target);

private:
    struct Paths;

    // Each part gives 0 to go on, -1 after the store has shown its error, or the number of the
    // master copy's own message to abort with.
    int write_data_file(const std::string& file);
    int copy_text_sections();
    int copy_scripts();
    int copy_script(const std::string& section, int script_error);
    int copy_products();
    bool install(const Paths& paths);
    void remove_work_files(const Paths& paths);
    // Ends an abort: hides the wait message, closes the data file without keeping what it
    // holds, removes the temporary files and the folder the copy made, then shows message (-1:
    // shown already).
    bool abandon(const Paths& paths, int message);

    DatabaseService& databases_;
    CatalogStore& store_;
    StoreFeedback& feedback_;
    std::string program_file_;
};

}  // namespace orby
