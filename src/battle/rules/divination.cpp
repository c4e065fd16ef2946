/*
 * Carries out a divination, in which one army drawn from the whole battle meets one omen drawn by
 * weight. DoZhanbu pays the cost, picks the army, lets DrawOmen choose among the omens possible
 * for it, and runs the one chosen. The omens share one signature, so that they can lie in one list
 * of function pointers. The chosen army may be the diviner's own, which is why the source is
 * checked again before its reward.
 */
#include "battle/rules/defeat.h"
#include "battle/rules/formulas.h"
#include "battle/rules/stratagem_steps.h"
#include "battle/rules/stratagems.h"

namespace quorvel {
namespace {

using namespace stratagem;

// At 98 an ability can still rise to 99; at 99 its omen is no longer drawn.
constexpr int kHighestRaisable = 98;

// What Heaven does to the army it has chosen.
using Omen = Task<> (*)(Battle& battle, l2_ui_army& diviner, l2_ui_army& army);

Task<> Blaze(Battle& battle, l2_ui_army&, l2_ui_army& army) {
  co_await battle.show.Sound(BATTLE_EFFECT::FIRE);
  // The omen does not put the fire out again, so the cell can go on burning and spreading when the
  // day changes.
  battle.grid.SetFire(army.GridXY(), true);
  co_await battle.show.Say(army, "TLK_ZHANBU_FIRE");
  co_await battle.show.Pause(1);
  co_await battle.show.Soldiers(army, -l2_helper::CalcUpdateHuoDamage(battle, army));
}

Task<> Desertion(Battle& battle, l2_ui_army&, l2_ui_army& army) {
  co_await battle.show.Sound(BATTLE_EFFECT::BAD_DOWN);
  co_await battle.show.Box("TLK_ZHANBU_LEAVE", army);
  co_await DoLeaveInternal(battle, army);
}

Task<> Bless(Battle& battle, l2_ui_army& army, const char* key, int amount) {
  co_await battle.show.Sound(BATTLE_EFFECT::RECOVER);
  co_await battle.show.Box(key, army, amount);
}

Task<> Prowess(Battle& battle, l2_ui_army&, l2_ui_army& army) {
  co_await Bless(battle, army, "TLK_ZHANBU_WU_ADD", 1);
  // The raise starts from the field wu, the same value that DrawOmen held against the limit.
  army.Hero().SetWU_base(army.Hero().wu + 1);
}

Task<> Wisdom(Battle& battle, l2_ui_army&, l2_ui_army& army) {
  co_await Bless(battle, army, "TLK_ZHANBU_ZHI_ADD", 1);
  army.Hero().SetZhi_base(army.Hero().zhi + 1);
}

Task<> Recovery(Battle& battle, l2_ui_army&, l2_ui_army& army) {
  // The number of wounded is read before Heal, so the message tells how many there were.
  co_await Bless(battle, army, "TLK_ZHANBU_SHANGBING_RECOVERED", army.Shangbing());
  co_await Heal(battle, army);
}

Task<> Thunder(Battle& battle, l2_ui_army& diviner, l2_ui_army& army) {
  co_await battle.show.Effect(SkillEffect::LEIJI, army, BATTLE_EFFECT::LEIJI);
  co_await Strike(battle, diviner, army, battle.cfg.damage_thurder, 0);
  co_await battle.show.Box("TLK_ZHANBU_PILI", army);
}

Task<> Torrent(Battle& battle, l2_ui_army& diviner, l2_ui_army& army) {
  co_await battle.show.Effect(SkillEffect::SHUIJI, army, BATTLE_EFFECT::SHUIJI);
  co_await battle.show.Pause(1);
  co_await battle.show.Box("TLK_ZHANBU_SHUIJI", army);
  co_await Strike(battle, diviner, army, FloodDamage(battle.cfg.damage_shuiji, army), 0);
}

Task<> Treasure(Battle& battle, l2_ui_army&, l2_ui_army& army) {
  const DataHero& hero = army.Hero();
  // The upper bound is left out: abilities that add up to 300 bring 0 to 299 gold.
  const int gold = battle.random.Range(0, hero.WU() + hero.Zhi() + hero.Zheng() + hero.Mei());
  co_await battle.show.Sound(BATTLE_EFFECT::RECOVER);
  co_await battle.show.Say(army, "TLK_ZHANBU_GOLD_ADD", gold);
  if (army.Group()) army.Group()->gold += gold;
}

Omen DrawOmen(const Battle& battle, const l2_ui_army& diviner, const l2_ui_army& army) {
  const bool afloat = battle.grid.GetTerrian(army.GridXY()) == TERRAIN::SHUI;
  std::vector<Omen> lots;
  // An omen enters the list once for each unit of its weight. For a healthy enemy army on dry land
  // in dry weather, with both abilities below the limit, there are 10 + 5 + 1 + 1 + 9 = 26 lots,
  // and Blaze has 10 of them.
  const auto add = [&](Omen omen, size_t count, bool possible) { lots.insert(lots.end(), possible ? count : 0, omen); };
  add(Blaze, 10, !afloat && battle.Dry());
  // The diviner's own army does not desert.
  add(Desertion, 5, &army != &diviner);
  add(Prowess, 1, army.Hero().wu <= kHighestRaisable);
  add(Wisdom, 1, army.Hero().zhi <= kHighestRaisable);
  add(Recovery, 10, army.Shangbing() > 0);
  add(Thunder, 3, battle.Raining());
  add(Torrent, 7, afloat && !army.isSkill(SKILL::SHUISHEN));
  // Possible for every army, so the list is never empty when Pick draws from it.
  add(Treasure, 9, true);
  return battle.random.Pick(lots);
}

}  // namespace

Task<> DoZhanbu(Battle& battle, l2_ui_army& source) {
  Pay(battle, source, L2ARMYCMD::ZHANBU);
  co_await battle.show.FlySkill(source, "SKILL_ZHANBU");
  l2_ui_army& army = *battle.random.Pick(battle.Units());
  const Omen omen = DrawOmen(battle, source, army);
  co_await battle.show.PointAndFocus(army);
  // Remembered so that only an army which lost its last soldiers to this omen is destroyed below.
  const bool had_soldiers = army.Shibing() > 0;
  co_await omen(battle, source, army);
  // Nobody has beaten it, so nobody takes its officer or gains by it.
  if (had_soldiers && army.Shibing() == 0) doArmyDead(battle, army);
  if (!source.Dead()) co_await Reward(battle, source, 150);
}

}  // namespace quorvel
