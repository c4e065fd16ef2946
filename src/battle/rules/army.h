#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/records/battle.h"
#include "core/records/reference_tables.h"
#include "engine/base/event.h"

namespace quorvel {

class l2_battle_map;

enum class AI_ATTACK_TYPE { NONE = 0, FOOT = 1, ARCHER = 2 };

// What a setter of a unit has just changed.
enum class ArmyField { kCell, kDir, kZhenxing, kTroops, kShiqi, kQili, kActed, kGray, kHunluan, kDead, kLeave };

// One army on the grid. It writes through to its war record and its officer; its picture observes `changed`.
class l2_ui_army {
 public:
  // The officer must be linked into a story.
  l2_ui_army(DataArmy& record, l2_battle_map& grid);
  l2_ui_army(const l2_ui_army&) = delete;
  l2_ui_army& operator=(const l2_ui_army&) = delete;

  DataArmy& Record() const { return record_; }
  DataHero& Hero() const { return *record_.m_hero; }
  int ArmyId() const { return Hero().id; }
  const std::string& Name() const { return Hero().Name(); }
  std::string DebugName() const;
  std::string ToColorStr() const { return Hero().ToColorStr(); }
  DataGroup* Group() const { return Hero().group; }
  bool IsHuman() const;
  bool isAttacker() const { return record_.m_attacker; }
  bool IsEnemyOf(const l2_ui_army& other) const { return isAttacker() != other.isAttacker(); }
  bool isSkill(SKILL skill) const { return Hero().isSkill(skill); }

  GRIDXY GridXY() const { return record_.m_gridxy; }
  DIR Dir() const { return record_.m_dir; }
  int Zhenxing() const { return Hero().format; }
  const FormatInfo& Formation() const { return *formation_; }
  int Shibing() const { return Hero().soldier; }
  int Shangbing() const { return record_.m_shangbing; }
  int Shiqi() const { return Hero().shiqi; }
  int Xunlian() const { return Hero().xunlian; }
  int Qili() const { return Hero().qili; }
  bool Sugong() const { return record_.m_sugong; }
  bool Moved() const { return record_.m_moved; }
  bool Acted() const { return record_.m_acted; }
  bool Gray() const { return gray_; }
  bool Hunluan() const { return record_.m_hunluan; }
  bool Dead() const { return record_.m_dead; }
  bool Leave() const { return record_.m_leave; }
  bool OnField() const { return !Dead() && !Leave(); }
  bool CanAct() const { return OnField() && !Acted() && !Hunluan(); }

  // Keeps the grid's occupancy in step; `GRIDXY::Invalid` takes the army off its cell.
  void SetGridXY(GRIDXY cell);
  void SetDir(DIR dir);
  void SetZhenxing(int formation);
  void SetShibing(int soldiers);
  void SetShangbing(int wounded);
  void SetShiqi(int morale);
  void SetQili(int points);
  void SetSugong(bool sugong) { record_.m_sugong = sugong; }
  void SetMoved(bool moved) { record_.m_moved = moved; }
  // Also sets the grey look.
  void SetActed(bool acted);
  void SetGray(bool gray);
  // A confused army has no formation, and gets its own back with its wits.
  void SetHunluan(bool confused);
  // Both empty its cell, for good.
  void SetDead();
  void SetLeave();

  Event<ArmyField> changed;

  bool Buzhen = false;  // has changed formation today with the skill of that name

  // The computer's notes.
  bool AI_Defend = false;
  int AI_Point = 0;  // the value of the defence point it was posted on
  AI_ATTACK_TYPE m_attacktype = AI_ATTACK_TYPE::NONE;

 private:
  template <class Value>
  void Change(Value& field, Value value, ArmyField which);
  void LookUpFormation();
  void VacateCell();

  DataArmy& record_;
  l2_battle_map& grid_;
  const FormatInfo* formation_ = nullptr;
  std::optional<FormatInfo> stand_in_;  // for a table that lacks the formation
  int m_org_zhenxing;
  bool gray_ = false;
};

using UnitList = std::vector<l2_ui_army*>;

std::vector<GRIDXY> CellsOf(const UnitList& armies);

// The formation's picture for a facing at column x and row y, counted from the top: 0 empty, 1 men, 2 the commander.
int GetCellPresent(const FormatInfo& formation, DIR dir, int x, int y);

}  // namespace quorvel
