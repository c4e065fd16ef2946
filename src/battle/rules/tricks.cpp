/*
 * Plays out four tricks: setting fire, sowing confusion, stirring up strife between neighbours and
 * taunting an enemy into attack. Against an army, the first three pass through Counterplot, which
 * may swap the two sides, so the later steps go by the roles rather than by source and target. The
 * taunt cannot be turned back: it is paid for first and, when it works, makes the target march on
 * its taunter.
 */
#include <array>

#include "battle/rules/combat.h"
#include "battle/rules/defeat.h"
#include "battle/rules/formulas.h"
#include "battle/rules/menu.h"
#include "battle/rules/movement.h"
#include "battle/rules/stratagem_steps.h"
#include "battle/rules/stratagems.h"

namespace quorvel {
namespace {

using namespace l2_helper;
using namespace stratagem;

// Lost by both armies of a strife, as far as they survive it.
constexpr int kStrifeMorale = 10;
constexpr std::array kTauntIgnored = {"TLK_TIAODOU_FAILD_1", "TLK_TIAODOU_FAILD_2"};
constexpr std::array kTauntTaken = {"TLK_TIAODOU_RSP_1", "TLK_TIAODOU_RSP_2"};

// Who works a trick on whom, once the target has had the chance to turn it back.
struct Roles {
  l2_ui_army* acting;
  l2_ui_army* receiving;
  bool turned_back;
};

// The FANJI effect plays whenever the target has the skill, but the sides change only if
// can_return holds too. If A tries B and B turns it back, acting is B, receiving is A and
// turned_back is true. Without can_return the trick goes on against B as usual.
Task<Roles> Counterplot(Battle& battle, l2_ui_army& source, l2_ui_army& target, bool can_return = true) {
  const bool sees_through = target.isSkill(SKILL::FANJI);
  if (sees_through) co_await battle.show.Effect(SkillEffect::FANJI, target);
  Roles roles{&source, &target, sees_through && can_return};
  if (roles.turned_back) std::swap(roles.acting, roles.receiving);
  co_return roles;
}

// Only a caster whose trick stayed his own learns from it.
Task<> RewardCaster(Battle& battle, Roles roles, int exp) {
  // After a reversal acting is the former target, so neither side gains anything.
  if (!roles.turned_back) co_await Reward(battle, *roles.acting, exp);
}

// CHENZHUO on the receiving side settles it before any chance is worked out. After a reversal it
// is the caster's own skill that is asked for.
bool TakesIn(const Battle& battle, Roles roles) {
  return !roles.receiving->isSkill(SKILL::CHENZHUO) && CalcSkillCommon(battle, *roles.acting, *roles.receiving);
}

// The target is null when the cell was empty.
Task<> FailToKindle(Battle& battle, l2_ui_army& source, l2_ui_army* target) {
  co_await NoteFailure(battle, source, target);
  co_await battle.show.Say(source, "TLK_FIRE_FAILD_1");
}

Task<> KindleEmptyCell(Battle& battle, l2_ui_army& source, GRIDXY cell) {
  if (!CalcHuoji(battle, source, cell)) co_return co_await FailToKindle(battle, source, nullptr);
  co_await SetAlight(battle, cell);
  co_await battle.show.Say(source, "TLK_FIRE_OK_1");
}

// With the most violent means it has after its march.
Task<> FallUpon(Battle& battle, l2_ui_army& army, l2_ui_army& taunter) {
  using enum L2ARMYCMD;
  // At most one attack is made: charge, then melee, then a shot. If the menu offers none of them
  // against the taunter, the army has marched for nothing.
  const ArmyMenu menu = GetMenuV2(battle, army, /*beforemove=*/false);
  if (menu.Offers(TUJI, taunter)) {
    co_await DoAttackTujiInternal(battle, army, taunter);
  } else if (menu.Offers(TONGCHANG, taunter)) {
    // Fire arrows win over a plain shot. GONGSHI is asked about only when HUOJIAN is not offered,
    // and the flag tells the attack which of the two it is.
    co_await DoAttackNormalAtom(battle, army, taunter, /*assist=*/false);
  } else if (const bool fire = menu.Offers(HUOJIAN, taunter); fire || menu.Offers(GONGSHI, taunter)) {
    co_await DoAttackGongshiInternal(battle, army, taunter, fire);
  }
}

}  // namespace

Task<> DoHuoji(Battle& battle, l2_ui_army& source, GRIDXY cell) {
  l2_ui_army* target = battle.grid.GetArmy(cell);
  if (!target) co_return co_await KindleEmptyCell(battle, source, cell);
  co_await battle.show.Say(source, "TLK_FIRE");
  const Roles roles = co_await Counterplot(battle, source, *target);
  l2_ui_army& victim = *roles.receiving;
  // The chance is that of whoever acts now, at the cell of whoever receives. After a reversal this
  // is the caster's own cell, not the one he aimed at.
  if (!CalcHuoji(battle, *roles.acting, victim.GridXY())) co_return co_await FailToKindle(battle, source, target);
  if (roles.turned_back) {
    co_await battle.show.Say(*target, "TLK_SKILL_FAILD_DEST_1");
    co_await battle.show.Reply(source, "TLK_SKILL_FAILD_SOURCE_1");
  } else {
    co_await battle.show.Say(source, "TLK_FIRE_OK_1");
  }
  co_await SetAlight(battle, victim.GridXY());
  co_await battle.show.Soldiers(victim, -CalcUpdateHuoDamage(battle, victim));
  co_await RewardCaster(battle, roles, 100);
  // Comes last, since the steps above still need the victim.
  co_await DefeatIfSpent(battle, *roles.acting, victim);
}

Task<> DoHunluan(Battle& battle, l2_ui_army& source, l2_ui_army& target) {
  co_await battle.show.Say(source, "TLK_HUNLUAN");
  const Roles roles = co_await Counterplot(battle, source, target);
  // An army already standing in fire is confused without a test, so not even CHENZHUO helps it
  // there.
  if (!battle.grid.GetFire(roles.receiving->GridXY()) && !TakesIn(battle, roles)) {
    co_await NoteFailure(battle, *roles.acting, roles.receiving);
    co_await battle.show.Say(*roles.acting, "TLK_SKILL_FAILD_2");
    co_return co_await RewardCaster(battle, roles, 25);
  }
  co_await battle.show.Say(*roles.acting, "TLK_HUNLUAN_OK_SOURCE_1");
  co_await battle.show.Sound(BATTLE_EFFECT::BAD_DOWN);
  Confuse(*roles.receiving);
  co_await RewardCaster(battle, roles, 150);
}

Task<> DoNeihong(Battle& battle, l2_ui_army& source, l2_ui_army& target) {
  co_await battle.show.Say(source, "TLK_NEIHONG");
  // Looks around the caster, who would be the dupe after a reversal. With no ally beside him he
  // would have nobody to strike, so the trick may not be turned back. It must be known before
  // Counterplot runs.
  const bool has_neighbour = !battle.GetArmyInRange(source, 1, ARMY_FILTER::ALLY).empty();
  const Roles roles = co_await Counterplot(battle, source, target, has_neighbour);
  l2_ui_army& dupe = *roles.receiving;
  if (!TakesIn(battle, roles)) {
    co_await NoteFailure(battle, *roles.acting, &dupe);
    co_await battle.show.Say(dupe, "TLK_SKILL_FAILD_DEST_1");
    co_return co_await RewardCaster(battle, roles, 50);
  }
  // Now the neighbours of the army that was really fooled. If it has none, the trick ends here
  // without a fight, a loss of morale or experience.
  const UnitList friends = battle.GetArmyInRange(dupe, 1, ARMY_FILTER::ALLY);
  if (friends.empty()) co_return;
  l2_ui_army& victim = *friends.front();
  co_await DoAttackNormalAtom(battle, dupe, victim, /*assist=*/false);
  // Either army may have fallen in the attack, so each is checked by itself.
  if (!dupe.Dead()) AddShiqi(dupe, -kStrifeMorale);
  if (!victim.Dead()) AddShiqi(victim, -kStrifeMorale);
  co_await RewardCaster(battle, roles, 200);
}

Task<> DoTiaodou(Battle& battle, l2_ui_army& source, l2_ui_army& target) {
  // Paid before the test, so a taunt that is ignored costs just as much.
  Pay(battle, source, L2ARMYCMD::TIAODOU);
  co_await battle.show.Say(source, "TLK_TIAODOU", target);
  if (!CalcSkillCommon(battle, source, target)) {
    co_await NoteFailure(battle, source, &target);
    co_await battle.show.Say(target, battle.random.Pick(kTauntIgnored));
    co_return co_await Reward(battle, source, 50);
  }
  co_await battle.show.Say(target, battle.random.Pick(kTauntTaken));
  // With no free cell near the taunter the target stays where it is and keeps its action, yet the
  // taunter still gets the full 100.
  if (const std::optional<GRIDXY> cell = AIGetFreeGridAround(battle, target, source.GridXY(), POSTYPE::SHORT)) {
    co_await DoAIMoveInternal(battle, target, *cell);
    co_await FallUpon(battle, target, source);
    // The forced attack uses up the target's own action until the flags are reset for a new day.
    target.SetActed(true);
  }
  co_await Reward(battle, source, 100);
}

}  // namespace quorvel
