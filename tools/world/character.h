#pragma once

#include "core/records/hero.h"
#include "world/houses.h"

namespace quorvel::world {

// Fills in what the roster leaves unsaid about an officer, from the tables of callings and tempers. The result depends
// on the officer alone, so he is the same in every story.
class CharacterRules {
 public:
  explicit CharacterRules(const Path& tables);

  // `hero` has his id and ratings; `house` is the last that he serves, or null.
  void Shape(DataHero& hero, const SourceRow& row, const House* house) const;

 private:
  struct Traits {
    int kind = 0;
    int yiqi = 0;
    int yexin = 0;
    int lenjing = 0;
    int yongmeng = 0;
  };
  struct Calling {
    Traits traits;
    std::vector<SKILL> skills;
    std::vector<int> formations;
  };

  void ShapeTraits(DataHero& hero, const SourceRow& row, const Calling& calling) const;

  OrderedMap<std::string, Calling> callings_;
  OrderedMap<std::string, Traits> tempers_;
};

// The rating that an officer is known for.
inline int BestRating(const DataHero& hero) { return std::max(hero.wu, hero.zhi); }

// One of the skills that an officer can have.
SKILL SkillOf(const SourceLine& line, const std::string& word);

}  // namespace quorvel::world
