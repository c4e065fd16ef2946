/*
 * Supplies the picks, questions and order spending from which the command bodies are built. City
 * and officer picks show a tip, wait for the scene's answer, clear the tip and return null or an
 * empty list when the player backs out. Spending goes through SetMyCmd, which keeps the story and
 * the display in step.
 */
#include "campaign/commands/command_steps.h"

#include "campaign/rules/economy.h"
#include "ui/toolkit/tables.h"

namespace quorvel {
namespace {

constexpr auto kMayBackOut = CampaignSteps::Choice::Optional;
constexpr float kTreasureCardSeconds = 10;

}  // namespace

Officers FreeOfficersOf(const DataCity& city) {
  return city.GetHeroByFilter([](const DataHero& hero) { return hero.isFree(); });
}

// The filter is asked last, so it sees only officers in service who are not the lord. An empty
// filter lets all of these pass.
Officers CommandSteps::Subordinates(const HeroFilter& filter) const {
  return story().GetHeroByFilter([&](const DataHero& hero) {
    return hero.groupid == faction().id && HeroInService(hero) && !hero.isMaster() && (!filter || filter(hero));
  });
}

// The story is written first, because MyCmd reads the count back from it for the display.
void CommandSteps::SetMyCmd(int value) {
  story().SetCmdNum(value);
  logic.m_ui_info.SetCmdNum(MyCmd(), faction().m_cmdnum_max);
  RefreshShengwang(faction());
  logic.UpdateMetaGroup();
}

void CommandSteps::UseOrderOf(DataHero& actor) {
  actor.acted = true;
  UseOrders();
}

Task<bool> CommandSteps::ConfirmAfter(int speaker, std::string line, std::string question) {
  // Called here but awaited below: the dialog has to be up before the talk box is shown over it.
  Task<bool> answer = logic.Confirm(std::move(question));
  logic.m_talkbox.Show(speaker, std::move(line), false);  // last, so that the question does not veil it
  const bool yes = co_await answer;
  logic.m_talkbox.Close();
  co_return yes;
}

// Without an adviser the advice is dropped and the bare question is asked. Both texts arrive
// already translated, not as keys.
Task<bool> CommandSteps::ConfirmAdvised(std::string advice, std::string question) {
  const DataHero* adviser = faction().Canmou();
  return adviser ? ConfirmAfter(adviser->id, advice, question) : logic.Confirm(question);
}

Task<DataCity*> CommandSteps::PickCity(std::string_view tip, CityList range, std::string_view none) {
  if (range.empty()) {
    co_await Message(none);
    co_return nullptr;
  }
  Tip(tip);
  DataCity* city = co_await logic.PickCity(range);
  logic.Tip("");
  co_return city;
}

Task<Officers> CommandSteps::PickOfficers(std::string tip_text, Officers officers, int most, ListV3State view) {
  logic.Tip(tip_text);
  Task<Officers> pick = logic.PickOfficers(officers, most, kMayBackOut, "");
  // Set between the call and the co_await, while the table is open and the choice still pending.
  logic.m_uilistv3.SetState(view);
  const Officers picked = co_await pick;
  logic.Tip("");
  co_return picked;
}

Task<DataHero*> CommandSteps::PickOfficer(std::string_view tip, Officers officers, ListV3State view) {
  const Officers picked = co_await PickOfficers(LANG::str(tip), officers, 1, view);
  co_return picked.empty() ? nullptr : picked.front();
}

// `officer_tip` is read only after the city pick has suspended, so it must outlive that wait, as a
// literal does. Cities without a free officer are left out, so the second pick has a candidate.
Task<DataHero*> CommandSteps::PickActor(std::string_view city_tip, std::string_view officer_tip, CityFilter suitable) {
  const CityList range = story().GetCitys([&](const DataCity& city) {
    return city.m_group == &faction() && !FreeOfficersOf(city).empty() && (!suitable || suitable(city));
  });
  const DataCity* city = co_await PickCity(city_tip, range);
  if (!city) co_return nullptr;
  co_return co_await PickOfficer(officer_tip, FreeOfficersOf(*city), kAtAbilities);
}

Task<DataGroup*> CommandSteps::PickFaction(std::vector<DataGroup*> factions) {
  const CampaignSteps::Rows rows = co_await PickRows(Listv3Helper::FromGrouplist(factions), 1);
  // Row numbers index `factions`, so the table has to follow its order: row 2 gives factions[2].
  co_return rows.empty() ? nullptr : factions[rows.front()];
}

Task<CampaignSteps::Rows> CommandSteps::PickRows(TableModel table, int most, CampaignSteps::RowTapped on_tap) {
  return logic.PickRows(std::move(table), most, kMayBackOut, "", std::move(on_tap));
}

Task<std::optional<int>> CommandSteps::TapRow(TableModel table, int most, std::optional<ListV3State>& place) {
  ui_listv3& view = logic.m_uilistv3;
  view.Show(std::move(table), 0, most);
  if (place) view.SetState(*place);
  co_await WaitUntil([&view] { return view.CellClicked || !view.ActiveSelf(); });
  // Saved on both outcomes, so the caller can reopen the table where it was left. `place` must
  // outlive this coroutine.
  place = view.GetState();
  co_return view.ActiveSelf() ? std::optional(view.LastClicked) : std::nullopt;
}

void CommandSteps::ShowTreasure(int item_id) { logic.m_uiitem.Show(item_id, kTreasureCardSeconds); }

}  // namespace quorvel
