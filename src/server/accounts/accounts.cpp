#include "server/accounts/accounts.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <stdexcept>

#include "multiplayer/wire/protocol.h"

namespace quorvel::server {
namespace {

constexpr std::size_t kCodeBytes = 24;

std::string Hex(const unsigned char* bytes, std::size_t size) {
  std::string text(size * 2 + 1, '\0');
  sodium_bin2hex(text.data(), text.size(), bytes, size);
  text.pop_back();
  return text;
}

// Codes are long random texts, so a plain hash keeps them as safe as a slow one would.
std::string HashCode(std::string_view code) {
  std::array<unsigned char, crypto_generichash_BYTES> hash{};
  crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(code.data()), code.size(),
                     nullptr, 0);
  return Hex(hash.data(), hash.size());
}

// Threads with a connection each take turns at the file, so that none waits for SQLite's lock; the slow hashing
// happens outside.
std::mutex file_turns;

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

PasswordCost PasswordCost::Interactive() { return {4, std::size_t{9} << 20}; }

PasswordCost PasswordCost::Least() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

Accounts::Accounts(const Path& file, PasswordCost cost) : database_(file), cost_(cost) {
  if (sodium_init() < 0) throw std::runtime_error("the password library cannot start");
  const std::lock_guard turn(file_turns);
  database_.Run("PRAGMA journal_mode=WAL");
  // A login's new code need not wait for the disk: lost to a crash, it only makes its player give the password again.
  database_.Run("PRAGMA synchronous=NORMAL");
  database_.Run(
      "CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE, "
      "password TEXT NOT NULL, folded TEXT)");
  // Ids lie above every seat value of a room.
  database_.Run(
      "INSERT INTO sqlite_sequence (name, seq) SELECT 'users', ? WHERE NOT EXISTS "
      "(SELECT 1 FROM sqlite_sequence WHERE name = 'users')",
      {std::int64_t{kFirstUserId - 1}});
  database_.Run("CREATE TABLE IF NOT EXISTS codes (id INTEGER PRIMARY KEY, user INTEGER NOT NULL, hash TEXT NOT NULL)");
  database_.Run("CREATE INDEX IF NOT EXISTS codes_of_user ON codes (user)");
  GiveKeys();
}

// A file of a version that compared names byte for byte: each user gets the key of his name, unless no new user may
// have that name or an older user has that key already. He is then found by his name alone.
void Accounts::GiveKeys() {
  if (database_.Run("SELECT 1 FROM pragma_table_info('users') WHERE name = 'folded'").empty()) {
    database_.Run("ALTER TABLE users ADD COLUMN folded TEXT");
  }
  database_.Run("CREATE UNIQUE INDEX IF NOT EXISTS users_by_folded ON users (folded)");
  if (database_.Run("PRAGMA user_version").front().front() != "0") return;
  database_.Run("BEGIN IMMEDIATE");
  try {
    for (const Database::Row& row : database_.Run("SELECT id, name FROM users WHERE folded IS NULL ORDER BY id")) {
      const auto name = NewUserName(row[1]);
      if (!name) continue;
      database_.Run("UPDATE users SET folded = ? WHERE id = ? AND NOT EXISTS (SELECT 1 FROM users WHERE folded = ?)",
                    {std::string_view(name->key), std::int64_t{std::stoi(row[0])}, std::string_view(name->key)});
    }
    database_.Run("PRAGMA user_version = 1");
    database_.Run("COMMIT");
  } catch (...) {
    database_.Run("ROLLBACK");
    throw;
  }
}

std::optional<Accounts::User> Accounts::Find(std::string_view name) {
  auto rows = database_.Run("SELECT id, name, password FROM users WHERE name = ?", {name});
  if (rows.empty()) {
    const auto key = NewUserName(name);
    if (!key) return std::nullopt;
    rows = database_.Run("SELECT id, name, password FROM users WHERE folded = ?", {std::string_view(key->key)});
  }
  if (rows.empty()) return std::nullopt;
  return User{std::stoi(rows.front()[0]), rows.front()[1], rows.front()[2]};
}

std::string Accounts::Hash(std::string_view password) const {
  std::array<char, crypto_pwhash_STRBYTES> stored{};
  if (crypto_pwhash_str_alg(stored.data(), password.data(), password.size(), cost_.operations, cost_.memory,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("out of memory for a password");
  }
  return stored.data();
}

bool Accounts::NeedsRehash(const std::string& hash) const {
  return !hash.starts_with(crypto_pwhash_argon2id_STRPREFIX) ||
         crypto_pwhash_argon2id_str_needs_rehash(hash.c_str(), cost_.operations, cost_.memory) != 0;
}

std::optional<LoggedIn> Accounts::LoginWithPassword(std::string_view name, std::string_view password) {
  if (!IsUserName(name) || password.empty() || password.size() > kLongestPassword) return std::nullopt;
  // Twice at most: another thread may create the same user between the look and the creation.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::unique_lock turn(file_turns);
    const std::optional<User> user = Find(name);
    turn.unlock();
    if (user) {
      if (crypto_pwhash_str_verify(user->hash.c_str(), password.data(), password.size()) != 0) return std::nullopt;
      if (NeedsRehash(user->hash)) {
        const std::string hash = Hash(password);
        turn.lock();
        database_.Run("UPDATE users SET password = ? WHERE id = ? AND password = ?",
                      {std::string_view(hash), std::int64_t{user->uid}, std::string_view(user->hash)});
      }
      if (!turn.owns_lock()) turn.lock();
      return LoggedIn{user->uid, user->name, NewCode(user->uid)};
    }
    const auto fresh = NewUserName(name);
    if (!fresh) return std::nullopt;
    const std::string hash = Hash(password);
    turn.lock();
    const auto made =
        database_.Run("INSERT INTO users (name, folded, password) VALUES (?, ?, ?) ON CONFLICT DO NOTHING RETURNING id",
                      {std::string_view(fresh->shown), std::string_view(fresh->key), std::string_view(hash)});
    if (made.empty()) continue;
    const int uid = std::stoi(made.front().front());
    return LoggedIn{uid, fresh->shown, NewCode(uid)};
  }
  return std::nullopt;
}

std::optional<LoggedIn> Accounts::LoginWithCode(std::string_view name, std::string_view code) {
  if (!IsUserName(name) || code.size() != kCodeBytes * 2) return std::nullopt;
  const std::lock_guard turn(file_turns);
  const std::optional<User> user = Find(name);
  if (!user) return std::nullopt;
  const std::string hash = HashCode(code);
  const auto codes = database_.Run("SELECT hash FROM codes WHERE user = ?", {std::int64_t{user->uid}});
  const bool known = std::ranges::any_of(codes, [&](const Database::Row& row) { return SameText(row[0], hash); });
  if (!known) return std::nullopt;
  return LoggedIn{user->uid, user->name, std::string(code)};
}

std::string Accounts::NewCode(int uid) {
  std::array<unsigned char, kCodeBytes> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  std::string code = Hex(bytes.data(), bytes.size());
  database_.Run("INSERT INTO codes (user, hash) VALUES (?, ?)", {std::int64_t{uid}, std::string_view(HashCode(code))});
  database_.Run(
      "DELETE FROM codes WHERE user = ? AND id NOT IN (SELECT id FROM codes WHERE user = ? ORDER BY id DESC "
      "LIMIT ?)",
      {std::int64_t{uid}, std::int64_t{uid}, std::int64_t{kCodesKept}});
  sodium_memzero(bytes.data(), bytes.size());
  return code;
}

}  // namespace quorvel::server
