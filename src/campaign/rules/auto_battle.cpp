/*
 * Fights out a war by repeated exchanges of blows and keeps the battle record up to date. The
 * sides take turns, defenders first: in a side's turn each of its armies strikes one random enemy,
 * and a target that survives strikes back. When the attackers' turn ends, time passes and late
 * armies enter. It ends when a side has no army left on the field or time runs out.
 */
#include "campaign/rules/auto_battle.h"

#include "campaign/rules/experience.h"
#include "campaign/rules/war.h"
#include "engine/base/numbers.h"

namespace quorvel {
namespace {

constexpr float kAttackersStrength = 0.7f;
constexpr int kExpOfStrike = 15;
constexpr int kSlowDaysFrom = 15;

// Goes through the whole side each day, so it must skip the armies that are already on the field
// or dead.
void Arrive(const DataBattle& battle, const ArmyList& side, ArmyList& field) {
  for (DataArmy* army : side) {
    if (!army->m_dead && battle.HasArrived(*army) && std::ranges::count(field, army) == 0) field.push_back(army);
  }
}

bool RemoveIfDestroyed(DataArmy& army, ArmyList& field) {
  army.m_dead = army.m_hero->soldier <= 0;
  if (army.m_dead) std::erase(field, &army);
  return army.m_dead;
}

void AddMerit(DataHero& hero) { AddYongming(hero, 15 * hero.grow + 150); }

}  // namespace

void DoAttack(DataArmy& source, DataArmy& dest, float coe) {
  const DataHero& striker = *source.m_hero;
  DataHero& struck = *dest.m_hero;
  // Training halves the damage at best: 1 at a `xunlian` of 0, 0.75 at 50 and 0.5 at 100.
  const float exposure = (1 - struck.xunlian / 100.0f) * 0.5f + 0.5f;
  // Skills of 80 and 70 with a `shiqi` of 80 give 1200. Against a `xunlian` of 50 that is 900, and
  // 630 with the attackers' 0.7.
  const int force = ToInt((striker.WU() + striker.Zhi()) * 10 * striker.shiqi / 100.0f * exposure * coe);
  const int losses = std::max(0, std::min(force, struck.soldier));
  // Part of the losses are wounded, who come back after the war; the rest are gone.
  dest.m_shangbing += ToInt(GameRandom().Range(0.3f, 0.8f) * losses);
  struck.soldier -= losses;
}

AutoBattle::AutoBattle(DataBattle& battle) : battle_(battle) {
  battle.m_win = false;
  battle.m_remaintime = DataBattle::kWarDays - std::max(FindFirstInDays2War(battle.m_groupa_armylist),
                                                        FindFirstInDays2War(battle.m_groupb_armylist));
  BeginDay();
}

void AutoBattle::BeginDay() {
  // When time runs out `m_win` is still false, so the defenders have held the city.
  decided_ = battle_.m_remaintime <= 0;
  Arrive(battle_, battle_.m_groupa_armylist, attackers_);
  Arrive(battle_, battle_.m_groupb_armylist, defenders_);
}

void AutoBattle::Strike(DataArmy& source, DataArmy& dest) {
  // The weight depends on the side, so attackers also strike back at 0.7.
  DoAttack(source, dest, std::ranges::count(attackers_, &source) > 0 ? kAttackersStrength : 1);
  AddExp(*source.m_hero, kExpOfStrike);
}

bool AutoBattle::LearnFormation(DataHero& victor, int formation) {
  if (formation == FormatInfo::FORMAT_NONE || victor.CheckZhenxingAvalid(formation)) return false;
  if (!CalcGetFormation(victor, 0)) return false;
  victor.SetZhenxingAvalid(formation);
  learned_ = formation;
  return true;
}

// Must not be called once the war is decided, as it needs an army on both sides.
DataHero* AutoBattle::Exchange() {
  ArmyList& own = defenders_turn_ ? defenders_ : attackers_;
  ArmyList& enemies = defenders_turn_ ? attackers_ : defenders_;
  DataArmy& army = *own[turn_];
  DataArmy& target = *GameRandom().Pick(enemies);
  bool learned = false;
  Strike(army, target);
  if (RemoveIfDestroyed(target, enemies)) {
    AddMerit(*army.m_hero);
    learned = defenders_turn_ && LearnFormation(*army.m_hero, target.m_hero->format);
  } else {
    Strike(target, army);
    RemoveIfDestroyed(army, own);
    AddMerit(*target.m_hero);
  }
  // A destroyed army has left the list, so the next one has moved into its place: if B falls in A,
  // B, C, then `turn_` already points to C.
  if (!army.m_dead) ++turn_;
  NextTurn();
  return learned ? army.m_hero : nullptr;
}

void AutoBattle::NextTurn() {
  decided_ = attackers_.empty() || defenders_.empty();
  battle_.m_win = defenders_.empty();
  if (decided_ || turn_ < (defenders_turn_ ? defenders_ : attackers_).size()) return;
  turn_ = 0;
  defenders_turn_ = !defenders_turn_;
  if (!defenders_turn_) return;
  // Time runs faster early on: 17 days left become 15, then 14.
  battle_.m_remaintime -= battle_.m_remaintime > kSlowDaysFrom ? 2 : 1;
  BeginDay();
}

}  // namespace quorvel
