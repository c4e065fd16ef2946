#pragma once

#include "core/records/battle.h"
#include "core/records/story.h"
#include "ui/toolkit/table_view_base.h"

namespace quorvel {

// The tables of `ui_listv2`: no tabs, Chinese captions, and sorting by key or by the text as it stands.
struct listv2_celllist {
  static TableModel FromHerolist(const std::vector<DataHero*>& herolist);
  // Takes the units' army records.
  static TableModel FromL2Armylist(const ArmyList& armylist);
  static TableModel FromDataArmylist(const ArmyList& armylist);
  // Fallen factions get no row; picks still index the list.
  static TableModel FromGrouplist(const std::vector<DataGroup*>& grouplist);
  static TableModel FromCitylist(const std::vector<DataCity*>& citylist);
  static TableModel FromTechlist(const DataGroup& group);
  static TableModel FromItemlist(const std::vector<int>& itemlist);
  static TableModel FromEditHerolist(const std::vector<DataHero*>& herolist);
  static TableModel FromGuanzhilist(const std::vector<DataGuanzhi>& guanzhilist);
};

// A table view without tabs: the first column stays and the others scroll. OK appears only for a valid choice, and
// the sort column carries over from one table to the next.
class ui_listv2 : public TableViewBase {
 public:
  explicit ui_listv2(int header_count = 5);

 private:
  void OnShow() override { m_ok->SetActive(false); }
  ColumnPage LayOutColumns(float width) override;
  void RefreshUIYesNo() override { m_ok->SetActive(SelectionAllowed()); }

  int header_count_;
};

}  // namespace quorvel
