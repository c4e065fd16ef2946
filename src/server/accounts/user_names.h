#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::server {

inline constexpr std::size_t kLongestUserName = 48;  // bytes

// Whether a login may name a user by the text at all: 1 to `kLongestUserName` bytes of valid UTF-8 without C0
// controls, not blank. Every older user's name is such a text; a new user's must be a `NewUserName` as well.
bool IsUserName(std::string_view text);

// A new user's name in the forms the server keeps: `shown` as written, composed (NFC), and `key`, the form in which
// names are compared, so that two names differing only in case, width or compatibility forms are one.
struct UserName {
  std::string shown;
  std::string key;
};

// Null when the text may name no new user: it holds a control, format, bidirectional, invisible, unassigned or
// private character, or a line break, has white space at either end or two in a row, or is blank or too long.
std::optional<UserName> NewUserName(std::string_view typed);

// What the logins of a name are counted under: its key, or the text itself when only an older user may have it.
std::string LoginKey(std::string_view typed);

}  // namespace quorvel::server
