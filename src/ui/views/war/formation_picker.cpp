/*
 * The dialog pages through the formations an officer knows, twelve to a page, and hands the chosen
 * one to a waiting coroutine. `Open` stores the officer, starts a new numbered opening and selects
 * the formation in use. A tap on a formation goes through `OnSelect`, which redraws the page and
 * fills in the figures. OK and Back record an answer under the number of the opening, and `Choice`
 * returns it once the dialog has closed or been opened again. `Open` must come first, since
 * drawing and selecting read the officer through `m_hero`.
 */
#include "ui/views/war/formation_picker.h"

#include "core/records/display_names.h"
#include "engine/base/numbers.h"
#include "ui/toolkit/record_pictures.h"
#include "ui/toolkit/table_cells.h"

namespace quorvel {

ui_zhenxing::ui_zhenxing()
    : Dialog("", 244), m_grid(panel.Add<Grid>("grid", 4, Vec2{0, 42}, Vec2{3, 3})), pager_(AddRow(panel, "pager", 22)) {
  heading.SetActive(true);
  panel.spacing = theme::kGap;
  m_grid.Extent(kFit);
  AddIconButton(pager_, "previous", "arrow_left", [this] { m_slider->SetValue(m_slider->Value() - 1); });
  m_slider = &pager_.Add<Slider>("page", theme::ScrollSlider());
  m_slider->whole_numbers = true;
  m_slider->on_changed = [this](float) { DrawPage(); };
  AddIconButton(pager_, "next", "arrow_right", [this] { m_slider->SetValue(m_slider->Value() + 1); });

  Grid& figures = panel.Add<Grid>("figures", 3, Vec2{0, theme::kLine}, Vec2{theme::kPadding, 0});
  figures.Extent(kFit);
  m_gongji = &AddStat(figures, "attack", LANG::str("UI_ATTACK"));
  m_fangyu = &AddStat(figures, "defence", LANG::str("UI_DEFENCE"));
  m_jidong = &AddStat(figures, "mobility", LANG::str("UI_MOBILITY"));
  m_gonggong = &AddStat(figures, "bow_attack", LANG::str("UI_BOW_ATTACK"));
  m_gongfang = &AddStat(figures, "bow_defence", LANG::str("UI_BOW_DEFENCE"));
  m_shecheng = &AddStat(figures, "range", LANG::str("UI_RANGE"));
  Row& weapon = AddRow(panel, "weapon", theme::kLine);
  m_wuqi = &AddText(weapon, "technology", "", theme::kHeading);
  m_wuqi_has = &AddText(weapon, "researched", "", theme::kCaption, kRight);
  m_zhenxing_content = &AddText(panel, "description", "", theme::kBody, kTopLeft);
  m_zhenxing_content->Extent(3 * theme::kLine);
  m_zhenxing_content->ellipsis = true;

  // `flag` is one of the two public members, so the reference outlives the constructor. The answer
  // is built after the flag is set: OK yields the selection, while Back finds `OnOkClicked` still
  // false from `Open` and yields nothing.
  const auto finish = [this](bool& flag) {
    return WithSound([this, &flag] {
      flag = true;
      answer_ = {openings_, OnOkClicked ? std::optional(m_zhenxing) : std::nullopt};
      Close();
    });
  };
  AddOkBack(finish(OnOkClicked), finish(OnCancelClicked));
}

void ui_zhenxing::Open(const DataHero& hero) {
  m_hero = &hero;
  ++openings_;
  OnOkClicked = OnCancelClicked = false;
  const std::vector<int>& known = hero.formatlist;
  // The index of the last page, counted from 0: 12 formations give 11 / 12 = 0, 13 give 12 / 12 =
  // 1. The `max` makes an empty list one empty page.
  const auto last_page = (std::max<std::ptrdiff_t>(std::ssize(known), 1) - 1) / m_page_size;
  // Opens on the page that holds the current formation: index 14 lies on page 1.
  const auto page = (std::ranges::find(known, hero.format) - known.begin()) / m_page_size;
  pager_.SetActive(last_page > 0);
  m_slider->SetRange(0, static_cast<float>(last_page));
  m_slider->SetValue(static_cast<float>(page));
  OnSelect(hero.format);
  Present();
}

void ui_zhenxing::DrawPage() {
  m_grid.DestroyChildren();
  const std::vector<int>& known = m_hero->formatlist;
  const int first = ToInt(m_slider->Value()) * m_page_size;
  // The last page may be short: with 13 formations, page 1 runs from 12 up to 13 and shows one
  // button.
  for (int i = first; i < std::min(first + m_page_size, static_cast<int>(known.size())); ++i) {
    const int id = known[i];
    const FormatInfo* formation = cells::Formation(id);
    Button& button =
        AddButton(m_grid, Format("formation_{0}", id), cells::NameOf(formation), [this, id] { OnSelect(id); });
    button.label.style = theme::kSmall;
    button.label.DockBottom(12, {2, 2});
    auto& diagram = button.Add<ui_formatimg>("diagram");
    diagram.Place(kTop, {0, -4}, {24, 24});
    diagram.Init(formation);
    if (id == m_zhenxing) button.Add<Image>("mark", "theme/selection").Fill();
  }
}

// Also called by `Open`, so the sound plays on opening too. The page is redrawn because the
// selection mark is added only while the buttons are being built.
void ui_zhenxing::OnSelect(int zhenxing) {
  PlayEffect(EFFECT::BTN);
  m_zhenxing = zhenxing;
  DrawPage();
  const FormatInfo* formation = cells::Formation(zhenxing);
  if (!formation) return;
  const DataGroup* faction = m_hero->group;
  heading.text = FormationWithGround(*formation);
  m_gongji->text = formation->UIGongji(faction);
  m_fangyu->text = formation->UIFangyu(faction);
  m_jidong->text = formation->UIJidong(faction);
  m_gonggong->text = formation->UIGonggong(faction);
  m_gongfang->text = formation->UIGongfang(faction);
  m_shecheng->text = formation->UIShecheng(faction);
  m_zhenxing_content->text = formation->Content();

  m_wuqi->text = m_wuqi_has->text = "";
  if (formation->needwp == TECH_ITEM::NONE) return;
  m_wuqi->text = TechData::GetItemName(formation->needwp);
  // An officer without a faction is shown as lacking the technology.
  m_wuqi_has->text = LANG::str(faction && faction->HasTech(formation->needwp) ? "UI_RESEARCHED" : "UI_NOT_RESEARCHED");
}

Task<std::optional<int>> ui_zhenxing::Choice() {
  // A new opening ends the wait as well as a closed dialog does. If opening 3 is confirmed and the
  // picker is opened again as 4 before this resumes, the answer still carries 3 and goes to the
  // right caller. `Close` alone records no answer, so the numbers differ and the result is empty.
  const int opening = openings_;
  while (ActiveSelf() && openings_ == opening) co_await NextFrame();
  co_return answer_.opening == opening ? answer_.formation : std::nullopt;
}

}  // namespace quorvel
