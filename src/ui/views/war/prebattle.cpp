/*
 * Before a battle, this page compares the two sides and lets the player gather armies, pick their
 * formations and march. `Show` binds it to a battle and the player's faction, and `RefreshUI` then
 * derives what is on display from those records, so whatever changes them must call it again. The
 * position of `m_slider` is the index of the army in the top row, and rows find their army through
 * it. Buttons mostly just raise public flags for the caller; `SetHero` brings the chosen armies
 * back and writes them into the battle.
 */
#include "ui/views/war/prebattle.h"

#include "campaign/rules/diplomacy.h"
#include "campaign/rules/military.h"
#include "engine/base/numbers.h"
#include "ui/toolkit/table_cells.h"
#include "ui/toolkit/tables.h"

namespace quorvel {
namespace {

constexpr float kArmyRowHeight = 23, kSideLine = 14;

Color FlagColour(const DataGroup* group) { return group ? theme::ToColor(group->m_color32) : kWhite; }

}  // namespace

ui_prebattle::ui_prebattle(ui_listv3& table, ui_zhenxing& formations, ui_l2mapview& preview)
    : Page("", [this] { Finish(NoClicked); }), table_(table), m_uizhenxing(formations), preview_(preview) {
  Column& overview = body.Add<Column>("overview", theme::kGap);
  Column& own = body.Add<Column>("own", theme::kGap);
  BuildSides(overview);
  BuildArmies(own);
  // Capturing `own` by reference is sound although the name is local: it refers to the column
  // itself, which lives on in `body`.
  OnOrientation([this, &own](bool portrait) {
    body.vertical = portrait;
    own.Extent(portrait ? kFit : 0);
  });
  Close();
}

void ui_prebattle::BuildSides(Node& parent) {
  Panel& sides = parent.Add<Panel>("sides", "theme/panel", Insets{7, 5});
  sides.Extent(kFit);
  sides.spacing = 0;
  // Pointers to members let one lambda fill the same fields of both sides. The defender's half is
  // added in reverse, text before flag, so that the flags stand at the outer edges.
  const auto add_flags = [&](const char* line, Image* Side::*flag, Text* Side::*text, const TextStyle& style) {
    Row& row = AddRow(sides, line, kSideLine + 2);
    row.spacing = 2;
    attacker_.*flag = &AddFlag(row);
    attacker_.*text = &AddText(row, "attacker", "", style);
    defender_.*text = &AddText(row, "defender", "", style, kRight);
    defender_.*flag = &AddFlag(row);
  };
  const auto add_counts = [&](const char* line, std::string_view key, Text* Side::*text) {
    Row& row = AddRow(sides, line, kSideLine);
    attacker_.*text = &AddText(row, "attacker", "", theme::kSmall);
    AddText(row, "caption", LANG::str(key), theme::kSmallCaption, kCentre).Extent(52);
    defender_.*text = &AddText(row, "defender", "", theme::kSmall, kRight);
  };
  add_flags("names", &Side::flag, &Side::name, theme::kHeading);
  add_flags("allies", &Side::ally_flag, &Side::ally_name, theme::kSmall);
  add_counts("first", "UI_FIRST_WAVE", &Side::first);
  add_counts("second", "UI_SECOND_WAVE", &Side::second);
  add_counts("total", "UI_TOTAL", &Side::total);

  Row& field = parent.Add<Row>("field", theme::kGap);
  m_minimap = &field.Add<ui_minimap_render>("minimap");
  Column& buttons = field.Add<Column>("buttons", 3);
  buttons.align = kCentre;
  field.OnOrientation([&buttons](bool portrait) { buttons.Extent(portrait ? 110 : 76); });
  AddButton(buttons, "battlefield", LANG::str("UI_BATTLEFIELD"), WithSound([this] {
              L2MapviewClicked = true;
              preview_.Show(*m_battle->m_defend_city);
            }));
  AddButton(buttons, "enemy", LANG::str("UI_ENEMY_ARMIES"), WithSound([this] { ShowEnemy(); }));
  m_btn_allies = &AddButton(buttons, "ask_allies", LANG::str("UI_ASK_ALLIES"),
                            WithSound([this] { (Attacking() ? AttackerAllies : DefenderAllies) = true; }));
  for (Node* button : buttons.Children()) button->Extent(21);
}

void ui_prebattle::BuildArmies(Node& parent) {
  Row& armies = parent.Add<Row>("armies", 1, 3);
  armies.sprite = Sprite::Load("theme/inset");
  Column& list = armies.Add<Column>("rows", 1);
  // Rows for the longer landscape list are created once; turning the screen only shows or hides
  // the last five.
  for (int i = 0; i < kRowsInLandscape; ++i) rows_[i] = AddArmyRow(list, i);
  list.OnOrientation([this](bool portrait) {
    shown_rows_ = portrait ? kRowsInPortrait : kRowsInLandscape;
    for (int i = 0; i < kRowsInLandscape; ++i) rows_[i].line->SetActive(i < shown_rows_);
    // `m_battle` is null until the first `Show`, so a call during construction cannot reach
    // `m_slider`, which is created further down.
    if (m_battle && ActiveSelf()) RefreshUI();  // the record of a closed screen may be gone
  });
  m_slider = &armies.Add<Slider>("slider", theme::ScrollSlider(), true);
  m_slider->Extent(12);
  m_slider->whole_numbers = true;
  m_slider->on_changed = [this](float) {
    PlayEffect(EFFECT::BTN);
    RefreshUI();
  };
  // Wheel movement is subtracted, so a positive delta moves towards the start of the list.
  armies.on_wheel = [this](const Pointer& pointer) { m_slider->SetValue(m_slider->Value() - pointer.delta.y); };
  // The list is as tall as its rows; what the screen has left goes above the food and the buttons.
  armies.Extent(kFit);
  parent.Add("room").Flex(1);

  m_liang_require = &AddText(parent, "food", "", theme::kBody, kCentre);
  Row& buttons = AddRow(parent, "buttons");
  m_selecthero =
      &AddButton(buttons, "choose_armies", LANG::str("UI_CHOOSE_ARMIES"), WithSound([this] { SelectHero = true; }));
  m_btnok = &AddMainButton(buttons, "ok", LANG::str("UI_TO_BATTLE"), [this] { Finish(YesClicked); });
}

ui_prebattle::ArmyRow ui_prebattle::AddArmyRow(Node& parent, int index) {
  Row& line = parent.Add<Row>(Format("army_{0}", index), 3, Insets{4, 0, 1, 0});
  line.Extent(kArmyRowHeight);
  line.sprite = Sprite::Load(index % 2 ? "theme/row_alt" : "theme/row");
  ArmyRow row{&line, &AddText(line, "name"), &AddText(line, "soldiers", "", theme::kSmall, kRight)};
  row.soldiers->Extent(kFit);
  // The button knows its row, not its army, as scrolling puts another army in the same row. The
  // lookup can be used unchecked because `ShowArmy` hides this button in a row without one.
  row.formation = &AddButton(line, "formation", "",
                             [this, index] { StartRoutine([&] { return SelecZhenxing(*ArmyInRow(index)->m_hero); }); });
  row.formation->Extent(74, kArmyRowHeight - 1);
  row.formation->label.Fill({22, 1, 3, 1});
  row.diagram = &row.formation->Add<ui_formatimg>("diagram");
  row.diagram->Place(kLeft, {5, 0}, {15, 15});
  return row;
}

// The two records are stored first, since `Attacking` and everything built on it read them. All
// flags are cleared so that a choice made for an earlier battle is not served again.
void ui_prebattle::Show(DataBattle& battle, DataGroup& group) {
  m_battle = &battle;
  m_mygroup = &group;
  YesClicked = NoClicked = SelectHero = AttackerAllies = DefenderAllies = L2MapviewClicked = EnemyDetailClicked = false;
  m_binliang_req = 0;
  // Only the attacker may go back. Asking for help needs at least one ally.
  ui_tool::setButtonState(bar.back_button, Attacking());
  ui_tool::setButtonState(*m_btn_allies, !GetJiemengs(*group.story, group.id).empty());
  m_minimap->Init(group.story->map->l2maps.at(battle.m_defend_city->id), group.story->Season());
  bar.title.text = LANG::format("TIPS_BATTLE_OF_CITY", battle.m_defend_city->Name());
  m_slider->SetValue(0);
  RefreshUI();
  Raise(*this);
}

// Replaces the player's list in the battle record and counts the food afresh, so it may be called
// repeatedly; `Show` must have run before. The faction's own store is only read here, not reduced.
void ui_prebattle::SetHero(ArmyList armies) {
  OwnArmies() = std::move(armies);
  m_binliang_req = 0;
  for (const DataArmy* army : OwnArmies()) {
    // An army needs food only for the days left after its march: one that is `m_daystowar` days
    // away fights that many days fewer.
    m_binliang_req += CalcBinliangNeed(army->m_hero->soldier, DataBattle::kWarDays - army->m_daystowar, Attacking());
  }
  (Attacking() ? m_battle->m_groupa_bingliang : m_battle->m_groupb_bingliang) =
      std::min(m_binliang_req, m_mygroup->food);
  // Back to the top, since the old position may lie beyond the end of a shorter list.
  m_slider->SetValue(0);
  RefreshUI();
}

DataArmy* ui_prebattle::ArmyInRow(int index) const {
  // With the slider at 3, row 2 shows army 5. Rows past the end of the list get null.
  const int at = index + ToInt(m_slider->Value());
  return at < std::ssize(OwnArmies()) ? OwnArmies()[at] : nullptr;
}

void ui_prebattle::RefreshUI() {
  const bool has_armies = !OwnArmies().empty();
  // The furthest position still fills the last row: eight armies in five rows can scroll by 8 - 5
  // = 3. A list that fits leaves no positive maximum, and the slider is locked.
  m_slider->SetRange(0, static_cast<float>(std::ssize(OwnArmies()) - shown_rows_));
  m_slider->interactable = m_slider->Max() > 0;
  for (int i = 0; i < shown_rows_; ++i) ShowArmy(rows_[i], ArmyInRow(i));
  // The call to arms stands in the empty list, where it covers nothing.
  const DataHero* lord = m_mygroup->Master();
  // Has to follow the loop above, in which `ShowArmy` blanks the name of every empty row.
  if (!has_armies && lord) rows_[0].name->text = LANG::format("HAPPEN_PLEASE_SEND_SB_TO_WAR", lord->ToColorStr());
  // The main button is the next step: choosing armies, then marching.
  m_selecthero->SetSkin(has_armies ? theme::PlainButton() : theme::MainButton());
  ui_tool::setButtonState(*m_btnok, has_armies);
  ShowSide(attacker_, true);
  ShowSide(defender_, false);
  m_liang_require->text = LANG::format("NEED_FOOD", m_binliang_req, m_mygroup->food);
  // Compares the full need with the store. If 500 is needed and the faction has 300, the battle
  // record gets 300, but the line still says 500 and turns to the warning colour.
  m_liang_require->style.color = m_mygroup->food >= m_binliang_req ? kWhite : theme::kWarning;
}

// A null army leaves the strip in place but without text or button, so the list keeps its height.
void ui_prebattle::ShowArmy(const ArmyRow& row, const DataArmy* army) {
  row.formation->SetActive(army != nullptr);
  row.name->text = row.soldiers->text = "";
  if (!army) return;
  const FormatInfo* formation = cells::Formation(army->m_hero->format);
  row.name->text = army->m_hero->Name();
  row.soldiers->text = LANG::format("TROOP_DAYS", army->m_hero->soldier, DataBattle::kWarDays - army->m_daystowar);
  row.formation->label.text = cells::NameOf(formation);
  row.diagram->Init(formation);
}

void ui_prebattle::ShowSide(const Side& side, bool attacker) {
  const DataStory& story = *m_mygroup->story;
  // Either lookup may find nothing, most often the ally's. The flag then turns white, and a side
  // without a faction or a master has no name.
  const DataGroup* faction = story.GetGroup(attacker ? m_battle->m_groupa_id : m_battle->m_groupb_id);
  const DataGroup* ally = story.GetGroup(attacker ? m_battle->m_groupa_id_ally : m_battle->m_groupb_id_ally);
  side.flag->color = FlagColour(faction);
  side.ally_flag->color = FlagColour(ally);
  side.name->text = faction && faction->Master() ? LANG::format("UI_ARMY_OF", faction->Master()->Name()) : "";
  side.ally_name->text = cells::RulerName(ally);
  const auto count = [&](bool arrived, bool marching) {
    return LANG::format("ARMY_STATICS", m_battle->GetShibing(attacker, arrived, marching, true),
                        m_battle->GetArmyCount(attacker, arrived, marching));
  };
  // The first wave is the armies already there, the second those still marching, and the total
  // takes both.
  side.first->text = count(true, false);
  side.second->text = count(false, true);
  side.total->text = count(true, true);
}

void ui_prebattle::ShowEnemy() {
  EnemyDetailClicked = true;
  // A copy, because the allies' armies are appended to it for the table; the battle's own lists
  // must not grow.
  ArmyList enemy = Attacking() ? m_battle->m_groupb_armylist : m_battle->m_groupa_armylist;
  const ArmyList& allied = Attacking() ? m_battle->m_allyb_armylist : m_battle->m_allya_armylist;
  enemy.insert(enemy.end(), allied.begin(), allied.end());
  table_.Show(Listv3Helper::FromPrebattleArmylist(enemy), 0, 0);
  table_.SetTitle(LANG::str("UI_ENEMY_ARMIES"));
}

// The table covers only part of this screen, whose buttons must not answer in the middle of a choice.
void ui_prebattle::Update() { interactable = !table_.ActiveSelf(); }

// `result` is one of the public flags. It stays set after the page is hidden, which is how the
// caller learns of the decision.
void ui_prebattle::Finish(bool& result) {
  PlayEffect(EFFECT::BTN);
  result = true;
  Close();
}

// `Choice` follows `Open` at once so that it waits for this very opening. `hero` is used again
// after the wait and must live until then. Without a choice the officer keeps the old formation;
// otherwise the rows are redrawn to show the new one.
Task<> ui_prebattle::SelecZhenxing(DataHero& hero) {
  m_uizhenxing.Open(hero);
  const std::optional<int> chosen = co_await m_uizhenxing.Choice();
  if (!chosen) co_return;
  hero.SetZhenxing(*chosen);
  RefreshUI();
}

}  // namespace quorvel
