/*
 * Plays a computer faction's turn army by army and picks the routine that each army follows. An
 * army passes from GiveOrders through PlayArmy to the branch for its side, and there a weak
 * attacker leaves, a garrison on a key post holds it, and the others go by rules or by scores
 * according to m_ai_version. The routines report through the army itself: Acted(), Moved() and
 * Hunluan() tell the next step what is still possible.
 */
#include "battle/ai/computer.h"

#include <algorithm>

#include "battle/ai/formations.h"
#include "battle/ai/rule_choices.h"
#include "battle/ai/rule_routines.h"
#include "battle/ai/scored_actions.h"
#include "battle/ai/scored_moves.h"
#include "battle/ai/searches.h"
#include "battle/rules/defeat.h"

namespace quorvel {
namespace {

using namespace tactics;

// A garrison posted on a defence point of this value holds it.
constexpr int kKeyPost = 10;
constexpr int kFightingStrength = 3000;

// Both figures must be under the limit: 2900 and 2900 fall back, 2900 and 3100 fight on. Only
// attackers are put to this test.
bool AICheckNeedFallback(const l2_ui_army& army) {
  return army.Shangbing() < kFightingStrength && army.Shibing() < kFightingStrength;
}

}  // namespace

Task<> l2_ai::GiveOrders(Battle& battle) {
  Force& force = *battle.in_turn;
  battle.cfg.SetMetricScene(force.attacker, force.ally);
  // This reorders the faction's own list, and the queue below inherits the order. A stable
  // partition keeps the former order within each group.
  std::stable_partition(force.units.begin(), force.units.end(),
                        [&](const l2_ui_army* army) { return battle.grid.GetFire(army->GridXY()); });
  // The loop runs over a copy, so changes to the faction's list during the fighting don't disturb
  // it. A queued army may have left the field by its turn, hence the OnField() test.
  UnitList queue = force.units;
  std::erase_if(queue, [](const l2_ui_army* army) { return !army->CanAct(); });
  for (l2_ui_army* army : queue) {
    if (!army->OnField()) continue;
    co_await battle.show.Line(1, "MSG_AI_TURN", *army);
    co_await battle.show.PointAndFocus(*army);
    co_await battle.show.Pause(0.5f);
    co_await PlayArmy(battle, *army);
    if (battle.attacker.units.empty() || battle.defender.units.empty()) break;
    co_await battle.show.Totals();
  }
}

Task<> l2_ai::PlayArmy(Battle& battle, l2_ui_army& army) const {
  if (!army.Hunluan()) {
    battle.grid.RiskReset(battle.UnitsOfSide(!army.isAttacker()), battle.UnitsOfSide(army.isAttacker()));
    if (army.isAttacker()) {
      co_await AI_GroupA(battle, army);
    } else {
      co_await AI_GroupB(battle, army);
    }
  }
  // Outside the test, so an army in Hunluan uses up its day as well, without any orders.
  army.SetActed(true);
}

Task<> l2_ai::AI_GroupA(Battle& battle, l2_ui_army& army) const {
  if (AICheckNeedFallback(army)) return DoLeaveInternal(battle, army);
  return m_ai_version == L2AI_VERSION::V2 ? AIArmyAdv(battle, army) : AttackByRules(battle, army);
}

Task<> l2_ai::AI_GroupB(Battle& battle, l2_ui_army& army) const {
  if (army.AI_Point == kKeyPost) return HoldPost(battle, army);
  return m_ai_version == L2AI_VERSION::V2 ? AIArmyAdv(battle, army) : DefendByRules(battle, army);
}

Task<> l2_ai::HoldPost(Battle& battle, l2_ui_army& army) const {
  FaceNearestEnemy(battle, army);
  army.m_attacktype = AI_ATTACK_TYPE::ARCHER;
  // Off the post, the garrison may still hold from a fortified cell; anywhere else it goes through
  // AIRetrie instead.
  if (battle.grid.GetPointId(army.GridXY()) != kKeyPost && !battle.grid.IsFortified(army.GridXY())) {
    co_return co_await AIRetrie(battle, army);
  }
  co_await ChangeZhenxingForDefend(battle, army);
  if (army.Acted()) co_return;
  if (m_ai_version == L2AI_VERSION::V2) co_return co_await AttackWeakestArmyAdv(battle, army, !army.Moved());
  co_await DoSkill(battle, army);
  if (!army.Acted()) co_await AttackWeakestArmy(battle, army, /*beforeMove=*/true);
}

}  // namespace quorvel
