/*
 * Chooses the formation an army should take for attack, defence or marching, and changes to it.
 * The choosers rate the officer's known formations, some of them weighted by the ground, and pass
 * the winner to TakeFormation. The first two choosers also set m_attacktype, which later picks the
 * attacks, so they must run before an attack is chosen. An officer who knows no formation keeps
 * the present one and doesn't lose the turn.
 */
#include "battle/ai/formations.h"

#include <algorithm>

#include "battle/ai/positions.h"
#include "battle/rules/formulas.h"

namespace quorvel::tactics {
namespace {

constexpr int kWaterFormation = 12;
constexpr int kLeastForMelee = 2000;

using Figure = int (FormatInfo::*)(const DataGroup*) const;

// The best formations by a melee figure and by an archery one; null for an officer who knows none.
struct BestPair {
  const FormatInfo* melee = nullptr;
  const FormatInfo* archery = nullptr;
};

// On CHENG the formation's terrain table is not consulted: the factor is the battle's wall value,
// halved for formation 12.
float TerrainFactor(const Battle& battle, const FormatInfo& formation, TERRAIN terrain) {
  if (terrain != TERRAIN::CHENG) return formation.ztd->attackvalue[static_cast<size_t>(terrain)];
  return l2_helper::WallValue(battle) * (formation.id == kWaterFormation ? 0.5f : 1);
}

BestPair BestOnGround(const Battle& battle, const l2_ui_army& army, Figure melee, Figure archery) {
  const TERRAIN terrain = battle.grid.GetTerrian(army.GridXY());
  const auto worth = [&](const FormatInfo* formation, Figure figure) {
    return TerrainFactor(battle, *formation, terrain) * (formation->*figure)(army.Group());
  };
  BestPair best;
  for (const FormatInfo* formation : KnownFormations(battle, army)) {
    // On SHUI the water formation wins outright, both for melee and for archery, without comparing
    // worths.
    if (formation->id == kWaterFormation && terrain == TERRAIN::SHUI) return {formation, formation};
    // The first formation known fills both places. A water formation in the melee place gives way
    // to the next one in both places, whatever their worths.
    if (!best.melee || best.melee->id == kWaterFormation) best = {formation, formation};
    // With >= a later formation wins a tie: of worths 120, 150 and 150 the third is taken.
    if (worth(formation, melee) >= worth(best.melee, melee)) best.melee = formation;
    if (worth(formation, archery) >= worth(best.archery, archery)) best.archery = formation;
  }
  return best;
}

// Among equally common ones, the one met first.
TERRAIN CommonestTerrain(const Battle& battle, const CellList& cells) {
  const auto terrain_of = [&](GRIDXY cell) { return battle.grid.GetTerrian(cell); };
  const auto count = [&](GRIDXY cell) { return std::ranges::count(cells, terrain_of(cell), terrain_of); };
  // The maximum of an empty list is undefined, so the caller must pass at least one cell. The
  // caller here passes two or more.
  return terrain_of(std::ranges::max(cells, {}, count));
}

}  // namespace

std::vector<const FormatInfo*> KnownFormations(const Battle& battle, const l2_ui_army& army) {
  std::vector<const FormatInfo*> formations;
  for (int id : army.Hero().formatlist) {
    if (const FormatInfo* formation = battle.story.GetZhenxingInfo(id)) formations.push_back(formation);
  }
  return formations;
}

Task<> TakeFormation(Battle& battle, l2_ui_army& army, int formation) {
  if (formation == army.Zhenxing()) co_return;
  co_await battle.show.Tell<battle_event::CommandGiven>(&army, L2ARMYCMD::ZHENXING, GRIDXY::Invalid);
  army.SetZhenxing(formation);
  if (!army.isSkill(SKILL::BUZHEN)) army.SetActed(true);
}

Task<> ChangeZhenxingForDefend(Battle& battle, l2_ui_army& army) {
  const BestPair best = BestOnGround(battle, army, &FormatInfo::Fangyu, &FormatInfo::Gongfang);
  if (!best.melee) co_return;
  // Both figures come from the archery choice, and the margin must be more than 2: Gongfang 10
  // against Fangyu 13 means foot, against 12 it means the bow. The formation taken is the melee
  // one either way.
  const bool foot =
      army.Shibing() >= kLeastForMelee && best.archery->Gongfang(army.Group()) + 2 < best.archery->Fangyu(army.Group());
  army.m_attacktype = foot ? AI_ATTACK_TYPE::FOOT : AI_ATTACK_TYPE::ARCHER;
  co_await TakeFormation(battle, army, best.melee->id);
}

Task<> ChangeBestZhenxingForAttack(Battle& battle, l2_ui_army& army) {
  const BestPair best = BestOnGround(battle, army, &FormatInfo::Gongji, &FormatInfo::Gonggong);
  if (!best.melee) co_return;
  // Here the bare figures are compared, without the ground, and a tie goes to foot. The formation
  // then follows the way of fighting chosen.
  const bool foot = best.melee->Gongji(army.Group()) >= best.archery->Gonggong(army.Group());
  army.m_attacktype = foot ? AI_ATTACK_TYPE::FOOT : AI_ATTACK_TYPE::ARCHER;
  co_await TakeFormation(battle, army, (foot ? best.melee : best.archery)->id);
}

Task<> AIChangeBestZhenxing(Battle& battle, l2_ui_army& army) {
  const std::vector<const FormatInfo*> known = KnownFormations(battle, army);
  if (known.empty()) co_return;
  // A defending army is rated by its bow even if m_attacktype says foot. On equal figures the
  // formation learned first wins, unlike in BestOnGround.
  const bool bow = army.AI_Defend || army.m_attacktype == AI_ATTACK_TYPE::ARCHER;
  const FormatInfo* best = std::ranges::max(known, {}, [&](const FormatInfo* formation) {
    return bow ? formation->Gonggong(army.Group()) : formation->Gongji(army.Group());
  });
  co_await TakeFormation(battle, army, best->id);
}

Task<> ChangeZhengxingForMoving(Battle& battle, l2_ui_army& army, CellList path) {
  // An index of 0 or less leaves at most one cell of the path within the day's reach, too little
  // to change for. An index of 3 keeps the first four cells.
  const int last = TestMoving(battle, army, army.GridXY(), path);
  if (last <= 0) co_return;
  path.resize(last + 1);
  const TERRAIN terrain = CommonestTerrain(battle, path);
  if (terrain == TERRAIN::CHENG || terrain == TERRAIN::GUAN) co_return;
  const ZHENXING_TYPE type = l2_helper::Terrain2ZhengxingType(terrain);
  // The search starts from the present formation. If that has the wrong type, the first known one
  // of the right type replaces it, and after that only a strictly faster one does. So no turn is
  // spent on a change that brings no more speed.
  const FormatInfo* best = &army.Formation();
  for (const FormatInfo* formation : KnownFormations(battle, army)) {
    if (formation->type != type) continue;
    if (best->type != type || formation->Jidong(army.Group()) > best->Jidong(army.Group())) best = formation;
  }
  if (best == &army.Formation()) co_return;
  co_await TakeFormation(battle, army, best->id);
  co_await battle.show.Pause(0.1f);
}

}  // namespace quorvel::tactics
