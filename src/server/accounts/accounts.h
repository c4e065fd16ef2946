#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/accounts/user_names.h"
#include "server/web/database.h"

namespace quorvel::server {

// How hard a stored password is to guess, as the work of one Argon2id check: passes over memory bytes. Tests use
// the least.
struct PasswordCost {
  unsigned long long operations;
  std::size_t memory;

  // For a login that a player waits for: 4 passes over 9 MiB, as strong by current guidance as 2 over 19 MiB, and
  // quicker where the machine's memory is what a hash waits for.
  static PasswordCost Interactive();
  static PasswordCost Least();
};

// A user who has just logged in. `code` lets a later login go without the password: it is a secret.
struct LoggedIn {
  int uid = 0;
  std::string nickname;
  std::string code;
};

// The room server's users, in one SQLite file. The first password login of an unknown name creates the user. Each
// password login hands out a new login code; the newest few stay valid, however often they are used. Only hashes of
// passwords and codes are stored; a password hashed at another cost is hashed again at its next login. Names are
// compared by their keys (see `NewUserName`), so a name that only looks like a user's names that user; an older user
// whose name no new one may have, or whose key an older one took, is still found by his name as stored. Slow by
// design: call it away from the event loop, from one thread at a time.
class Accounts {
 public:
  static constexpr std::size_t kLongestPassword = 128;
  static constexpr int kCodesKept = 4;

  Accounts(const Path& file, PasswordCost cost);

  // Null for a wrong password, or a name or password that no user may have.
  std::optional<LoggedIn> LoginWithPassword(std::string_view name, std::string_view password);
  // Null for a code that this user was not given or no longer holds.
  std::optional<LoggedIn> LoginWithCode(std::string_view name, std::string_view code);

 private:
  struct User {
    int uid = 0;
    std::string name;
    std::string hash;
  };
  // Under `file_turns`.
  std::optional<User> Find(std::string_view name);
  void GiveKeys();
  std::string Hash(std::string_view password) const;
  bool NeedsRehash(const std::string& hash) const;
  std::string NewCode(int uid);

  Database database_;
  PasswordCost cost_;
};

}  // namespace quorvel::server
