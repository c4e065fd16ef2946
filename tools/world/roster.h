#pragma once

#include "core/records/file_records.h"
#include "core/records/hero.h"
#include "world/cities.h"
#include "world/houses.h"

namespace quorvel::world {

// A row of officers.csv. The record holds what is the same in every story, with his home as the city.
struct Officer {
  DataHero record;
  std::string key;  // the English name
  bool recluse = false;
  int died = kLastYear;
  Timeline<House> career;
  SourceLine line;
};

// The officers that all stories share, in the order of their ids.
class Roster {
 public:
  Roster(const Path& content, const Cities& cities, const Houses& houses);

  const std::vector<Officer>& all() const { return officers_; }
  // By English name, or by Chinese name where two share the English one.
  const Officer& Named(const std::string& name, const SourceLine& user) const;

 private:
  void LinkFamilies(const std::vector<SourceRow>& rows);

  std::vector<Officer> officers_;
};

Personal CompileBiographies(const Path& path, const Roster& roster);

}  // namespace quorvel::world
