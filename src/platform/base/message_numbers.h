// Every message number ORBY knows, in one place: its own checks (3001 to 3038), the catalog
// program's (4001 to 4004), the record database (1301 to 1327), the screen, keyboard and
// editor services (2001 to 2201), the file services (7000 + the host's error, 1112, 10). The message table gives the wording of those
// the merchant may meet; any other shows as "Error No : NNNN".
#pragma once

namespace orby::message {

// Device faults.
inline constexpr int write_fault = 10;       // "Check printer."
inline constexpr int disk_full = 1112;       // "Not enough disk space."

// The record database.
inline constexpr int out_of_memory = 1301;        // the host could not give memory
inline constexpr int already_open = 1302;         // selector in use, or the file open under another
inline constexpr int invalid_database = 1303;     // not a database of ORBY's
inline constexpr int cannot_create = 1304;        // the file exists, or cannot be made
inline constexpr int not_open = 1305;             // no database open under the selector
inline constexpr int bad_reference = 1306;        // no record with that reference
inline constexpr int bad_tree = 1307;             // no open B+ tree under the tree selector
inline constexpr int tree_exists = 1308;          // a B+ tree of that name exists already
inline constexpr int bad_argument = 1309;         // key length, order or place out of range
inline constexpr int bad_record = 1311;           // a stored record cannot be decoded
inline constexpr int cannot_open = 1315;          // missing file, or a place that cannot hold it
inline constexpr int no_ems = 1316;               // place in_ems: there is no expanded memory
inline constexpr int marked_invalid = 1317;       // the file fails its integrity check
inline constexpr int io_error = 1318;             // the host reported an input/output error
inline constexpr int record_too_big = 1319;       // a record beyond what one row holds
inline constexpr int no_such_tree = 1321;         // the named B+ tree does not exist
inline constexpr int internal_error = 1325;       // any other failure of the storage engine
inline constexpr int already_in_transaction = 1326;
inline constexpr int not_in_transaction = 1327;

// Screen, keyboard and editor services.
inline constexpr int layout_signature = 2001;
inline constexpr int layout_missing = 2002;
inline constexpr int window_off_screen = 2101;
inline constexpr int bad_window_number = 2102;
inline constexpr int field_outside_window = 2103;
inline constexpr int no_terminal = 2104;
inline constexpr int too_many_edit_objects = 2201;

// The product line format.
inline constexpr int missing_start = 3001;  // "'>' must be at the beginning of each line description."
inline constexpr int missing_price = 3002;  // "A price must be shown at the end of this line."
inline constexpr int line_too_long = 3003;  // "The short description must be less than 40 characters."
inline constexpr int bad_price = 3004;      // "There is an error in the price."

// The script language.
inline constexpr int bad_number = 3005;            // "Error in number"
inline constexpr int unknown_code = 3006;          // "This is not a valid provence or state abbreviation."
inline constexpr int unknown_name = 3007;          // "This is not a valid provence or state name."
inline constexpr int semicolon_expected = 3008;    // "A semi colon, ';' is expected somewhere on this line."
inline constexpr int region_repeated = 3009;       // "Tax or shipping for this state has already been specified."
inline constexpr int on_what = 3010;               // "\"ON\" what?"
inline constexpr int undefined_item = 3011;        // "This item has not been defined."
inline constexpr int on_missing = 3012;            // "The preposition \"ON\"  is missing."
inline constexpr int percent_of_what = 3013;       // "on what?"
inline constexpr int not_understood = 3014;        // "Don't understand this statement."
inline constexpr int bad_name = 3015;              // "There is an error in the name."
inline constexpr int no_colon = 3016;              // "There should be a colon, ':', somewhere in this text."
inline constexpr int bad_format = 3017;            // "Bad text format."
inline constexpr int charge_expected = 3018;       // "Number or '$' is expected."
inline constexpr int preposition_expected = 3019;  // "A preposition is expected here."

// Catalog files and commands.
inline constexpr int name_too_long = 3020;           // "File name limited to 8 characters."
inline constexpr int file_exists = 3021;             // "File already exists."
inline constexpr int too_many_records = 3022;        // "Too many records."
inline constexpr int no_records_to_revise = 3023;    // "No records to revise."
inline constexpr int no_title = 3024;                // "Operation aborted--No Title defined."
inline constexpr int no_news = 3025;                 // "Operation aborted--No News section."
inline constexpr int no_letter_head = 3026;          // "Operation aborted--No letter head defined for invoice."
inline constexpr int no_payment = 3027;              // "Operation aborted--No payment method specified."
inline constexpr int tax_script_error = 3028;        // "Tax script error"
inline constexpr int shipping_script_error = 3029;   // "Shipping script error"
inline constexpr int must_open_a_file = 3030;        // "You must first create or open a file."
inline constexpr int must_define_categories = 3031;  // "You must first define categories"
inline constexpr int reserved_category = 3032;       // a category named SYSTEM, Tax or Shipping
inline constexpr int no_categories = 3033;           // "Operation aborted--No categories defined."
inline constexpr int unusable_name = 3034;           // a catalog or category name that is no name
inline constexpr int nul_in_text = 3035;             // a text holding a NUL character
inline constexpr int catalog_recovered = 3036;       // the report of a recovery (%1 kept, %2 lost, %3 kept as)
inline constexpr int nothing_recovered = 3037;       // a recovery that found nothing to keep
inline constexpr int kept_damaged_copy = 3038;       // opening or recovering the original a recovery kept

// The catalog program that customers run.
inline constexpr int data_file_missing = 4001;   // "The catalog's data file is missing."
inline constexpr int not_a_data_file = 4002;     // "This is not a catalog's data file."
inline constexpr int data_file_damaged = 4003;   // "The catalog's data file is damaged."
inline constexpr int bad_quantity = 4004;        // "The quantity must be a number from 0 to 9999."

// The file services: 7000 plus the host's error code.
inline constexpr int dos_base = 7000;
inline constexpr int file_not_found = 7002;
inline constexpr int path_not_found = 7003;
inline constexpr int access_denied = 7005;
inline constexpr int drive_not_ready = 7021;
inline constexpr int sharing_violation = 7032;

}  // namespace orby::message
