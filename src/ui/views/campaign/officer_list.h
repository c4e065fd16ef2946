#pragma once

#include "ui/views/war/officer_panel.h"

namespace quorvel {

// One officer of `l1_ui_herolist`, in two lines.
class l1_ui_hero_cell : public Button {
 public:
  explicit l1_ui_hero_cell(DataHero& officer);
  void SetHighlighted(bool on) { SetSkin(theme::RowButton(on)); }

  DataHero& hero;
};

// A plain scrolling list of officers ("officer_<id>") under the captions of its figures, to pick from, with an
// officer panel attached.
class l1_ui_herolist : public Panel {
 public:
  explicit l1_ui_herolist(l1_ui_heroinfo& detail);

  void Show(const std::vector<DataHero*>& heros, int select_num_min, int select_num_max, bool force_select);
  void SetSelectedHero(const std::vector<DataHero*>& list);

  std::vector<DataHero*> SelectedHeroList;  // in the order picked
  bool HeroClicked = false, YesClicked = false, NoClicked = false;
  std::function<void(const std::vector<DataHero*>&)> OnBtnOk;
  Action OnBtnBack;

 private:
  void OnCell(DataHero& hero);
  bool Select(DataHero& hero);
  void Finish(bool accepted);

  l1_ui_heroinfo& detail_;
  TitleBar& bar_;
  Image& captions_;
  ScrollView& list_;
  Button& ok_;
  std::vector<l1_ui_hero_cell*> cells_;
  int min_ = 0, max_ = 0;
};

}  // namespace quorvel
