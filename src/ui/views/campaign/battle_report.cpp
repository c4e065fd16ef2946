/*
 * Works out each side's figures from a battle record and shows them in two columns with the
 * captions between. ReportSide::Of sorts the soldiers by when their armies came, then derives the
 * dead from the record's end totals. The dialog builds its rows once, and Show fills both columns
 * before it hides empty rows and stripes the rest. The Line values, the captions in the
 * constructor and the values in ShowSide share one order, so a new row needs the same place in all
 * three and a larger kLines.
 */
#include "ui/views/campaign/battle_report.h"

#include "ui/toolkit/table_cells.h"

namespace quorvel {
namespace {

// Rows that both sides leave empty are hidden.
enum Line : std::size_t {
  kFaction,
  kSoldiers,
  kLater,
  kAlly,
  kAllied,
  kTotal,
  kDead,
  kWounded,
  kNever,
  kFallen,
  kCaptives,
  kFled
};

const ArmyList& Own(const DataBattle& battle, bool attacker) {
  return attacker ? battle.m_groupa_armylist : battle.m_groupb_armylist;
}

// An ally's armies count only while the side has an ally, as in the starting totals.
const ArmyList& Allied(const DataBattle& battle, bool attacker) {
  // Static, because the function returns a reference that must outlive the call.
  static const ArmyList kNone;
  const int ally = attacker ? battle.m_groupa_id_ally : battle.m_groupb_id_ally;
  if (ally == DataGroup::ID_INVALID) return kNone;
  return attacker ? battle.m_allya_armylist : battle.m_allyb_armylist;
}

// A later wave has a place on the field only if it got there.
bool NeverArrived(const DataArmy& army) { return army.m_daystowar > 0 && army.m_gridxy == GRIDXY::Invalid; }
// These three tests exclude each other, so no officer is counted twice: death outranks arrest, and
// arrest outranks flight. An officer who is alive and free and whose army is not marked dead falls
// under none of them.
bool Fallen(const DataArmy* army) { return army->m_hero->Dead(); }
bool Captured(const DataArmy* army) { return army->m_underarrest && !Fallen(army); }
bool Fled(const DataArmy* army) { return army->m_dead && !army->m_underarrest && !Fallen(army); }

// Counts armies, one officer each, in the side's own list and its ally's. It reads the ally's list
// directly, without the check for an ally that Allied makes.
int CountArmies(const DataBattle& battle, bool attacker, bool (*counts)(const DataArmy*)) {
  const ArmyList& own = Own(battle, attacker);
  const ArmyList& allied = attacker ? battle.m_allya_armylist : battle.m_allyb_armylist;
  return static_cast<int>(std::ranges::count_if(own, counts) + std::ranges::count_if(allied, counts));
}

}  // namespace

ReportSide ReportSide::Of(const DataBattle& battle, bool attacker) {
  ReportSide side;
  const auto sum = [](const DataBattle::Totals& totals) { return totals[0] + totals[1]; };
  for (const DataArmy* army : Own(battle, attacker)) {
    // Those who did arrive are split by m_daystowar: above 0 they came later, otherwise they were
    // there from the start.
    if (NeverArrived(*army)) continue;
    (army->m_daystowar > 0 ? side.came_later : side.from_start) += army->m_init_shibing;
  }
  for (const DataArmy* army : Allied(battle, attacker)) {
    if (!NeverArrived(*army)) side.allied += army->m_init_shibing;
  }
  for (const ArmyList* list : {&Own(battle, attacker), &Allied(battle, attacker)}) {
    // For these armies the officer's current soldiers are taken rather than the army's initial
    // strength, since the sum is subtracted from the end totals below.
    for (const DataArmy* army : *list) side.never_arrived += NeverArrived(*army) ? army->m_hero->soldier : 0;
  }
  side.total = side.from_start + side.came_later + side.allied;
  side.wounded = sum(attacker ? battle.m_groupa_shangbing : battle.m_groupb_shangbing);
  // Those who never came keep their troops, and are in the end totals.
  const int left = sum(attacker ? battle.m_groupa_final_shibing : battle.m_groupb_final_shibing) - side.never_arrived;
  // Whoever is neither left nor wounded is dead. With 5000 from the start, 2000 later and 1000
  // allied, the total is 8000; end totals of 4500 that include 500 who never came leave 4000, and
  // 1500 wounded then make 2500 dead.
  side.dead = side.total - side.wounded - left;
  side.fallen = CountArmies(battle, attacker, Fallen);
  // m_win is true when the attacker won, so the comparison holds for the winner on either side.
  // His captives are found in the other side's lists, and the loser gets 0.
  side.captives = battle.m_win == attacker ? CountArmies(battle, !attacker, Captured) : 0;
  side.fled = CountArmies(battle, attacker, Fled);
  return side;
}

ui_zhanbao::ui_zhanbao()
    : Dialog(LANG::str("UI_BATTLE_REPORT"), 244),
      winner_(AddText(panel, "winner", "", theme::kHeading, kCentre)),
      ending_(AddText(panel, "ending", "", theme::kBody, kCentre)) {
  winner_.Extent(kFit);
  ending_.Extent(kFit);
  // The first of each pair names the row's node, the second is the key of its caption.
  constexpr std::pair<const char*, const char*> kCaptions[kLines] = {
      {"faction", "GROUP"},          {"soldiers", "SHIBING"},
      {"later", "UI_CAME_LATER"},    {"ally", "UI_ALLY"},
      {"allied", "SHIBING"},         {"total", "UI_TOTAL"},
      {"dead", "UI_DEAD"},           {"wounded", "UI_WOUNDED"},
      {"never", "UI_NEVER_ARRIVED"}, {"fallen", "UI_OFFICERS_LOST"},
      {"captives", "UI_CAPTIVES"},   {"fled", "UI_OFFICERS_FLED"}};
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
    rows_[i] = &row;
    attacker_[i] = &AddText(row, "attacker", "", theme::kBody, kCentre);
    AddText(row, "caption", LANG::str(kCaptions[i].second), theme::kCaption, kCentre).Extent(66);
    defender_[i] = &AddText(row, "defender", "", theme::kBody, kCentre);
  }
  // Clicked is set after the dialog has closed, so a caller that waits for it finds the dialog
  // already dismissed.
  AddMainButton(panel, "ok", LANG::str("UI_OK"), [this] {
    Close();
    Clicked = true;
  });
}

void ui_zhanbao::Show(const DataBattle& battle) {
  Clicked = false;
  const DataGroup* winner = battle.m_win ? battle.m_groupa : battle.m_groupb;
  const DataHero* lord = winner ? winner->Master() : nullptr;
  // A winner without a group or a master is named by RulerName instead, which may be given a null
  // group here.
  winner_.text = LANG::format("TIPS_SB_WIN", lord ? lord->ToColorStr() : cells::RulerName(winner));
  // The key is built from the name of the enum value, so a new way for a battle to end also needs
  // its own ZHANBAO_END_ text.
  ending_.text = battle.m_end ? LANG::str("ZHANBAO_END_" + EnumName(*battle.m_end)) : "";
  ending_.SetActive(battle.m_end.has_value());
  const ReportSide attacker = ReportSide::Of(battle, true), defender = ReportSide::Of(battle, false);
  ShowSide(attacker_, battle, true, attacker);
  ShowSide(defender_, battle, false, defender);
  // Rows that neither side has anything for are left out rather than read as figures.
  const bool allies = battle.m_groupa_ally || battle.m_groupb_ally;
  rows_[kLater]->SetActive(attacker.came_later > 0 || defender.came_later > 0);
  rows_[kNever]->SetActive(attacker.never_arrived > 0 || defender.never_arrived > 0);
  rows_[kAlly]->SetActive(allies);
  rows_[kAllied]->SetActive(allies);
  int shown = 0;
  for (Row* row : rows_) {
    // The counter moves only for visible rows, so the stripes alternate whatever is hidden; this
    // has to follow the SetActive calls above. With the later and ally rows hidden, faction,
    // soldiers and total get row, row_alt and row.
    if (row->ActiveSelf()) row->sprite = Sprite::Load(shown++ % 2 ? "theme/row_alt" : "theme/row");
  }
  Present();
}

void ui_zhanbao::ShowSide(const SideTexts& texts, const DataBattle& battle, bool attacker, const ReportSide& side) {
  const DataGroup* ally = attacker ? battle.m_groupa_ally : battle.m_groupb_ally;
  // Numbers and names alike become cells, of which only the text is used. Without an ally the
  // allied figure is blank rather than 0, for the case where just the other side has one.
  const cells::Cell values[kLines] = {cells::RulerName(attacker ? battle.m_groupa : battle.m_groupb),
                                      side.from_start,
                                      side.came_later,
                                      cells::RulerName(ally),
                                      ally ? std::to_string(side.allied) : "",
                                      side.total,
                                      side.dead,
                                      side.wounded,
                                      side.never_arrived,
                                      side.fallen,
                                      side.captives,
                                      side.fled};
  for (std::size_t i = 0; i < kLines; ++i) texts[i]->text = values[i].m_text;
}

}  // namespace quorvel
