/*
 * Shows one city's governor and figures in a small panel. The constructor builds the labels empty
 * and keeps pointers to them, and Show fills them from the city record. The panel keeps no pointer
 * to the city, so its figures stay as they were until Show is called again.
 */
#include "ui/views/campaign/city_panel.h"

#include "ui/toolkit/table_cells.h"
#include "ui/views/war/officer_panel.h"

namespace quorvel {

l1_ui_cityinfo::l1_ui_cityinfo() : Panel("theme/panel", {7, 6}) {
  spacing = 2;
  fit_height = true;
  Row& title = AddRow(*this, "title", 22);
  m_cityname = &AddText(title, "name", "", theme::kTitle);
  m_master = &AddText(title, "lord", "", theme::kBody, kRight);
  // The button holds a reference to the member, not a copy of it, because the constructor runs
  // before an owner can set the action. The test at the click lets a button without an action do
  // nothing.
  const auto add_button = [&](const char* button_name, const char* icon, Action& action) {
    AddIconButton(title, button_name, icon, [&action] {
      if (action) action();
    }).Extent(26);
  };
  add_button("officers", "officer", OnOfficers);
  add_button("battlefield", "map", OnBattlefield);

  Row& body = AddRow(*this, "body", 68);
  Column& governor = body.Add<Column>("governor");
  governor.Extent(62);
  m_taishou_image = &governor.Add<ui_headimg>("head");
  m_taishou_image->Extent(56, 45);
  m_taishouname = &AddText(governor, "governor_name", "", theme::kSmall, kCentre);
  m_taishouname->Flex(1);
  m_taishouname->ellipsis = true;

  Grid& grid = body.Add<Grid>("figures", 2, Vec2{0, 13.5f}, Vec2{14, 0});
  m_shibing = &AddSmallStat(grid, "soldiers", "SHIBING", kRight);
  m_nongye = &AddSmallStat(grid, "farming", "NONGYE", kRight);
  m_yubei = &AddSmallStat(grid, "reserves", "YUBEI", kRight);
  m_shangye = &AddSmallStat(grid, "commerce", "SHANGYE", kRight);
  m_renkou = &AddSmallStat(grid, "people", "RENKOU", kRight);
  m_zhishui = &AddSmallStat(grid, "dykes", "FANGZAI", kRight);
  m_wujiangshu = &AddSmallStat(grid, "serving", "HERO", kRight);
  m_fangyu = &AddSmallStat(grid, "walls", "CHENGFANG", kRight);
  m_zaiyeshu = &AddSmallStat(grid, "unaffiliated", "STATE_ZAIYE", kRight);
  m_minzhng = &AddSmallStat(grid, "support", "MINZHONG", kRight);
  SetActive(false);
}

void l1_ui_cityinfo::Show(const DataCity* city) {
  SetActive(city != nullptr);
  if (!city) return;
  // A city may have no governor: the head then gets the invalid id and a black tint, and the name
  // comes from NameOf with null.
  const DataHero* governor = city->Taishou();
  m_cityname->text = city->Name();
  m_master->text = cells::RulerName(city->m_group);
  m_taishou_image->SetHeroId(governor ? governor->id : DataHero::ID_INVALID);
  m_taishou_image->Head.color = governor ? kWhite : kBlack;
  m_taishouname->text = cells::NameOf(governor);
  // Each figure travels with its own label, so the order here is free. The common 64-bit type
  // takes both the record's numbers and the signed list sizes.
  const std::pair<Text*, std::int64_t> figures[] = {
      {m_nongye, city->nongye},
      {m_shangye, city->shangye},
      {m_zhishui, city->zhishui},
      {m_fangyu, city->chengfang},
      {m_minzhng, city->minzhong},
      {m_renkou, city->renkou},
      {m_wujiangshu, std::ssize(city->m_herolist)},
      {m_zaiyeshu, std::ssize(city->m_herolistWide)},
      {m_shibing, city->GetShibing(false)},
      {m_yubei, city->yubei},
  };
  for (const auto& [text, figure] : figures) text->text = std::to_string(figure);
}

}  // namespace quorvel
