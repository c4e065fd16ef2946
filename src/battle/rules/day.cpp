/*
 * Carries a battle from one day to the next and keeps its weather, wind and fires. OnOneDay counts
 * the day down and redraws the weather before UpdateFire, which reads the weather and wind stored
 * in battle.war. Then it takes one list of the armies and works through it, so an army that burns
 * to death stays in that list and is told apart by Dead(). Food is eaten last.
 */
#include "battle/rules/day.h"

#include <algorithm>

#include "battle/rules/defeat.h"
#include "battle/rules/formulas.h"
#include "campaign/rules/military.h"

namespace quorvel {
namespace {

using namespace l2_helper;

constexpr int kRestGain = 2;
constexpr float kLastStandShare = 0.33f;

// The chance of rain falls from 0.35 at position 0 to 0.05 at position 1. At 0.5 it is 0.2, and
// the second roll halves each branch: 10% heavy rain, 10% rain, 40% cloud, 40% fine.
WEATHER DrawWeather(const Battle& battle) {
  const float rain_chance = 0.35f - 0.3f * std::clamp(battle.war.m_defend_city->m_vpos_normalize, 0.0f, 1.0f);
  const bool rain = battle.Roll(rain_chance);
  const bool heavy = battle.Roll(0.5f);
  if (rain) return heavy ? WEATHER::HEAVYRAIN : WEATHER::RAIN;
  return heavy ? WEATHER::CLOUD : WEATHER::FINE;
}

Task<> WinHearts(Battle& battle, l2_ui_army& army) {
  if (army.Hunluan() || !army.isSkill(SKILL::GONGXIN)) co_return;
  UnitList enemies = battle.GetArmyInRange(army, 1, ARMY_FILTER::ENEMY);
  // Armies with the same skill cannot be swayed. They go before the emptiness test, so that
  // nothing is shown when no other enemy is near.
  std::erase_if(enemies, [](const l2_ui_army* enemy) { return enemy->isSkill(SKILL::GONGXIN); });
  if (enemies.empty()) co_return;
  co_await battle.show.Focus(army);
  co_await battle.show.Effect(SkillEffect::GONGXIN, army);
  int total = 0;
  for (l2_ui_army* enemy : enemies) {
    const int swayed = CalcGongxin2(army, *enemy);
    if (swayed < 1) continue;
    enemy->SetShibing(enemy->Shibing() - swayed);
    army.SetShibing(army.Shibing() + swayed);
    total += swayed;
    co_await battle.show.Soldiers(*enemy, -swayed);
  }
  if (total > 0) co_await battle.show.Soldiers(army, total);
}

bool Rests(const Battle& battle, const l2_ui_army& army) {
  if (battle.IsShelter(army.GridXY())) return true;
  // Out of shelter, the skill lets an army rest below 33% of its maximum: 3000 of 10000 rests,
  // 3400 does not.
  return army.isSkill(SKILL::NIJING) &&
         static_cast<float>(army.Shibing()) / CalcMaxShibing(army.Hero()) < kLastStandShare;
}

void AddTili(DataHero& hero, int stamina) { hero.tili = std::clamp(hero.tili + stamina, 0, DataHero::kTiliMax); }

Task<> Rest(Battle& battle, l2_ui_army& army) {
  if (army.Shangbing() > 0 && !army.Hunluan()) {
    co_await battle.show.Focus(army);
    co_await battle.show.Pause(0.5f);
    co_await battle.show.Soldiers(army, CalcUpdateHuifuShangbing(army));
  }
  // Confusion only keeps the wounded from returning; these two gains come regardless, each held at
  // its maximum.
  AddTili(army.Hero(), kRestGain);
  army.SetQili(std::min(army.Qili() + kRestGain, CalcMaxQili(army.Hero())));
}

Task<> Burn(Battle& battle, l2_ui_army& army) {
  const int loss = CalcUpdateHuoDamage(battle, army);
  if (loss == 0) co_return;
  co_await battle.show.Focus(army);
  co_await battle.show.Soldiers(army, -loss);
  // Nothing here subtracts the loss; this test relies on its having been taken off already.
  if (army.Shibing() > 0) co_return;
  co_await battle.show.Box("TIPS_ARMY_KILLED_BY_FIRE", army);
  doArmyDead(battle, army);
}

// Whether it succeeds or not, it takes the army's day.
Task<> Rally(Battle& battle, l2_ui_army& army) {
  const bool recovers = army.isSkill(SKILL::CHENZHUO) || CalcRetrieveFromSkillCommon(battle, army);
  co_await battle.show.Focus(army);
  if (recovers) {
    co_await battle.show.Pause(0.1f);
    army.SetHunluan(false);
    co_await battle.show.Line(1, "TIPS_ARMY_RETRIEVED_FROM_CONFUSE", army);
  }
  co_await battle.show.Pause(recovers ? 1.5f : 1);
  army.SetActed(true);
}

// Allies bring their own food.
void Eat(const DataBattle& war, bool attacker, int& food) {
  const int soldiers = war.GetShibing(attacker, /*arrived=*/true, /*marching=*/false, /*with_allies=*/false);
  // The inner max keeps a negative need from adding food, and the outer one stops at nothing: 50
  // in store against a need of 80 leaves 0.
  food = std::max(food - std::max(CalcBinliangNeed(soldiers, 1, attacker), 0), 0);
}

}  // namespace

Task<> UpdateWeather(Battle& battle, WEATHER weather) {
  battle.war.m_weather = weather == WEATHER::NONE ? DrawWeather(battle) : weather;
  // The upper bound is not drawn itself, hence the 1 added to include WIND_315.
  battle.war.m_wind_dir = WIND_DIR{battle.random.Range(0, static_cast<int>(WIND_DIR::WIND_315) + 1)};
  return battle.show.Tell<battle_event::WeatherChanged>();
}

void UpdateFire(Battle& battle) {
  const WEATHER weather = battle.war.m_weather;
  if (battle.Raining()) return battle.grid.RandomFireClosed(weather == WEATHER::RAIN ? 0.6f : 0.8f, battle.random);
  const bool fine = weather == WEATHER::FINE;
  // Spreading comes before dying out, so a fire may spread and go out in the same night. Rain
  // skips the spreading.
  battle.grid.RandomFireRunning(battle.war.m_wind_dir, fine ? 0.5f : 0.4f, battle.random);
  battle.grid.RandomFireClosed(fine ? 0.3f : 0.4f, battle.random);
}

Task<bool> OnOneDay(Battle& battle) {
  DataBattle& war = battle.war;
  --war.m_remaintime;
  co_await battle.show.Tell<battle_event::DayChanged>();
  co_await battle.show.Tell<battle_event::GameTip>();
  co_await UpdateWeather(battle, WEATHER::NONE);
  UpdateFire(battle);
  co_await battle.show.Announce(2, "TIPS_DAY", DataBattle::kWarDays + 1 - war.m_remaintime);

  const UnitList armies = battle.Units();
  // All swaying ends before the first army rests or burns, so those steps work with the soldiers
  // it left.
  for (l2_ui_army* army : armies) co_await WinHearts(battle, *army);
  for (l2_ui_army* army : armies) {
    if (Rests(battle, *army)) co_await Rest(battle, *army);
    if (battle.grid.GetFire(army->GridXY())) co_await Burn(battle, *army);
    // Burn may just have destroyed the army, and a dead one must not be shown rallying.
    if (army->Hunluan() && !army->Dead()) co_await Rally(battle, *army);
    AddTili(army->Hero(), army->Hero().GetItemAttrValueInt(ITEM_ATTR_PREFIX::RC_HP));
    co_await battle.show.Totals();
  }
  Eat(war, /*attacker=*/true, war.m_groupa_bingliang);
  Eat(war, /*attacker=*/false, war.m_groupb_bingliang);
  co_await battle.show.Totals();
  co_return std::ranges::any_of(armies, &l2_ui_army::Dead);
}

}  // namespace quorvel
