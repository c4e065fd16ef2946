#pragma once

#include <map>
#include <string>
#include <string_view>

namespace quorvel::server {

// Undoes the escapes of a URL's part: "%XX" is a byte, and with `plus_is_space` (a query or a form) "+" a space.
// A "%" that begins no escape stays as it is, as browsers leave it.
std::string Unescape(std::string_view text, bool plus_is_space);

// Adds the fields of a query or of a form posted as application/x-www-form-urlencoded ("a=1&b=2").
void ReadForm(std::string_view text, std::multimap<std::string, std::string>& fields);

}  // namespace quorvel::server
