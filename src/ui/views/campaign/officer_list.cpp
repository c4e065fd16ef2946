#include "ui/views/campaign/officer_list.h"

#include "core/records/display_names.h"
#include "engine/base/engine_log.h"
#include "ui/toolkit/table_cells.h"
#include "ui/toolkit/table_view.h"

namespace quorvel {

l1_ui_hero_cell::l1_ui_hero_cell(DataHero& officer) : Button(theme::RowButton(false)), hero(officer) {
  using namespace cells;
  const std::vector<Cell> lines[] = {{hero.Name(), RulerName(hero.group, "-"), NameOf(hero.city),
                                      NameOf(Formation(hero.format)), GetDandangString(hero.dandang)},
                                     {hero.WU_UI(), hero.ZHI_UI(), hero.ZHENG_UI(), hero.MEI_UI(), hero.Zhong_UI(),
                                      hero.soldier, hero.shiqi, hero.xunlian}};
  Extent(28);
  Node& column = Add<Column>("lines").Fill(2);
  for (const std::vector<Cell>& line : lines) {
    Row& row = column.Add<Row>("line", 2);
    for (const Cell& cell : line) AddText(row, "figure", cell.m_text, theme::kSmall).ellipsis = true;
  }
}

l1_ui_herolist::l1_ui_herolist(l1_ui_heroinfo& detail)
    : detail_(detail),
      bar_(Add<TitleBar>("title_bar", LANG::str("HERO"), [this] { Finish(false); })),
      list_(AddList(*this, "list")),
      ok_(AddMainButton(*this, "ok", LANG::str("UI_OK"), [this] { Finish(true); })) {
  OnOrientation([this](bool portrait) { Fill(ui_listv3::UsualMargin(portrait)); });
  SetActive(false);
}

void l1_ui_herolist::Show(const std::vector<DataHero*>& heros, int select_num_min, int select_num_max,
                          bool force_select) {
  SetActive(true);
  list_.content.DestroyChildren();
  cells_.clear();
  SelectedHeroList.clear();
  HeroClicked = YesClicked = NoClicked = false;
  min_ = select_num_min;
  max_ = select_num_max;
  for (DataHero* hero : heros) {
    cells_.push_back(&list_.content.Add<l1_ui_hero_cell>(Format("officer_{0}", hero->id), *hero));
    cells_.back()->on_click = [this, hero] { OnCell(*hero); };
  }
  list_.ScrollTo(0);
  bar_.back_button.SetActive(!force_select);
  ok_.SetActive(false);
}

void l1_ui_herolist::SetSelectedHero(const std::vector<DataHero*>& list) {
  for (DataHero* hero : std::vector(list)) {
    const bool listed = std::ranges::any_of(cells_, [&](const auto* cell) { return &cell->hero == hero; });
    listed ? OnCell(*hero) : LogWarning(Format("setselecthero err:{0}", hero->id));
  }
}

void l1_ui_herolist::OnCell(DataHero& hero) {
  HeroClicked = true;
  if (max_ < 0) return;
  PlayEffect(Select(hero) ? EFFECT::BTN : EFFECT::FAILD);
  for (l1_ui_hero_cell* cell : cells_) cell->SetHighlighted(std::ranges::count(SelectedHeroList, &cell->hero) > 0);
  ok_.SetActive(max_ > 0 && std::ssize(SelectedHeroList) >= min_);
}

bool l1_ui_herolist::Select(DataHero& hero) {
  if (max_ <= 1) {
    detail_.Show(hero);
    return std::exchange(SelectedHeroList, {&hero}) != std::vector{&hero};
  }
  if (std::erase(SelectedHeroList, &hero) > 0) return true;
  if (std::ssize(SelectedHeroList) >= max_) return false;
  SelectedHeroList.push_back(&hero);
  return true;
}

void l1_ui_herolist::Finish(bool accepted) {
  (accepted ? YesClicked : NoClicked) = true;
  SetActive(false);
  detail_.Close();
  if (accepted && OnBtnOk) OnBtnOk(SelectedHeroList);
  if (!accepted && OnBtnBack) OnBtnBack();
}

}  // namespace quorvel
