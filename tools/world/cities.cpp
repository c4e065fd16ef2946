/*
 * Reads the table of cities and checks the network of links between them. The constructor first
 * reads every record, then turns the link names into ids, and last calls CheckLinks. That order
 * matters, since a link may name a city further down the table and the checks look at both ends.
 */
#include "world/cities.h"

#include "core/records/map.h"

namespace quorvel::world {
namespace {

constexpr int kLargestCoordinate = 255;
constexpr int kLargestFigure = 1000;

// What commerce or farming can be developed to: a round figure that leaves even the poorest city room to grow.
int Ceiling(int figure) { return (figure * 3 / 2 + 300) / 50 * 50; }

DataCity ReadRecord(const SourceRow& row, int id) {
  DataCity city;
  // Lowest and highest are the same, so the table must number its cities 1, 2, 3 and so on without
  // a gap.
  city.id = row.Number("id", id, id);
  city.name = row.Text("zh");
  city.px = row.Number("x", 0, kLargestCoordinate);
  city.py = row.Number("y", 0, kLargestCoordinate);
  city.renkou = row.Number("population", 1, DataCity::MaxRenkou);
  city.shangye = row.Number("commerce", 1, kLargestFigure);
  city.nongye = row.Number("farming", 1, kLargestFigure);
  city.chengfang = row.Number("walls", 0, DataCity::MaxChengfang);
  // For 310 this gives 465 + 300 = 765, rounded down to 750; for 1 it gives 300.
  city.ShangyeMax = Ceiling(city.shangye);
  city.NongyeMax = Ceiling(city.nongye);
  return city;
}

}  // namespace

Cities::Cities(const Path& path, const TextTable& texts) {
  const auto rows = ReadSourceTable(path);
  for (const SourceRow& row : rows) {
    cities_.push_back({ReadRecord(row, static_cast<int>(cities_.size()) + 1), row.Text("en"), row.line});
    row.line.Require(texts.entries().contains(row.Text("zh")), "the texts do not translate this city's name");
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The order of the names is kept, and battle maps refer to links by their position in it.
    for (const auto& key : rows[i].Words("links")) cities_[i].record.nbs.push_back(Named(key, rows[i].line).record.id);
  }
  CheckLinks();
}

// The key is the English name, matched exactly; an unknown one is blamed on the line that uses it.
const City& Cities::Named(const std::string& key, const SourceLine& user) const {
  const auto found = std::ranges::find(cities_, key, &City::key);
  if (found == cities_.end()) user.Fail("unknown city " + key);
  return *found;
}

void Cities::CheckLinks() const {
  for (const auto& [record, key, line] : cities_) {
    line.Require(record.nbs.size() <= DataMapTile::kEntryPoints, "a city has six links at most");
    for (int id : record.nbs) {
      // The count includes this link itself, so 1 means that it is not repeated.
      line.Require(id != record.id && std::ranges::count(record.nbs, id) == 1, "links once to each other city at most");
      line.Require(Holds(ById(id).record.nbs, record.id), ById(id).key + " does not link back");
    }
  }
  // Serves as both the queue and the record of visited cities, starting from city 1. As links go
  // both ways, reaching a city from there also means that it can reach the rest.
  std::vector<int> reached = {1};
  // Goes by index because the list grows inside the loop, which would invalidate iterators.
  for (std::size_t i = 0; i < reached.size(); ++i) {
    for (int id : ById(reached[i]).record.nbs) {
      if (!Holds(reached, id)) reached.push_back(id);
    }
  }
  for (const City& city : cities_) city.line.Require(Holds(reached, city.record.id), "no link leads to this city");
}

}  // namespace quorvel::world
