/*
 * Small steps from which the stratagems are put together: paying, speaking, damage and healing.
 */
#include "battle/rules/stratagem_steps.h"

#include "battle/rules/formulas.h"
#include "engine/base/numbers.h"

namespace quorvel::stratagem {

void Pay(const Battle& battle, l2_ui_army& source, L2ARMYCMD cmd) {
  source.SetQili(source.Qili() - QiliCost(battle.cfg, cmd));
}

// Not a coroutine: the points are gone as soon as it is called, and the task returned is only the
// speech.
Task<> Cast(Battle& battle, l2_ui_army& source, L2ARMYCMD cmd, const char* line) {
  Pay(battle, source, cmd);
  return battle.show.Say(source, line);
}

Task<> NoteFailure(Battle& battle, const l2_ui_army& source, const l2_ui_army* target) {
  return battle.show.Tell<battle_event::StratagemFailed>(&source, target);
}

// Shows the loss as a negative number. Whether the target is spent is left to the caller, who
// follows up with DefeatIfSpent.
Task<> Strike(Battle& battle, const l2_ui_army& source, l2_ui_army& target, int base, float wounded_share) {
  const int loss = l2_helper::CalcUpdateSkillCommonDamage(battle, &source, target, base, wounded_share);
  return battle.show.Soldiers(target, -loss);
}

Task<> Heal(Battle& battle, l2_ui_army& army) {
  // The number is kept for the display, since the wounded are set to 0 before it is shown. With
  // 1000 soldiers and 300 wounded the army ends at 1300 and 0.
  const int wounded = army.Shangbing();
  if (wounded <= 0) co_return;
  army.SetShibing(army.Shibing() + wounded);
  army.SetShangbing(0);
  co_await battle.show.Soldiers(army, wounded);
}

int FloodDamage(float base, const l2_ui_army& target) {
  return ToInt(target.Formation().type == ZHENXING_TYPE::SHUISHANG ? base * 0.5f : base);
}

}  // namespace quorvel::stratagem
