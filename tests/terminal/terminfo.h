// Reads string capabilities of a terminal type from the terminfo database.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace pelmar::testing {

// The capabilities the type has among `names` (missing ones are left out); empty when the
// type is not installed.
std::map<std::string, std::string> TerminfoStrings(const std::string& term,
                                                   const std::vector<std::string>& names);

}  // namespace pelmar::testing
