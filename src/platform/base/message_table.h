// The message table: the one place that turns a message code into the text the merchant reads.
// ORBY's own checks, the database and the file services all report codes; this table gives
// them ORBY's wording.
#pragma once

#include <string>
#include <vector>

namespace orby {

// The text of a message code; "Error No : " and the code's digits when the table has none.
std::string message_text(int code);
// The same with "%1", "%2", ... filled in from values (a report that carries numbers).
std::string message_text(int code, const std::vector<std::string>& values);

}  // namespace orby
