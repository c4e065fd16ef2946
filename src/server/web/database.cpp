/*
 * Prepares, binds, steps and finalizes one SQL statement for each call of Run, and returns its
 * rows as text. The constructor opens the connection that every later call uses. Failures go
 * through Check, which asks that connection for its latest error, so a result must be checked
 * before SQLite is called again.
 */
#include "server/web/database.h"

#include <sqlite3.h>

#include <stdexcept>

namespace quorvel::server {
namespace {

constexpr int kBusyMilliseconds = 2000;

int Bind(sqlite3_stmt* statement, int place, const Database::Value& value) {
  const auto* text = std::get_if<std::string_view>(&value);
  if (!text) return sqlite3_bind_int64(statement, place, std::get<std::int64_t>(value));
  // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must outlive the
  // statement. It does: the caller's arguments last until Run has returned, and `owner` finalizes
  // before that.
  return sqlite3_bind_text64(statement, place, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
}

Database::Row ReadRow(sqlite3_stmt* statement) {
  Database::Row row;
  for (int column = 0; column < sqlite3_column_count(statement); ++column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // The length is read after the text, since the conversion to text may change it. A NULL column
    // becomes an empty string.
    row.emplace_back(text ? text : "", sqlite3_column_bytes(statement, column));
  }
  return row;
}

}  // namespace

Database::Database(const Path& file) : file_(file), connection_(nullptr, sqlite3_close) {
  sqlite3* opened = nullptr;
  const int result = sqlite3_open(file.c_str(), &opened);
  // SQLite usually hands out a handle even when opening fails. Owning it before the check gets it
  // closed, and lets Check read its error.
  connection_.reset(opened);
  Check(result == SQLITE_OK);
  sqlite3_busy_timeout(opened, kBusyMilliseconds);
}

std::vector<Database::Row> Database::Run(const char* sql, std::initializer_list<Value> values) {
  sqlite3_stmt* statement = nullptr;
  Check(sqlite3_prepare_v2(connection_.get(), sql, -1, &statement, nullptr) == SQLITE_OK);
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(statement, sqlite3_finalize);
  int place = 0;
  // SQLite counts places from 1, hence the increment before the call.
  for (const Value& value : values) Check(Bind(statement, ++place, value) == SQLITE_OK);

  std::vector<Row> rows;
  int step = 0;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) rows.push_back(ReadRow(statement));
  Check(step == SQLITE_DONE);
  return rows;
}

void Database::Check(bool succeeded) const {
  if (!succeeded) throw std::runtime_error(file_.string() + ": " + sqlite3_errmsg(connection_.get()));
}

}  // namespace quorvel::server
