/*
 * Derives an officer's traits, skills and formations from his roster row, his ratings and the
 * tables of callings and tempers. The constructor loads both tables; Shape then looks up the
 * calling, lets ShapeTraits combine it with ratings and tempers, and draws what the roster leaves
 * open. The draws come from a generator seeded with the officer's id and are taken in a fixed
 * order, so a draw added or moved in Shape changes the results of those after it.
 */
#include "world/character.h"

#include "engine/base/random.h"
#include "world/tables.h"

namespace quorvel::world {
namespace {

constexpr int kKindest = 3;
constexpr int kWideTrait = 15;   // righteousness and ambition
constexpr int kNarrowTrait = 7;  // calmness and bravery
constexpr int kNeutralAffinity = 70;
constexpr int kAffinitySpread = 6;
constexpr int kMostFormations = 4;

template <class Value>
void AddOnce(std::vector<Value>& list, Value value) {
  if (!Holds(list, value)) list.push_back(value);
}

// Draws from its own copy of the pool until the list is long enough or the pool is empty. A value
// already in the list is used up without adding to it.
template <class Value>
void FillFrom(std::vector<Value> pool, std::size_t count, Random& random, std::vector<Value>& list) {
  while (list.size() < count && !pool.empty()) {
    const Value drawn = random.Pick(pool);
    // Removes the drawn value wholly, so the pool shrinks each round and the loop ends.
    std::erase(pool, drawn);
    AddOnce(list, drawn);
  }
}

// The gifted grow in a class that asks more experience for each skill; experience itself helps every stratagem.
int GrowthClass(int rating) { return std::clamp((rating - 25) / 10, 4, 7); }

// A rating of 73 gives 2 formations, 85 gives 3 and 95 gives 4; lower ratings still get 2.
int FormationCount(int rating) { return std::clamp((rating - 50) / 10, 2, kMostFormations); }

}  // namespace

SKILL SkillOf(const SourceLine& line, const std::string& word) {
  const auto skill = EnumOf<SKILL>(line, word);
  line.Require(skill < SKILL::SKILL_MAX, word + " is no officer's skill");
  return skill;
}

CharacterRules::CharacterRules(const Path& tables) {
  for (const SourceRow& row : ReadSourceTable(tables / "callings.csv")) {
    Calling& calling = callings_[row.Text("calling")];
    // The other two traits stay 0 here, because ShapeTraits takes them from the ratings.
    calling.traits = {row.Number("kind", 0, kKindest), row.Number("yiqi", 0, kWideTrait),
                      row.Number("yexin", 0, kWideTrait)};
    for (const auto& word : row.Words("skills")) AddOnce(calling.skills, SkillOf(row.line, word));
    for (const auto& word : row.Words("formations")) {
      AddOnce(calling.formations, row.line.Number(word, 1, kLastFormation));
    }
    // Repeated words were dropped above, so these are counts of distinct values. With six skills
    // in the pool, a draw can fill the list even when the roster's own skills overlap with it.
    row.line.Require(calling.skills.size() >= kSkillLevels && calling.formations.size() >= kMostFormations,
                     "too few skills or formations to draw from");
  }
  for (const SourceRow& row : ReadSourceTable(tables / "tempers.csv")) {
    const auto change = [&](const char* column) { return row.Number(column, -kWideTrait, kWideTrait); };
    tempers_[row.Text("temper")] = {change("kind"), change("yiqi"), change("yexin"), change("lenjing"),
                                    change("yongmeng")};
  }
}

void CharacterRules::Shape(DataHero& hero, const SourceRow& row, const House* house) const {
  const Calling& calling = Known(callings_, row.Text("calling"), row.line, "calling");
  ShapeTraits(hero, row, calling);
  Random random(hero.id);
  hero.grow = GrowthClass(BestRating(hero));
  // An officer without a house starts at 70, from where a follower's step can only go up.
  hero.like = house ? house->affinity : kNeutralAffinity;
  // A follower stands a little off his house's affinity, on the side that keeps him within the houses' range.
  if (row.Text("calling") != "lord")
    hero.like += random.Range(0, kAffinitySpread) * (hero.like > kNeutralAffinity ? -1 : 1);

  // The roster's skills go in first, so the draw only fills the places left.
  for (const auto& word : row.Words("skills")) AddOnce(hero.skills, SkillOf(row.line, word));
  row.line.Require(hero.skills.size() <= kSkillLevels, "an officer has six skills at most");
  FillFrom(calling.skills, kSkillLevels, random, hero.skills);

  FillFrom(calling.formations, FormationCount(BestRating(hero)), random, hero.formatlist);
  // Added after the draw and outside its count, so an officer can end up with more formations than
  // his rating gives.
  if (house && house->formation != 0) AddOnce(hero.formatlist, house->formation);
  if (Holds(hero.skills, SKILL::SHUISHEN)) AddOnce(hero.formatlist, kLastFormation);
  // The list cannot be empty: at least two are wanted and the calling offers four or more.
  hero.format = hero.formatlist.front();
}

void CharacterRules::ShapeTraits(DataHero& hero, const SourceRow& row, const Calling& calling) const {
  Traits traits = calling.traits;
  // Integer division: 90 gives 5 here, and 100 gives 6 in the next line, which leaves room below
  // the limit of 7 for a temper to raise them.
  traits.lenjing = hero.zhi / 18;
  traits.yongmeng = hero.wu / 16;
  for (const auto& word : row.Words("temper")) {
    const Traits& temper = Known(tempers_, word, row.line, "temper");
    traits.kind += temper.kind;
    traits.yiqi += temper.yiqi;
    traits.yexin += temper.yexin;
    traits.lenjing += temper.lenjing;
    traits.yongmeng += temper.yongmeng;
  }
  // Limits apply after the tempers are summed, so their order does not matter: from 3, a change of
  // +2 and one of -2 give 3 again.
  hero.kind = std::clamp(traits.kind, 0, kKindest);
  hero.yiqi = std::clamp(traits.yiqi, 0, kWideTrait);
  hero.yexin = std::clamp(traits.yexin, 0, kWideTrait);
  hero.lenjing = std::clamp(traits.lenjing, 0, kNarrowTrait);
  hero.yongmeng = std::clamp(traits.yongmeng, 0, kNarrowTrait);
}

}  // namespace quorvel::world
