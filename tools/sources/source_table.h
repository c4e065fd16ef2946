#pragma once

#include <map>
#include <string>
#include <vector>

#include "sources/source_file.h"

namespace quorvel {

// One row of a table, read by column name.
struct SourceRow {
  SourceLine line;
  std::map<std::string, std::string> cells;

  // May be empty.
  const std::string& Cell(const std::string& column) const;
  // Must not be empty.
  const std::string& Text(const std::string& column) const;
  int Number(const std::string& column, int lowest, int highest) const;
  std::vector<std::string> Words(const std::string& column) const { return SplitList(Cell(column)); }
};

// The rows of a table whose first line names the columns. There is no quoting, so tables of prose use '|'.
std::vector<SourceRow> ReadSourceTable(const Path& path, char separator = ',');

}  // namespace quorvel
