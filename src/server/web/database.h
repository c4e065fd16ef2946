#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/files.h"

struct sqlite3;

namespace quorvel::server {

// One SQLite file, for one thread at a time. Every failure is a `std::runtime_error`.
class Database {
 public:
  using Value = std::variant<std::int64_t, std::string_view>;
  using Row = std::vector<std::string>;

  explicit Database(const Path& file);

  // Runs one statement with a value for each `?`.
  std::vector<Row> Run(const char* sql, std::initializer_list<Value> values = {});

 private:
  void Check(bool succeeded) const;

  Path file_;
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection_;
};

}  // namespace quorvel::server
