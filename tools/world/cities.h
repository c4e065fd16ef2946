#pragma once

#include "core/records/city.h"
#include "world/cells.h"

namespace quorvel::world {

// A row of cities.csv. The record holds the figures of a city that has a lord.
struct City {
  DataCity record;
  std::string key;  // the English name, by which the other sources refer to it
  SourceLine line;
};

// All cities. Their ids run from 1 without gaps, and their links are mutual and join them all.
class Cities {
 public:
  Cities(const Path& path, const TextTable& texts);

  const std::vector<City>& all() const { return cities_; }
  const City& ById(int id) const { return cities_.at(id - 1); }
  const City& Named(const std::string& key, const SourceLine& user) const;

 private:
  void CheckLinks() const;

  std::vector<City> cities_;
};

}  // namespace quorvel::world
