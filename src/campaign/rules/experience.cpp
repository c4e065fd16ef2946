/*
 * Adds experience, unlocks the skills it reaches and gives the odds of learning a formation. The
 * announcing AddExp leaves the numbers to the silent one, then treats the rise in skill_valid as
 * the list of new skills.
 */
#include "campaign/rules/experience.h"

#include "core/records/story.h"
#include "engine/base/numbers.h"

namespace quorvel {
namespace {

std::string GrowAnAbility(DataHero& hero, Random& random) {
  static constexpr std::array<std::pair<int DataHero::*, const char*>, 4> kAbilities = {
      {{&DataHero::wu, "WU"}, {&DataHero::zhi, "ZHI"}, {&DataHero::zheng, "ZHENG"}, {&DataHero::mei, "MEI"}}};
  const auto [ability, label] = random.Pick(kAbilities);
  hero.*ability = std::clamp(hero.*ability + 1, 1, DataHero::kAbilityMax);
  return LANG::format("HAPPEN_SB_ATTR_ADD", hero.ToColorStr(), LANG::str(label), 1);
}

}  // namespace

void AddExp(DataHero& hero, int add) {
  // A negative amount, or experience already past the maximum, adds nothing; experience never
  // drops here.
  hero.exp += std::max(0, std::min(add, DataHero::ExpMax - hero.exp));
  // Skills already unlocked stay so, even where the calculation would give fewer.
  hero.skill_valid = std::max(hero.skill_valid, CalcSkillValid(hero.exp, hero.grow));
}

std::vector<std::string> AddExp(DataHero& hero, int add, Random& random) {
  // Must be read before the experience is added. It becomes an index, so negative values count as
  // 0.
  const int known = std::max(hero.skill_valid, 0);
  AddExp(hero, add);
  std::vector<std::string> lines;
  if (!hero.group || !hero.group->isplayer) return lines;
  for (int level = known; level < std::min<int>(hero.skill_valid, hero.skills.size()); ++level) {
    const std::string skill = hero.story->fix->GetSkillString(hero.skills[level]);
    lines.push_back(LANG::format("HAPPEN_SB_GOT_SKILL", hero.ToColorStr(), skill));
    if (hero.story->Config().grow) lines.push_back(GrowAnAbility(hero, random));
  }
  return lines;
}

void AddYongming(DataHero& hero, int add) { hero.SetYongming(hero.yongming + add); }

float PreCalcGetFormation(const DataHero& source, float add) {
  const int seasoning = source.exp / 6000;
  // An add of 0.2, a grow of 5 and 12,000 experience make 20 + 5 + 2 = 27, a chance of 0.27.
  return std::clamp(ToInt(add * 100 + source.grow + seasoning) / 100.0f, 0.0f, 0.99f);
}

bool CalcGetFormation(const DataHero& source, float add, Random& random) {
  return random.Value() < PreCalcGetFormation(source, add);
}

}  // namespace quorvel
