#include "server/accounts/accounts.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <stdexcept>

#include "engine/base/utf8.h"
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

PasswordCost PasswordCost::Interactive() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordCost PasswordCost::Least() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

bool IsUserName(std::string_view name) {
  if (name.empty() || name.size() > Accounts::kLongestName) return false;
  const std::u32string decoded = DecodeUtf8(name);
  if (EncodeUtf8(decoded) != name) return false;
  const bool controls = std::ranges::any_of(decoded, [](char32_t c) { return c < 0x20 || c == 0x7F; });
  const bool blank = std::ranges::all_of(decoded, [](char32_t c) { return c == U' ' || c == U'\u3000'; });
  return !controls && !blank;
}

Accounts::Accounts(const Path& file, PasswordCost cost) : database_(file), cost_(cost) {
  if (sodium_init() < 0) throw std::runtime_error("the password library cannot start");
  database_.Run("PRAGMA journal_mode=WAL");
  // A login's new code need not wait for the disk: lost to a crash, it only makes its player give the password again.
  database_.Run("PRAGMA synchronous=NORMAL");
  database_.Run(
      "CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE, "
      "password TEXT NOT NULL)");
  // Ids lie above every seat value of a room.
  database_.Run(
      "INSERT INTO sqlite_sequence (name, seq) SELECT 'users', ? WHERE NOT EXISTS "
      "(SELECT 1 FROM sqlite_sequence WHERE name = 'users')",
      {std::int64_t{kFirstUserId - 1}});
  database_.Run("CREATE TABLE IF NOT EXISTS codes (id INTEGER PRIMARY KEY, user INTEGER NOT NULL, hash TEXT NOT NULL)");
  database_.Run("CREATE INDEX IF NOT EXISTS codes_of_user ON codes (user)");
}

std::optional<LoggedIn> Accounts::LoginWithPassword(std::string_view name, std::string_view password) {
  if (!IsUserName(name) || password.empty() || password.size() > kLongestPassword) return std::nullopt;
  std::unique_lock turn(file_turns);
  const auto rows = database_.Run("SELECT id, password FROM users WHERE name = ?", {name});
  turn.unlock();
  int uid = 0;
  if (rows.empty()) {
    std::array<char, crypto_pwhash_STRBYTES> stored{};
    if (crypto_pwhash_str(stored.data(), password.data(), password.size(), cost_.operations, cost_.memory) != 0) {
      throw std::runtime_error("out of memory for a password");
    }
    // Another thread may have created the same name meanwhile; then this login checks against that one.
    turn.lock();
    const auto made = database_.Run(
        "INSERT INTO users (name, password) VALUES (?, ?) ON CONFLICT (name) DO NOTHING "
        "RETURNING id",
        {name, std::string_view(stored.data())});
    turn.unlock();
    if (made.empty()) return LoginWithPassword(name, password);
    uid = std::stoi(made.front().front());
  } else {
    const std::string& stored = rows.front()[1];
    if (crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) != 0) return std::nullopt;
    uid = std::stoi(rows.front()[0]);
  }
  turn.lock();
  return LoggedIn{uid, std::string(name), NewCode(uid)};
}

std::optional<LoggedIn> Accounts::LoginWithCode(std::string_view name, std::string_view code) {
  if (!IsUserName(name) || code.size() != kCodeBytes * 2) return std::nullopt;
  const std::lock_guard turn(file_turns);
  const auto users = database_.Run("SELECT id FROM users WHERE name = ?", {name});
  if (users.empty()) return std::nullopt;
  const int uid = std::stoi(users.front().front());
  const std::string hash = HashCode(code);
  const auto codes = database_.Run("SELECT hash FROM codes WHERE user = ?", {std::int64_t{uid}});
  const bool known = std::ranges::any_of(codes, [&](const Database::Row& row) { return SameText(row[0], hash); });
  if (!known) return std::nullopt;
  return LoggedIn{uid, std::string(name), std::string(code)};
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
