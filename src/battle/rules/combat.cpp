/*
 * Plays out the fights as coroutines: a strike gets its damage from the formulas, takes it from
 * the army, shows it and then settles a defeat. The larger actions string such strikes together
 * and add rewards, assists and a return shot. An army can fall in any awaited strike, so `Dead()`
 * is tested before the next step that needs it alive. Losses are on the army before they are
 * shown, so later formulas see the reduced numbers.
 */
#include "battle/rules/combat.h"

#include <algorithm>
#include <array>

#include "battle/rules/defeat.h"
#include "battle/rules/formulas.h"
#include "battle/rules/menu.h"
#include "battle/rules/movement.h"
#include "campaign/rules/personnel.h"
#include "engine/base/numbers.h"

namespace quorvel {
namespace {

using namespace l2_helper;

// The most bouts of one charge; an emptied army or `BreaksOffCharge` ends it sooner.
constexpr int kChargeBouts = 3;
constexpr int kLeastAssistingSoldiers = 1000;
constexpr int kFarthestAssistingLike = 20;
constexpr std::array kAssistCries = {"TLK_ASSIST_ATTACK_1", "TLK_ASSIST_ATTACK_2", "TLK_ASSIST_ATTACK_3",
                                     "TLK_ASSIST_ATTACK_4"};

// Gives the loss, which is no more than the army has.
int TakeLoss(l2_ui_army& army, int damage) {
  const int loss = std::clamp(damage, 0, army.Shibing());
  army.SetShibing(army.Shibing() - loss);
  // Takes the clamped loss, not the damage, or soldiers the army never had would be counted among
  // its wounded.
  CalcUpdateShangbing(army, loss);
  return loss;
}

// The bounds hold after the share is taken: at 0.5, a damage of 600 gives 300, 2000 gives 500 and
// 50 gives 100. `TakeLoss` then trims what exceeds the army's soldiers.
int AssistDamage(int damage, float share) { return ToInt(std::clamp(share * damage, 100.0f, 500.0f)); }

Task<> ShowCritical(Battle& battle, const l2_ui_army& target) {
  return battle.show.Effect(SkillEffect::CRITICAL, target, BATTLE_EFFECT::CRITICAL);
}

// Only WEIFENG leads to a roll. `damage` should be the loss really inflicted, since the morale
// taken grows with it.
Task<> Overawe(Battle& battle, l2_ui_army& source, l2_ui_army& target, int damage) {
  const int morale = source.isSkill(SKILL::WEIFENG) ? CalcWeifeng(battle, source, target, damage) : 0;
  if (morale <= 0) co_return;
  co_await battle.show.Tell<battle_event::MoraleShaken>(&target, -morale);
  co_await battle.show.Pause(2);
  AddShiqi(target, -morale);
}

bool JoinsIn(const Battle& battle, const l2_ui_army& source, const l2_ui_army& other) {
  if (&other == &source || other.IsEnemyOf(source) || other.Dead() || other.Hunluan()) return false;
  const int distance = CalcLikeCycle(source.Hero().like, other.Hero().like);
  if (other.Shibing() < kLeastAssistingSoldiers || distance > kFarthestAssistingLike) return false;
  // A distance of 10 gives 15 percent, or 20 if the source's officer is a master. The draw comes
  // after the other tests, so an army that fails them uses up no random number.
  return 25 - distance + (source.Hero().isMaster() ? 5 : 0) > battle.random.Range(0, 100);
}

Task<> AssistAttack(Battle& battle, l2_ui_army& source, l2_ui_army& target) {
  // The list is fixed before the first assist, and each army in it is tested only when its turn
  // comes. A helper may fall to the counter; the loop then goes on with the next one.
  for (l2_ui_army* other : battle.GetArmyInRange(target, 1, ARMY_FILTER::ENEMY)) {
    if (!JoinsIn(battle, source, *other)) continue;
    co_await battle.show.Say(*other, battle.random.Pick(kAssistCries));
    co_await DoAttackNormalAtom(battle, *other, target, /*assist=*/true);
    if (target.Dead()) co_return;
    // The reward for an assist goes to the army that began the attack, not to the helper.
    co_await Reward(battle, source, 2, 1);
  }
}

// TENGJIA burns without a roll, even together with HUOSHEN; HUOSHEN alone never does. The burning
// can empty the army, so the caller has to settle the defeat afterwards.
Task<> Kindle(Battle& battle, l2_ui_army& source, l2_ui_army& target) {
  const bool catches =
      target.isSkill(SKILL::TENGJIA) || (!target.isSkill(SKILL::HUOSHEN) && CalcHuoji(battle, source, target.GridXY()));
  if (!catches) co_return;
  co_await SetAlight(battle, target.GridXY());
  co_await battle.show.Soldiers(target, -CalcUpdateHuoDamage(battle, target));
  co_await battle.show.Pause(1);
}

Task<> ShowRattan(Battle& battle, const l2_ui_army& target, bool fire) {
  const SkillEffect effect = fire ? SkillEffect::TENGJIA_FIRE : SkillEffect::TENGJIA;
  co_await battle.show.Effect(effect, target, fire ? BATTLE_EFFECT::FIRE : BATTLE_EFFECT::TENGJIA_DEFEND);
  co_await battle.show.Pause(1);
}

Task<> DoAttackGongshiInternalAtom(Battle& battle, l2_ui_army& source, l2_ui_army& target, bool fire) {
  const bool rattan = target.isSkill(SKILL::TENGJIA);
  // Plain arrows do nothing to TENGJIA: the volley is shown, but there is no critical roll, no
  // loss and no fire.
  const bool harmless = rattan && !fire;
  const bool critical = !harmless && CriticalAttack(battle, source.Hero());
  SetArmyFaceTo(source, target.GridXY());
  co_await battle.show.Tell<battle_event::Volley>(&source, &target, fire, critical);
  if (rattan) co_await ShowRattan(battle, target, fire);
  if (harmless) co_return;
  if (critical) co_await ShowCritical(battle, target);
  int damage = CalcGongshi(battle, source, target);
  if (critical) damage = ToInt(battle.cfg.damage_huoshi_multiple * damage);
  if (fire) damage = WithFireArrows(battle, damage, target);
  co_await battle.show.Soldiers(target, -TakeLoss(target, damage));
  co_await battle.show.Pause(1);
  if (fire) co_await Kindle(battle, source, target);
  // Comes after the fire, so that one call settles what volley and flames did together. A target
  // already emptied by the volley loses nothing more to the flames, as their damage is clamped to
  // its soldiers.
  co_await DefeatIfSpent(battle, source, target);
}

// Fire arrows may fail to take, and then fly as plain ones.
Task<> Shoot(Battle& battle, l2_ui_army& source, l2_ui_army& target, bool fire) {
  const bool burning = fire && CalcHuoshi(battle, source.Hero());
  co_await DoAttackGongshiInternalAtom(battle, source, target, burning);
  if (!target.Dead()) co_await Reward(battle, source, 2, 1);
}

// The army's own menu decides whether the archer can be shot at, with fire arrows preferred to
// plain ones. The answer goes through `Shoot` and not `DoAttackGongshiInternal`, so it is not
// answered in turn.
Task<> ShootBack(Battle& battle, l2_ui_army& army, l2_ui_army& archer) {
  if (!army.isSkill(SKILL::HUISHE) || !army.IsEnemyOf(archer)) co_return;
  const ArmyMenu menu = GetMenuV2(battle, army, /*beforemove=*/true);
  const bool fire = menu.Offers(L2ARMYCMD::HUOJIAN, archer);
  if (!fire && !menu.Offers(L2ARMYCMD::GONGSHI, archer)) co_return;
  co_await battle.show.Say(army, "TLK_HUISHE_1");
  co_await Shoot(battle, army, archer, fire);
}

// Half of both maxima gives 0.2 + 0.2 = 0.4; even both in full leave one chance in five to go on.
bool BreaksOffCharge(const Battle& battle, const DataHero& hero) {
  return battle.Roll(hero.exp * 0.4f / DataHero::ExpMax + hero.yongmeng * 0.4f / DataHero::YongmengMax);
}

}  // namespace

Task<> SetAlight(Battle& battle, GRIDXY cell) {
  battle.grid.SetFire(cell, true);
  co_await battle.show.Sound(BATTLE_EFFECT::FIRE);
  co_await battle.show.Pause(1);
}

Task<> DoAttackNormalAtom(Battle& battle, l2_ui_army& source, l2_ui_army& target, bool assist) {
  const bool critical = CriticalAttack(battle, source.Hero());
  SetArmyFaceTo(source, target.GridXY());
  co_await battle.show.Tell<battle_event::Melee>(&source, &target, critical);
  if (critical) co_await ShowCritical(battle, target);
  int damage = CalcAttackNormal(battle, source, target);
  // The assist's bounds apply before the critical factor, so a critical assist can reach 750.
  if (assist) damage = AssistDamage(damage, 0.5f);
  if (critical) damage = ToInt(1.5f * damage);
  damage = TakeLoss(target, damage);
  co_await battle.show.SoldiersThenPause(target, -damage, 1.5f);
  co_await Overawe(battle, source, target, damage);
  // The defeat is settled before the counter, so a fallen target does not strike back.
  co_await DefeatIfSpent(battle, source, target);
  if (target.Dead()) co_return;

  // Worked out after the strike, from the soldiers the target has left. A counter is never
  // critical.
  int counter = CalcAttackNormal(battle, target, source);
  if (assist) counter = AssistDamage(counter, 0.3f);
  co_await battle.show.SoldiersThenPause(source, -TakeLoss(source, counter), 2);
  // The roles are swapped: here the target is the victor.
  co_await DefeatIfSpent(battle, target, source);
}

Task<> DoAttackNormalConroute(Battle& battle, l2_ui_army& source, l2_ui_army& target) {
  // When this succeeds, confusion replaces the whole attack: no strike, no counter, no reward and
  // no assists.
  if (CalcQingguo(battle, source, target)) {
    co_await battle.show.FlySkill(source, "SKILL_QINGUO");
    co_return Confuse(target);
  }
  co_await DoAttackNormalAtom(battle, source, target, /*assist=*/false);
  if (source.Dead() || target.Dead()) co_return;
  co_await Reward(battle, source, 4, 2);
  co_await AssistAttack(battle, source, target);
}

// The losses of all bouts are added up and shown once at the end. Each bout uses the normal
// attack's damage, and the target strikes back only if it has soldiers left, so the two armies
// can't both be emptied.
Task<> DoAttackTujiInternal(Battle& battle, l2_ui_army& source, l2_ui_army& target) {
  SetArmyFaceTo(source, target.GridXY());
  int dealt = 0;
  int taken = 0;
  for (int bout = 0; bout < kChargeBouts; ++bout) {
    co_await battle.show.Tell<battle_event::Charge>(&source, &target);
    dealt += TakeLoss(target, CalcAttackNormal(battle, source, target));
    if (target.Shibing() == 0) break;
    taken += TakeLoss(source, CalcAttackNormal(battle, target, source));
    if (source.Shibing() == 0 || BreaksOffCharge(battle, source.Hero())) break;
    co_await battle.show.Pause(0.4f);
  }
  // The sum counts, not the single bouts: three of 700 make 2100 and can cost 4 points of morale,
  // where each alone would cost 1.
  co_await Overawe(battle, source, target, dealt);

  if (target.Shibing() == 0) {
    // The target is declared dead before the source takes over its cell. `EnterCell` comes last,
    // once the defeat is settled.
    doArmyDead(battle, target);
    source.SetGridXY(target.GridXY());
    co_await battle.show.SoldiersThenPause(source, -taken, 1.5f);
    co_await DoKill(battle, source, target, kCatchByStrength);
    co_return co_await EnterCell(battle, source);
  }
  if (source.Shibing() == 0) doArmyDead(battle, source);
  co_await battle.show.SoldiersThenPause(target, -dealt, 2);
  if (source.Dead()) co_return co_await DoKill(battle, target, source, kCatchByStrength);
  co_await battle.show.SoldiersThenPause(source, -taken, 2);
  co_await Reward(battle, source, 6, 3);
  co_await AssistAttack(battle, source, target);
}

Task<> DoAttackGongshiInternal(Battle& battle, l2_ui_army& source, l2_ui_army& target, bool fire) {
  co_await Shoot(battle, source, target, fire);
  if (target.Dead()) co_return;
  co_await ShootBack(battle, target, source);
  if (!source.Dead()) co_await AssistAttack(battle, source, target);
}

Task<> DoYiqiInternal(Battle& battle, l2_ui_army& source, l2_ui_army& target) {
  co_await battle.show.Say(source, "TLK_TONGCHANG_TOGETHER");
  UnitList attackers = battle.GetArmyInRange(target, 1, ARMY_FILTER::ENEMY);
  // The source strikes first and at full strength; the others keep their order and strike as
  // assistants. Unlike `AssistAttack`, neither liking nor a roll decides who takes part, only
  // confusion keeps an army out.
  std::stable_partition(attackers.begin(), attackers.end(), [&](const l2_ui_army* army) { return army == &source; });
  for (l2_ui_army* army : attackers) {
    if (army->Hunluan()) continue;
    co_await DoAttackNormalAtom(battle, *army, target, /*assist=*/army != &source);
    if (target.Dead()) co_return;
    if (!army->Dead()) co_await Reward(battle, *army, 4, 2);
  }
}

}  // namespace quorvel
