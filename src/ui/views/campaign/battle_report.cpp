#include "ui/views/campaign/battle_report.h"

#include "ui/toolkit/table_cells.h"

namespace quorvel {
namespace {

int CountArmies(const DataBattle& battle, bool attacker, bool (*counts)(const DataArmy*)) {
  const ArmyList& own = attacker ? battle.m_groupa_armylist : battle.m_groupb_armylist;
  const ArmyList& allied = attacker ? battle.m_allya_armylist : battle.m_allyb_armylist;
  return static_cast<int>(std::ranges::count_if(own, counts) + std::ranges::count_if(allied, counts));
}

bool Fallen(const DataArmy* army) { return army->m_hero->Dead(); }
bool Captured(const DataArmy* army) { return army->m_underarrest && !Fallen(army); }

}  // namespace

ui_zhanbao::ui_zhanbao()
    : Dialog(LANG::str("UI_BATTLE_REPORT"), 244),
      winner_(AddText(panel, "winner", "", theme::kHeading, kCentre)),
      ending_(AddText(panel, "ending", "", theme::kBody, kCentre)) {
  winner_.Extent(kFit);
  ending_.Extent(kFit);
  constexpr std::pair<const char*, const char*> kCaptions[kLines] = {
      {"faction", "GROUP"},      {"soldiers", "SHIBING"},        {"ally", "UI_ALLY"},
      {"allied", "SHIBING"},     {"total", "UI_TOTAL"},          {"dead", "UI_DEAD"},
      {"wounded", "UI_WOUNDED"}, {"fallen", "UI_OFFICERS_LOST"}, {"captives", "UI_CAPTIVES"}};
  Column& lines = panel.Add<Column>("lines");
  lines.Extent(kFit);
  Row& sides = AddRow(lines, "sides", 18);
  sides.sprite = Sprite::Load("theme/row_header");
  AddText(sides, "attacker", LANG::str("UI_ATTACKER"), theme::kHeading, kCentre);
  AddIcon(sides, "war");
  AddText(sides, "defender", LANG::str("UI_DEFENDER"), theme::kHeading, kCentre);
  sides.spacing = 30;

  for (std::size_t i = 0; i < kLines; ++i) {
    Row& row = AddRow(lines, kCaptions[i].first, 18);
    row.sprite = Sprite::Load(i % 2 ? "theme/row_alt" : "theme/row");
    attacker_[i] = &AddText(row, "attacker", "", theme::kBody, kCentre);
    AddText(row, "caption", LANG::str(kCaptions[i].second), theme::kCaption, kCentre).Extent(66);
    defender_[i] = &AddText(row, "defender", "", theme::kBody, kCentre);
  }
  AddMainButton(panel, "ok", LANG::str("UI_OK"), [this] {
    Close();
    Clicked = true;
  });
}

void ui_zhanbao::Show(const DataBattle& battle) {
  Clicked = false;
  const DataGroup* winner = battle.m_win ? battle.m_groupa : battle.m_groupb;
  const DataHero* lord = winner ? winner->Master() : nullptr;
  winner_.text = LANG::format("TIPS_SB_WIN", lord ? lord->ToColorStr() : cells::RulerName(winner));
  ending_.text = battle.m_end ? LANG::str("ZHANBAO_END_" + EnumName(*battle.m_end)) : "";
  ending_.SetActive(battle.m_end.has_value());
  ShowSide(attacker_, battle, true);
  ShowSide(defender_, battle, false);
  Present();
}

void ui_zhanbao::ShowSide(const SideTexts& texts, const DataBattle& battle, bool attacker) {
  const auto sum = [](const DataBattle::Totals& totals) { return totals[0] + totals[1]; };
  const DataBattle::Totals& start = attacker ? battle.m_groupa_init_shibing : battle.m_groupb_init_shibing;
  const int left = sum(attacker ? battle.m_groupa_final_shibing : battle.m_groupb_final_shibing);
  const int wounded = sum(attacker ? battle.m_groupa_shangbing : battle.m_groupb_shangbing);
  const DataGroup* ally = attacker ? battle.m_groupa_ally : battle.m_groupb_ally;
  const cells::Cell values[kLines] = {cells::RulerName(attacker ? battle.m_groupa : battle.m_groupb),
                                      start[0],
                                      cells::RulerName(ally),
                                      ally ? std::to_string(start[1]) : "",
                                      sum(start),
                                      sum(start) - wounded - left,
                                      wounded,
                                      CountArmies(battle, attacker, Fallen),
                                      battle.m_win == attacker ? CountArmies(battle, !attacker, Captured) : 0};
  for (std::size_t i = 0; i < kLines; ++i) texts[i]->text = values[i].m_text;
}

}  // namespace quorvel
