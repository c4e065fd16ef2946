/*
 * Sets up a war in the story in play and plays its battle scene through taps on the screen. Begin
 * fills the battle record and loads the scene; after that, PlayUntil alternates between testing a
 * condition and answering whatever prompt is open, and the waiting methods build on it. Scene and
 * battle are fetched afresh through the scene's instance, so they can be used only while that
 * scene exists.
 */
#include "drivers/battle/battle_driver.h"

#include "core/services/misc.h"
#include "core/store/datacenter.h"

namespace quorvel {
namespace {

constexpr int kPlentyOfFood = 50000;
constexpr float kLongestWait = 1200;

}  // namespace

void BattleDriver::Begin(const StagedWar& staged) {
  DataStory& story = CurrentStory();
  // The story owns the new battle and any earlier one is released; the reference holds as long as
  // the story keeps this battle.
  DataBattle& war = *(story.m_battle = std::make_shared<DataBattle>());
  // There must be at least one defender, and the city must have at least one linked city for the
  // attackers to come from.
  war.m_defend_city = staged.defenders.front()->city;
  // The side's faction is taken from its last officer, and an empty list leaves it unset, as with
  // a war without allies.
  const auto enlist = [&](const std::vector<DataHero*>& officers, ArmyList& list, int& faction, DataCity* from) {
    for (DataHero* officer : officers) {
      list.push_back(war.NewArmy(*officer));
      list.back()->m_citytowar = from;
      faction = officer->groupid;
    }
  };
  enlist(staged.defenders, war.m_groupb_armylist, war.m_groupb_id, war.m_defend_city);
  enlist(staged.attackers, war.m_groupa_armylist, war.m_groupa_id, war.m_defend_city->m_citylink.front());
  // Allies come from the last linked city and attackers from the first; with a single link both
  // come from the same one.
  enlist(staged.attacking_allies, war.m_allya_armylist, war.m_groupa_id_ally, war.m_defend_city->m_citylink.back());
  war.m_groupa_bingliang = war.m_groupb_bingliang = kPlentyOfFood;
  // The armies and sides must be complete before linking, and linking done before the scene loads.
  war.linkBattle(story);
  Misc::LoadScene(l2_battle_logic::kScene);
  game_.UntilScene(l2_battle_logic::kScene);
}

// Makes at most one tap per call, in order of priority, so that the next poll sees the screen that
// the tap led to. A message box that stands beside the action does not hold up the others.
void BattleDriver::AnswerPrompt() {
  if (game_.Scene() != l2_battle_logic::kScene || game_.stage().Covering()) return;
  const BattleScreen& screen = scene();
  if (screen.dialogs.m_msgbox.ActiveSelf() && !screen.dialogs.m_msgbox.Beside()) {
    game_.Tap("msgbox");
  } else if (screen.dialogs.m_talk.ActiveSelf()) {
    game_.Tap("talk");
  } else if (screen.m_uizhenxing.ActiveSelf()) {
    game_.Tap("formations/ok");
  } else if (screen.m_uidir_select.ActiveSelf()) {
    game_.Tap("facing_picker/up");
  } else if (const std::vector<Node*> cells = screen.m_l2uimap.Parent()->Find("range")->Children(); !cells.empty()) {
    TapCell(l2_ui_map::Pos2Grid(cells.front()->position));
  }
}

BattleDriver& BattleDriver::PlayUntil(const std::function<bool()>& condition) {
  game_.Until(
      [&] {
        // Testing first means no tap once the condition holds; testing again notices at once what
        // the tap brought about. The condition thus runs up to twice per poll and should have no
        // side effects.
        if (!condition()) AnswerPrompt();
        return condition();
      },
      kLongestWait);
  return *this;
}

BattleDriver& BattleDriver::AwaitOrders() {
  // The missing scene is tested first because scene() dereferences the instance.
  return PlayUntil([] { return !l2_battle_logic::Instance() || scene().player().Choosing(); });
}

BattleDriver& BattleDriver::TapCell(GRIDXY cell) {
  scene().m_l2uimap.ScrollingToGrid(cell, false);
  // The screen position depends on the scroll, so it is worked out after scrolling.
  game_.TapAt(scene().m_l2uimap.Grid2ScreenPos(cell));
  return *this;
}

BattleDriver& BattleDriver::Command(l2_ui_army& army, L2ARMYCMD cmd) {
  game_.Seconds(0.3f);  // or it could be the second half of a double tap
  TapCell(army.GridXY());
  game_.Tap("army_menu/" + EnumName(cmd));
  return *this;
}

BattleDriver& BattleDriver::EndTurn() {
  game_.Tap("end_turn").Tap("confirm/ok");
  return AwaitOrders();
}

void BattleDriver::PlaceBeside(l2_ui_army& army, GRIDXY cell) {
  for (const GRIDXY beside : battle().grid.GetRange(cell, 1)) {
    const TERRAIN ground = battle().grid.GetTerrian(beside);
    // The range includes the cell itself, which is skipped along with occupied cells and two kinds
    // of ground.
    if (beside == cell || !battle().grid.IsFree(beside) || ground == TERRAIN::CHENG || ground == TERRAIN::ZHAO)
      continue;
    army.SetGridXY(beside);
    return SetArmyFaceTo(army, cell);
  }
  throw DriverError("no free cell beside " + cell.ToString());
}

}  // namespace quorvel
