/*
 * Carries out the stratagems that hit several armies with one command. Each routine opens with Pay
 * or Cast, collects its targets once and then settles them one after another. For spells, rocks
 * and water a target first gets its chance to resist; if it fails, losses come first, then the
 * check for defeat, then the source's reward. LUANSHE and FENFA hand each target to the ordinary
 * combat routines instead, where the source itself can fall, so they stop as soon as it is dead.
 */
#include <algorithm>

#include "battle/rules/combat.h"
#include "battle/rules/defeat.h"
#include "battle/rules/formulas.h"
#include "battle/rules/menu.h"
#include "battle/rules/movement.h"
#include "battle/rules/stratagem_steps.h"
#include "battle/rules/stratagems.h"

namespace quorvel {
namespace {

using enum L2ARMYCMD;
using namespace l2_helper;
using namespace stratagem;

// Range leaves out its upper end, as TakeAny relies on for its index, so the result is 10 to 19.
// Each call draws anew.
int DrawDread(const Battle& battle) { return battle.random.Range(10, 20); }

float FloodFactor(WEATHER weather) {
  if (weather == WEATHER::FINE) return 0.7f;
  if (weather == WEATHER::CLOUD) return 0.8f;
  return weather == WEATHER::RAIN ? 0.9f : 1;
}

Task<> SeeThrough(Battle& battle, l2_ui_army& source, l2_ui_army& target) {
  co_await NoteFailure(battle, source, &target);
  co_await battle.show.Say(target, "TLK_SKILL_FAILD_DEST_1");
}

Task<> WithstandSpell(Battle& battle, l2_ui_army& source, l2_ui_army& target, const char* key) {
  co_await NoteFailure(battle, source, &target);
  co_await battle.show.Announce(1, key, target);
}

Task<> Flood(Battle& battle, l2_ui_army& source, l2_ui_army& target, float base) {
  // SHUISHEN is tested before the draw, so its holder cannot be flooded at all. This way out gives
  // no reward and, unlike SeeThrough, does not go through NoteFailure.
  if (target.isSkill(SKILL::SHUISHEN)) {
    co_await battle.show.Effect(SkillEffect::SHUISHEN, target);
    co_return co_await battle.show.Say(target, "TLK_SHUIJI_FAILD_DEST_1");
  }
  if (!CalcSkillCommon(battle, source, target)) co_return co_await SeeThrough(battle, source, target);
  co_await battle.show.Effect(SkillEffect::SHUIJI, target, BATTLE_EFFECT::SHUIJI);
  co_await battle.show.Pause(1);
  co_await Strike(battle, source, target, FloodDamage(base, target), 0);
  co_await DefeatIfSpent(battle, source, target);
  co_await Reward(battle, source, 150);
}

// The list must not be empty. The chosen army is taken out, so repeated calls cannot return it
// twice.
l2_ui_army* TakeAny(UnitList& armies, Random& random) {
  const auto chosen = armies.begin() + random.Range(0, static_cast<int>(armies.size()));
  l2_ui_army* army = *chosen;
  armies.erase(chosen);
  return army;
}

// A wild volley has so many shots: where enemies are too few, friends are hit.
UnitList WildTargets(const Battle& battle, const l2_ui_army& source) {
  // A negative setting must become 0 before it turns into an unsigned count; otherwise it would be
  // huge and draw in every friend in range. With 3 shots, one enemy and four friends, two random
  // friends are added; with five enemies, two random ones are dropped. If friends run out as well,
  // there are fewer shots.
  const size_t shots = std::max(battle.cfg.skill_luanshe_target_num, 0);
  UnitList targets = FindTargets(battle, source, LUANSHE);
  UnitList friends = battle.GetArmyInRange(source, CalcShecheng(source), ARMY_FILTER::ALLY);
  while (targets.size() < shots && !friends.empty()) targets.push_back(TakeAny(friends, battle.random));
  while (targets.size() > shots) TakeAny(targets, battle.random);
  return targets;
}

}  // namespace

Task<> DoHuanshu(Battle& battle, l2_ui_army& source) {
  Pay(battle, source, HUANSHU);
  co_await battle.show.Effect(SkillEffect::HUANSHU, source, BATTLE_EFFECT::YAOSHU);
  for (l2_ui_army* target : FindTargets(battle, source, HUANSHU)) {
    co_await battle.show.Point(*target);
    if (!CalcSkillCommon(battle, source, *target)) {
      co_await WithstandSpell(battle, source, *target, "TIPS_HUANSHU_FAILD");
      // A target that withstands the spell costs the source its reward for that target only; the
      // others are still tried.
      continue;
    }
    co_await battle.show.Focus(*target);
    co_await Strike(battle, source, *target, battle.cfg.damage_huanshu, 0);
    AddShiqi(*target, -DrawDread(battle));
    co_await DefeatIfSpent(battle, source, *target);
    // Only a survivor is confused, so this has to follow the check for defeat. The reward below is
    // paid in both cases.
    if (!target->Dead()) {
      Confuse(*target);
      co_await battle.show.Line(1, "TIPS_HUANSHU_OK", *target);
    }
    co_await battle.show.Pause(1);
    co_await Reward(battle, source, 150);
  }
}

Task<> DoYaoshu(Battle& battle, l2_ui_army& source) {
  Pay(battle, source, YAOSHU);
  co_await battle.show.Effect(SkillEffect::YAOSHU, source, BATTLE_EFFECT::YAOSHU);
  for (l2_ui_army* target : FindTargets(battle, source, YAOSHU)) {
    co_await battle.show.PointAndFocus(*target);
    if (!CalcSkillCommon(battle, source, *target)) {
      co_await WithstandSpell(battle, source, *target, "TIPS_YAOSHU_FAILD");
      continue;
    }
    co_await Strike(battle, source, *target, battle.cfg.damage_yaoshu, 0);
    // Morale and training fall by separate draws, for example by 12 and 17.
    AddShiqi(*target, -DrawDread(battle));
    AddXunlian(*target, -DrawDread(battle));
    co_await DefeatIfSpent(battle, source, *target);
    co_await battle.show.Announce(1, "TIPS_YAOSHU_SHIQI_XUNLIAN_DOWN", *target);
    co_await Reward(battle, source, 150);
  }
}

Task<> DoLuosha(Battle& battle, l2_ui_army& source) {
  co_await Cast(battle, source, LUOSHA, "TLK_LUOSHA");
  for (l2_ui_army* target : FindTargets(battle, source, LUOSHA)) {
    co_await battle.show.PointAndFocus(*target);
    if (!CalcSkillCommon(battle, source, *target)) {
      co_await SeeThrough(battle, source, *target);
      continue;
    }
    co_await battle.show.Effect(SkillEffect::LUOSHI, *target, BATTLE_EFFECT::LUOSHI);
    co_await battle.show.Pause(1);
    // Read before the strike, so the target's formation at the moment of impact decides both
    // figures: SHANQIU takes damage_luosha_a with 0.3, any other formation damage_luosha_b with
    // 0.6.
    const bool at_home = target->Formation().type == ZHENXING_TYPE::SHANQIU;
    const int base = at_home ? battle.cfg.damage_luosha_a : battle.cfg.damage_luosha_b;
    co_await Strike(battle, source, *target, base, at_home ? 0.3f : 0.6f);
    co_await DefeatIfSpent(battle, source, *target);
    co_await Reward(battle, source, 100);
  }
}

Task<> DoShuiji(Battle& battle, l2_ui_army& source) {
  co_await Cast(battle, source, SHUIJI, "TLK_SHUIJI");
  // Worked out once, so the same weather counts for every target: a damage_shuiji of 500 gives 350
  // in fine weather, 400 under cloud and 450 in rain.
  const float base = battle.cfg.damage_shuiji * FloodFactor(battle.war.m_weather);
  co_await battle.show.Pause(1);
  for (l2_ui_army* target : FindTargets(battle, source, SHUIJI)) {
    co_await battle.show.Point(*target);
    co_await Flood(battle, source, *target, base);
    co_await battle.show.Pause(1);
  }
}

Task<> DoLuanshe(Battle& battle, l2_ui_army& source) {
  co_await Cast(battle, source, LUANSHE, "TLK_LUANSHE");
  bool fire = GetMenuV2(battle, source, /*beforemove=*/true).Find(HUOJIAN) != nullptr;
  for (l2_ui_army* target : WildTargets(battle, source)) {
    if (target->Dead()) continue;  // a friend may have fallen assisting an earlier shot
    // Once the draw fails, fire stays false for the rest of the volley and no more draws are made.
    // If it fails at the third shot, the first two burn and all later ones are plain.
    fire = fire && CalcHuoshi(battle, source.Hero());
    co_await DoAttackGongshiInternal(battle, source, *target, fire);
    // The source can die in the exchange, and a dead army must not go on shooting.
    if (source.Dead()) co_return;
  }
}

Task<> DoFenfa(Battle& battle, l2_ui_army& source) {
  co_await Cast(battle, source, FENFA, "TLK_FENFA");
  for (l2_ui_army* target : FindTargets(battle, source, FENFA)) {
    co_await DoAttackNormalAtom(battle, source, *target, /*assist=*/false);
    if (source.Dead()) co_return;
  }
}

}  // namespace quorvel
