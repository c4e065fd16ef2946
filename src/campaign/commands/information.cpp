/*
 * Shows read-only tables of factions, cities, officers and treasures. Each request chooses its
 * rows and title and ends in Browse, which opens the one shared list view, polls it once per frame
 * and hands row taps to an optional callback that opens a detail card. The task finishes when the
 * view is no longer active, and the detail cards are closed with it.
 */
#include "campaign/commands/information.h"

#include <utility>

#include "ui/toolkit/tables.h"

namespace quorvel {
namespace {

Task<> Browse(l1_logic& logic, TableModel table, int most, std::string title, CampaignSteps::RowTapped on_tap = {}) {
  ui_listv3& view = logic.m_uilistv3;
  view.Show(std::move(table), 0, most);
  view.SetTitle(std::move(title));
  while (view.ActiveSelf()) {
    // Clearing the flag while reading it makes a tap count once, even when there is no callback to
    // receive it.
    if (std::exchange(view.CellClicked, false) && on_tap) on_tap(view.LastClicked);
    co_await NextFrame();
  }
  logic.m_l1_heroinfo.Close();
  logic.m_uiitem.Close();
}

Task<> BrowseOfficers(l1_logic& logic, const Officers& officers, int most, std::string title) {
  // The callback keeps its own copy of the list: this function returns before the table closes,
  // and ShowInfoList passes a temporary.
  return Browse(logic, Listv3Helper::FromHerolist(officers), most, std::move(title),
                [&logic, officers](int row) { logic.m_l1_heroinfo.Show(*officers[row]); });
}

bool IsKnown(const DataHero& hero) {
  return hero.state != HEROSTATE::DAIMING && hero.state != HEROSTATE::YINSHI && !hero.Dead();
}

}  // namespace

Task<> ShowInfoList(CommandSteps& steps, InfoList kind, std::string title) {
  l1_logic& logic = steps.logic;
  const DataStory& story = steps.story();
  const int own = steps.faction().id;
  const auto is_own = [own](const DataHero& hero) { return hero.groupid == own && IsKnown(hero); };
  switch (kind) {
    case InfoList::Factions:
      return Browse(logic, Listv3Helper::FromGrouplist(story.Groups()), 1, title);
    case InfoList::Cities:
      return Browse(logic, Listv3Helper::FromCitylist(story.GetCitys()), 1, title);
    case InfoList::OwnOfficers:
      return BrowseOfficers(logic, story.GetHeroByFilter(is_own), 1, title);
    case InfoList::OwnCities:
      return Browse(logic, Listv3Helper::FromCitylist(story.GetCitiesByGroup(own)), 1, title);
    case InfoList::AllOfficers:
      return BrowseOfficers(logic, story.GetHeroByFilter(IsKnown), 1, title);
    case InfoList::Treasures:
      break;
  }
  // Treasures are handled after the switch because their ids must outlive it. The callback copies
  // them, so a tapped row indexes the same list that the table was built from.
  const std::vector<int> held = story.GetItems([](int, const DataItem& item) { return item.isAppear(); });
  return Browse(logic, Listv3Helper::FromItemlist(held), 1, title,
                [&steps, held](int row) { steps.ShowTreasure(held[row]); });
}

Task<> ShowCityOfficers(CommandSteps& steps, const DataCity& city) {
  Officers officers = city.m_herolist;
  officers.insert(officers.end(), city.m_herolistWide.begin(), city.m_herolistWide.end());
  if (!officers.empty()) co_await BrowseOfficers(steps.logic, officers, 0, city.Name());
}

}  // namespace quorvel
