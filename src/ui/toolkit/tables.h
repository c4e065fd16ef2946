#pragma once

#include <vector>

#include "core/records/battle.h"
#include "core/records/story.h"
#include "ui/toolkit/table_model.h"

namespace quorvel {

// One table for each kind of record, with a row for each entry of the list, in its order.
struct Listv3Helper {
  static TableModel FromHerolist(const std::vector<DataHero*>& herolist);
  static TableModel FromEditHerolist(const std::vector<DataHero*>& herolist);
  static TableModel FromCitylist(const std::vector<DataCity*>& citylist);
  static TableModel FromGrouplist(const std::vector<DataGroup*>& grouplist);
  // The rows are `TechData::ItemList`.
  static TableModel FromTechlist(const DataGroup& group);
  static TableModel FromItemlist(const std::vector<int>& itemlist);
  static TableModel FromDataArmylist(const ArmyList& armylist);
  static TableModel FromPrebattleArmylist(const ArmyList& armylist);
  static TableModel FromGuanzhilist(const std::vector<DataGuanzhi>& guanzhilist);
  static TableModel FromGuanzhiHerolist(const std::vector<DataHero*>& herolist, const GuanzhiInfo& cur_guanzhi);
  // Takes the units' army records.
  static TableModel FromL2Armylist(const ArmyList& armylist);
  // A row's index is its skill's id less one.
  static TableModel FromSkilllist();
  // The empty formation gets no row.
  static TableModel FromFormatlist(const std::vector<int>& zxlist);
};

}  // namespace quorvel
