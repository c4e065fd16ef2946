#pragma once

#include <array>

#include "core/records/battle.h"
#include "ui/toolkit/record_pictures.h"
#include "ui/toolkit/table_view.h"
#include "ui/views/war/formation_picker.h"
#include "ui/views/war/terrain_minimap.h"

namespace quorvel {

// The two sides of a coming battle and the player's armies. The caller polls the flags, and clears those it serves.
class ui_prebattle : public Page {
 public:
  static constexpr int m_maxhero = 10;

  ui_prebattle(ui_listv3& table, ui_zhenxing& formations, ui_l2mapview& preview);

  // `group` is the player's faction in this battle; a defender cannot go back.
  void Show(DataBattle& battle, DataGroup& group);
  // Makes these the player's armies in the record, with as much of the food they need as the faction has.
  void SetHero(ArmyList armies);
  void RefreshUI();
  void Close() { SetActive(false); }

  bool YesClicked = false, NoClicked = false, SelectHero = false, AttackerAllies = false, DefenderAllies = false;
  bool L2MapviewClicked = false, EnemyDetailClicked = false;

 private:
  // Rows shown at once: all the armies fit beside the map in landscape.
  static constexpr int kRowsInPortrait = 5, kRowsInLandscape = m_maxhero;

  struct Side {
    Image *flag, *ally_flag;
    Text *name, *ally_name, *first, *second, *total;
  };
  struct ArmyRow {
    Row* line;
    Text *name, *soldiers;
    Button* formation;
    ui_formatimg* diagram;
  };

  void Update() override;
  void BuildSides(Node& parent);
  void BuildArmies(Node& parent);
  ArmyRow AddArmyRow(Node& parent, int index);
  void ShowSide(const Side& side, bool attacker);
  void ShowArmy(const ArmyRow& row, const DataArmy* army);
  void ShowEnemy();
  void Finish(bool& result);
  Task<> SelecZhenxing(DataHero& hero);
  bool Attacking() const { return m_battle->m_groupa_id == m_mygroup->id; }
  ArmyList& OwnArmies() const { return Attacking() ? m_battle->m_groupa_armylist : m_battle->m_groupb_armylist; }
  DataArmy* ArmyInRow(int index) const;

  ui_listv3& table_;
  ui_zhenxing& m_uizhenxing;
  ui_l2mapview& preview_;
  Side attacker_{}, defender_{};
  std::array<ArmyRow, kRowsInLandscape> rows_{};
  int shown_rows_ = kRowsInPortrait;
  ui_minimap_render* m_minimap;
  Slider* m_slider;
  Text* m_liang_require;
  Button *m_btnok, *m_selecthero, *m_btn_allies;
  DataBattle* m_battle = nullptr;
  DataGroup* m_mygroup = nullptr;
  int m_binliang_req = 0;
};

}  // namespace quorvel
