// The numbers the record database raises (1301 to 1327), in one place. The message table
// holds the wording of those the merchant may meet; the rest show as "Error No : NNNN".
#pragma once

namespace orby::database_error {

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

}  // namespace orby::database_error
