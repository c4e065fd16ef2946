/*
 * Reads a separated text file into rows whose cells are found by column name. The row keeps its
 * source line, so a missing column, an empty cell or a bad number is reported at that row.
 */
#include "sources/source_table.h"

#include <span>

#include "engine/base/format.h"

namespace quorvel {

// The reference points into this row's map and lasts no longer than the row.
const std::string& SourceRow::Cell(const std::string& column) const {
  const auto found = cells.find(column);
  if (found == cells.end()) line.Fail("the table has no column " + column);
  return found->second;
}

const std::string& SourceRow::Text(const std::string& column) const {
  const std::string& text = Cell(column);
  line.Require(!text.empty(), "the column " + column + " is empty");
  return text;
}

int SourceRow::Number(const std::string& column, int lowest, int highest) const {
  return line.Number(Text(column), lowest, highest);
}

std::vector<SourceRow> ReadSourceTable(const Path& path, char separator) {
  const auto lines = ReadSourceLines(path);
  if (lines.empty()) throw SourceError(path.string() + ": the table has no heading");
  const auto columns = SplitFields(lines.front().text, separator);
  std::vector<SourceRow> rows;
  // The first remaining line is the heading; blank lines and comments above it are already gone.
  for (const SourceLine& line : std::span(lines).subspan(1)) {
    const auto fields = SplitFields(line.text, separator);
    // Equal counts keep the indexing below within both lists, and catch a stray separator inside a
    // cell.
    line.Require(fields.size() == columns.size(), Format("{0} cells for {1} columns", fields.size(), columns.size()));
    SourceRow& row = rows.emplace_back(SourceRow{line, {}});
    for (std::size_t i = 0; i < columns.size(); ++i) row.cells[columns[i]] = fields[i];
  }
  return rows;
}

}  // namespace quorvel
