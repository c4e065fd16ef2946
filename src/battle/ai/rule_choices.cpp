/*
 * Picks a stratagem or an attack for an army from what the menu offers, and carries it out.
 * ChooseSkill and ChooseAttack only decide, returning a Choice or nothing. Carry then performs the
 * choice and marks the army as having acted. That mark is how callers learn whether anything was
 * found.
 */
#include "battle/ai/rule_choices.h"

#include <algorithm>
#include <optional>

#include "battle/ai/searches.h"
#include "battle/rules/combat.h"
#include "battle/rules/formulas.h"
#include "battle/rules/orders.h"

namespace quorvel::tactics {
namespace {

using enum L2ARMYCMD;

constexpr float kWorthTrying = 0.5f;
constexpr float kWorthwhileShare = 0.2f;

// A command, with its target where it has one.
struct Choice {
  L2ARMYCMD cmd;
  l2_ui_army* target = nullptr;
};

l2_ui_army* GetWeakestDoSkillArmy(const Battle& battle, const l2_ui_army& army, const UnitList& targets) {
  l2_ui_army* weakest = nullptr;
  float best = kWorthTrying;
  for (l2_ui_army* target : targets) {
    const float rate = l2_helper::PreCalcSkillCommon2(battle, army, *target);
    // The rate must be above 0.5, not equal to it, or the target is passed over. On equal rates
    // the first target stays.
    if (rate <= best) continue;
    best = rate;
    weakest = target;
  }
  return weakest;
}

float GetAOERate(const Battle& battle, const l2_ui_army& army, const UnitList& targets) {
  const auto gullible = [&](const l2_ui_army* target) {
    return l2_helper::PreCalcSkillCommon2(battle, army, *target) > kWorthTrying;
  };
  // The list must not be empty, because its size is the divisor; the caller checks for two targets
  // first. The cast keeps the fraction: 1 of 4 gives 0.25, which passes the 0.2 limit, while 1 of
  // 6 does not.
  return static_cast<float>(std::ranges::count_if(targets, gullible)) / targets.size();
}

template <class Predicate>
l2_ui_army* LastWhere(const UnitList& armies, Predicate passes) {
  // Searching backwards gives the last match in the menu's order.
  const auto found = std::find_if(armies.rbegin(), armies.rend(), passes);
  return found == armies.rend() ? nullptr : *found;
}

// The list is taken by value, because it is trimmed here. Friends go first, since the menu's
// targets for HUOJI may include them.
l2_ui_army* FireTarget(const l2_ui_army& army, UnitList armies) {
  std::erase_if(armies, [&](const l2_ui_army* other) { return !other->IsEnemyOf(army); });
  // An enemy in Hunluan is taken even if it has FANJI, which is why this comes before those with
  // FANJI are removed. Among the rest, the lowest Zhi is chosen.
  if (l2_ui_army* confused = LastWhere(armies, [](const l2_ui_army* enemy) { return enemy->Hunluan(); }))
    return confused;
  std::erase_if(armies, [](const l2_ui_army* enemy) { return enemy->isSkill(SKILL::FANJI); });
  if (armies.empty()) return nullptr;
  return std::ranges::min(armies, {}, [](const l2_ui_army* enemy) { return enemy->Hero().Zhi(); });
}

std::optional<Choice> ChooseSkill(const Battle& battle, const l2_ui_army& army) {
  // The order of the tests below is the order of preference: the first that fits returns, and
  // later ones are not weighed against it.
  const ArmyMenu menu = GetMenuV2(battle, army, /*beforemove=*/true);
  const auto weakest = [&](L2ARMYCMD cmd) { return GetWeakestDoSkillArmy(battle, army, menu.Targets(cmd)); };
  const auto is_friend = [&](const l2_ui_army* other) { return !other->IsEnemyOf(army); };
  const auto burning = [&](const l2_ui_army* other) { return battle.grid.GetFire(other->GridXY()); };
  if (menu.Find(SHOUSHI)) return Choice{SHOUSHI};
  // Fire is put out only if a friend is among those affected; a fire that touches enemies alone is
  // left burning.
  if (std::ranges::any_of(menu.Targets(MIEHUO), is_friend)) return Choice{MIEHUO};
  if (l2_ui_army* target = weakest(LUOSHI)) return Choice{LUOSHI, target};
  for (L2ARMYCMD cmd : {LUOSHA, SHUIJI}) {
    const UnitList targets = menu.Targets(cmd);
    // Two targets are needed, and then more than a fifth of them must be likely to fall for it.
    // LUANSHE below asks for the two targets only.
    if (targets.size() >= 2 && GetAOERate(battle, army, targets) > kWorthwhileShare) return Choice{cmd};
  }
  if (menu.Targets(LUANSHE).size() >= 2) return Choice{LUANSHE};
  // A burning enemy is taken without looking at the rate. Only when there is none does the rate
  // decide, on the next line.
  if (l2_ui_army* target = LastWhere(menu.Targets(HUNLUAN), burning)) return Choice{HUNLUAN, target};
  if (l2_ui_army* target = weakest(HUNLUAN)) return Choice{HUNLUAN, target};
  if (l2_ui_army* target = FireTarget(army, menu.Targets(HUOJI))) return Choice{HUOJI, target};
  for (L2ARMYCMD cmd : {FUBING, NEIHONG}) {
    if (l2_ui_army* target = weakest(cmd)) return Choice{cmd, target};
  }
  return std::nullopt;
}

// Close combat goes for the largest army and arrows for the smallest.
std::optional<Choice> ChooseAttack(const Battle& battle, const l2_ui_army& army, bool beforeMove) {
  // An army whose m_attacktype is neither ARCHER nor FOOT gets an empty list and therefore no
  // attack.
  std::vector<L2ARMYCMD> preferred;
  if (army.m_attacktype == AI_ATTACK_TYPE::ARCHER) preferred = {HUOJIAN, GONGSHI};
  // GONGSHI comes last, so an army on foot still shoots when it has nobody to strike.
  if (army.m_attacktype == AI_ATTACK_TYPE::FOOT) preferred = {TUJI, TONGCHANG, GONGSHI};
  // A cool head does not charge out of a fort.
  if (battle.grid.IsFortified(army.GridXY()) && army.Hero().lenjing > 1) std::erase(preferred, TUJI);
  const ArmyMenu menu = GetMenuV2(battle, army, beforeMove);
  for (L2ARMYCMD cmd : preferred) {
    const UnitList targets = menu.Targets(cmd);
    if (targets.empty()) continue;
    if (cmd == TUJI || cmd == TONGCHANG) return Choice{cmd, std::ranges::max(targets, {}, &l2_ui_army::Shibing)};
    return Choice{cmd, std::ranges::min(targets, {}, &l2_ui_army::Shibing)};
  }
  return std::nullopt;
}

Task<> Carry(Battle& battle, l2_ui_army& army, Choice choice) {
  // A command without a target, such as SHOUSHI or LUOSHA, is performed with an invalid cell.
  const GRIDXY cell = choice.target ? choice.target->GridXY() : GRIDXY::Invalid;
  if (choice.target && choice.cmd != FUBING && choice.cmd != NEIHONG) DirToDestArmy(army, *choice.target);
  if (choice.cmd == TONGCHANG) {
    // This generation fights a bare exchange: no charm, no reward and no assists.
    co_await battle.show.Tell<battle_event::CommandGiven>(&army, choice.cmd, cell);
    co_await DoAttackNormalAtom(battle, army, *choice.target, /*assist=*/false);
  } else {
    co_await Perform(battle, army, choice.cmd, cell);
  }
  // Set for both branches, so a choice always uses the turn, however it turns out.
  army.SetActed(true);
}

}  // namespace

Task<> DoSkill(Battle& battle, l2_ui_army& army) {
  if (const std::optional<Choice> choice = ChooseSkill(battle, army)) co_await Carry(battle, army, *choice);
}

Task<> AttackWeakestArmy(Battle& battle, l2_ui_army& army, bool beforeMove) {
  if (const std::optional<Choice> choice = ChooseAttack(battle, army, beforeMove))
    co_await Carry(battle, army, *choice);
  // This is reached without a choice, or after Carry has marked the army. An army that had already
  // acted on arrival keeps its direction.
  if (!army.Acted()) FaceNearestEnemy(battle, army);
}

}  // namespace quorvel::tactics
