/*
 * Decides by chance what happens in a battle; the armies are only read, and the caller acts on the
 * answer. Officers' values become a probability for `Battle::Roll`, or a limit for a number drawn
 * from `battle.random`. The draws share that one generator, so adding, dropping or reordering one
 * shifts the results that follow.
 */
#include <algorithm>
#include <cstdlib>

#include "battle/rules/formulas.h"
#include "campaign/rules/levels.h"
#include "campaign/rules/personnel.h"

namespace quorvel::l2_helper {
namespace {

// On the chance of a stratagem: percentage points against an army, a factor otherwise.
constexpr PerDifficulty<float> kPlayerBonus{5, 0, -5, 0};
constexpr PerDifficulty<float> kComputerBonus{-5, 0, 10, 0};
constexpr PerDifficulty<float> kPlayerFactor{1.1f, 1, 0.9f, 1};
constexpr PerDifficulty<float> kComputerFactor{0.9f, 1, 1.1f, 1};

// What part of their sum `own` is; two nothings are equal.
float Share(float own, float other) { return own + other == 0 ? 0.5f : own / (own + other); }

float Experience(const DataHero& hero) { return static_cast<float>(hero.exp) / DataHero::ExpMax; }

}  // namespace

// With Zhi 80 against 60, `lenjing` 7 and no confusion, `contest` is 6400 * 46 * 100 / 10000 =
// 2944; that makes 65.4 - 2 = 63.4 percent before the bonus.
float PreCalcSkillCommon2(const Battle& battle, const l2_ui_army& source, const l2_ui_army& dest) {
  const float own = source.Hero().Zhi();
  const float theirs = dest.Hero().Zhi();
  const float squares = own * own + theirs * theirs;
  const float resistance = 100 - 0.9f * theirs;
  // Two officers without any Zhi would divide by zero, so they count as equals.
  const float contest = squares == 0 ? 0.5f * resistance * 100 : own * own * resistance * 100 / squares;
  float percent = (dest.Hunluan() ? 10 : 0) + contest / 45 - 0.1f * (100 - own) - std::max(theirs - own, 0.0f) / 6 +
                  (7 - dest.Hero().lenjing);
  // The cap comes before the bonus, which can therefore still lift the result above it. Zhi 50
  // against 100 is capped at 15 - 20 + 80 = 75.
  percent = std::min(percent, 0.3f * own - 0.2f * theirs + 80);
  percent += (source.IsHuman() ? kPlayerBonus : kComputerBonus).In(battle.story);
  return std::clamp(percent, 0.0f, 100.0f) / 100;
}

// A confused target counts as certain. `targets` must not be empty, since the sum is divided by
// its size.
float CalcAvgSkillCommon(const Battle& battle, const l2_ui_army& source, const UnitList& targets) {
  float sum = 0;
  for (const l2_ui_army* dest : targets) sum += dest->Hunluan() ? 1 : PreCalcSkillCommon2(battle, source, *dest);
  return sum / targets.size();
}

bool CalcSkillCommon(const Battle& battle, const l2_ui_army& source, const l2_ui_army& dest) {
  return battle.Roll(PreCalcSkillCommon2(battle, source, dest));
}

bool CalcSkillCommon(const Battle& battle, const l2_ui_army& source) {
  const float chance = source.Hero().Zhi() / 100.0f * 0.5f + Experience(source.Hero()) * 0.5f;
  return battle.Roll(chance * (source.IsHuman() ? kPlayerFactor : kComputerFactor).In(battle.story));
}

// On an empty cell only the source's own values count. Against an army it is his share of both
// officers' values, so equals get 0.5, and a confused army is hit without a roll.
bool CalcHuoji(const Battle& battle, const l2_ui_army& source, GRIDXY xy) {
  const DataHero& hero = source.Hero();
  const l2_ui_army* dest = battle.grid.GetArmy(xy);
  if (!dest) return battle.Roll(std::clamp(hero.Zhi(), 0, 99) / 100.0f * 0.7f + Experience(hero) * 0.3f);
  return dest->Hunluan() ||
         battle.Roll(Share(hero.Zhi(), dest->Hero().Zhi()) * 0.7f + Share(hero.exp, dest->Hero().exp) * 0.3f);
}

bool CalcHuoshi(const Battle& battle, const DataHero& hero) { return battle.Roll(0.6f + Experience(hero) * 0.3f); }

bool CalcRetrieveFromSkillCommon(const Battle& battle, const l2_ui_army& army) {
  const DataHero& hero = army.Hero();
  return battle.Roll(hero.Zhi() / 100.0f * 0.3f + Experience(hero) * 0.3f + hero.xunlian / 100.0f * 0.4f);
}

bool CriticalAttack(const Battle& battle, const DataHero& hero) {
  return hero.WU() > 90 && battle.Roll(hero.yongming * 0.5f / DataHero::YongmingMax);
}

// Here `source` is the challenger and `dest` the one who answers. Two equals with `lenjing` 8 give
// 0.25 + 0.25, an even chance.
bool CalcAcceptYiji(const Battle& battle, const l2_ui_army& source, const l2_ui_army& dest) {
  const DataHero& challenger = source.Hero();
  const DataHero& hero = dest.Hero();
  if (challenger.WU() - hero.WU() >= 30 || hero.WU() < 70 || hero.tili < 50) return false;
  const float confidence = Share(hero.tili + 2 * hero.WU(), challenger.tili + 2 * challenger.WU());
  return battle.Roll((16 - hero.lenjing) * 0.5f * 0.0625f + confidence * 0.5f);
}

int DuelEdge(const l2_ui_army& source, const l2_ui_army& dest) {
  return source.Hero().WU_PK() + source.Hero().tili - dest.Hero().WU_PK() - dest.Hero().tili;
}

bool CalcReqYiji(const Battle& battle, const l2_ui_army& source, const l2_ui_army& dest) {
  return CalcAcceptYiji(battle, source, dest) && DuelEdge(source, dest) > 0 &&
         2 * battle.random.Range(0, 16) < source.Hero().yongmeng;
}

// WU_PK 100 against 60 without an item is a gap of 40: a first draw below 20 kills, otherwise a
// second below 40 gives UNDERREST. A weaker winner can't kill, but the absolute gap still allows
// UNDERREST.
PK_RESULT CalcPKRs(const Battle& battle, const DataHero& win, const DataHero& lose) {
  const int gap = std::abs(win.WU_PK() - lose.WU_PK()) - lose.GetItemAttrValueInt(ITEM_ATTR_PREFIX::ADD_PKFALLBACK);
  const bool deadly = gap > 20 && lose.WU_PK() < win.WU_PK() && battle.story.Config().battle_dead;
  if (deadly && battle.random.Range(0, 100) < gap / 2) return PK_RESULT::KILL;
  return battle.random.Range(0, 100) < gap ? PK_RESULT::UNDERREST : PK_RESULT::NONE;
}

bool CalcQingguo(const Battle& battle, const l2_ui_army& source, const l2_ui_army& dest) {
  if (!source.isSkill(SKILL::QINGGUO) || dest.Hunluan() || !source.Hero().female || dest.Hero().female) return false;
  const float percent = 15 - CalcLikeCycle(source.Hero().like, dest.Hero().like) / 10.0f;
  return battle.random.Range(0.0f, 100.0f) < percent;
}

// Gives the morale to take away and leaves the taking to the caller. The division drops fractions:
// 1700 damage costs 3 points, less than 500 costs none.
int CalcWeifeng(const Battle& battle, const l2_ui_army& source, const l2_ui_army& dest, int damage) {
  // Also keeps the upper bound of the clamp below from being negative.
  if (dest.Shiqi() <= 0) return 0;
  const float renown = static_cast<float>(source.Hero().yongming) / DataHero::YongmingMax;
  return battle.Roll(std::clamp(renown, 0.1f, 1.0f)) ? std::clamp(damage / 500, 0, dest.Shiqi()) : 0;
}

}  // namespace quorvel::l2_helper
