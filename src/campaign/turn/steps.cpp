/*
 * Supplies the small waits from which the longer campaign flows are built: timed announcements,
 * tables to pick from, and cities to pick on the map. The pickers open a view, look at its button
 * flags once a frame and close it before they return. Officer picking is layered, with one officer
 * as a case of several and several as a case of table rows. Both map pickers end in EndMapPick,
 * which puts the map back to normal.
 */
#include "campaign/turn/steps.h"

#include <utility>

#include "campaign/rules/experience.h"
#include "core/store/datacenter.h"
#include "ui/toolkit/tables.h"

namespace quorvel {

std::string LordName(const DataGroup& group) { return group.Master() ? group.Master()->ToColorStr() : ""; }

Task<> CampaignSteps::Announce(std::string text, int seconds) {
  m_uisysinfo.ShowSysInfo(std::move(text), seconds);
  co_await WaitSeconds(static_cast<float>(seconds));
}

Task<> CampaignSteps::AddExp(DataHero& hero, int add) {
  // The experience is applied in full before the first line appears. The qualified name reaches
  // the rule, which this member would otherwise hide. Three lines keep the caller waiting six
  // seconds.
  const std::vector<std::string> lines = quorvel::AddExp(hero, add, GameRandom());
  for (const std::string& line : lines) {
    PlayEffect(EFFECT::SUCESS);
    co_await Announce(line, 2);
  }
}

// The text is built before the task is returned, so the factions need not outlive the call.
Task<> CampaignSteps::ShowJiemeng(const DataGroup& a, const DataGroup& b, bool started) {
  return Message(LANG::format(started ? "MSG_ALLY_START" : "MSG_ALLY_TERM", LordName(a), LordName(b)));
}

Task<> CampaignSteps::ShowRelationChange(const DataGroup& a, const DataGroup& b, bool increase) {
  return Announce(LANG::format(increase ? "HAPPEN_RELATION_UP" : "HAPPEN_RELATION_DOWN", LordName(a), LordName(b)), 2);
}

Task<CampaignSteps::Rows> CampaignSteps::PickRows(TableModel table, int most, Choice choice, std::string title,
                                                  RowTapped on_tap) {
  ui_listv3& view = m_uilistv3;
  view.Show(std::move(table), 1, most, choice == Choice::Forced);
  view.SetTitle(std::move(title));
  // The view may also be hidden from outside; the loop then ends with neither button pressed,
  // which counts as backing out.
  while (!view.YesClicked && !view.NoClicked && view.ActiveSelf()) {
    // The flag is cleared as it is read, so one tap calls on_tap once and not on every frame.
    if (std::exchange(view.CellClicked, false) && on_tap) on_tap(view.LastClicked);
    co_await NextFrame();
  }
  view.Close();
  co_return view.YesClicked ? view.SelectedCell() : Rows();
}

Task<std::vector<DataHero*>> CampaignSteps::PickOfficers(std::vector<DataHero*> officers, int most, Choice choice,
                                                         std::string title) {
  // Rows index the officers in table order, so the list must stay unchanged until they are turned
  // back into pointers.
  const RowTapped show_detail = [&](int row) { m_l1_heroinfo.Show(*officers[row]); };
  const Rows rows = co_await PickRows(Listv3Helper::FromHerolist(officers), most, choice, title, show_detail);
  m_l1_heroinfo.Close();
  std::vector<DataHero*> picked;
  for (int row : rows) picked.push_back(officers[row]);
  co_return picked;
}

Task<DataHero*> CampaignSteps::PickOfficer(std::vector<DataHero*> officers, Choice choice, std::string title) {
  const std::vector<DataHero*> picked = co_await PickOfficers(officers, 1, choice, title);
  co_return picked.empty() ? nullptr : picked.front();
}

Task<DataCity*> CampaignSteps::PickCity(CityList range) {
  // The only city starts selected: OK takes it, and so does a tap on it.
  DataCity* const only = range.size() == 1 ? range.front() : nullptr;
  // The range is moved away here, which is why the single city was noted beforehand.
  m_l1_map.WaitingSelect(std::move(range), 1, 1);
  m_yesno.Show(only != nullptr, true);
  const auto answered = [&] {
    return m_yesno.YesClicked || m_yesno.NoClicked ||
           (only ? m_l1_map.m_select_cityid != 0 : !m_l1_map.SelectedCity.empty());
  };
  while (!answered()) co_await NextFrame();
  const bool backed_out = m_yesno.NoClicked;
  const CityList picked = EndMapPick();
  if (backed_out) co_return nullptr;
  co_return only ? only : picked.empty() ? nullptr : picked.front();
}

Task<CityList> CampaignSteps::PickCities(CityList range, int most) {
  m_l1_map.WaitingSelect(std::move(range), 1, most);
  do {
    // Shown anew each frame, so that OK is live only while at least one city is selected. The
    // buttons are tested right after the frame, before the next Show.
    m_yesno.Show(!m_l1_map.SelectedCity.empty(), true);
    co_await NextFrame();
  } while (!m_yesno.YesClicked && !m_yesno.NoClicked);
  co_return EndMapPick();
}

CityList CampaignSteps::EndMapPick() {
  // The selection is copied before StopSelect ends the picking.
  CityList picked = m_yesno.NoClicked ? CityList() : m_l1_map.SelectedCity;
  m_l1_map.StopSelect();
  m_yesno.Close();
  for (const DataCity* city : CurrentStory().cities) m_l1_map.SetCitySelectable(city->id, true);
  return picked;
}

void CampaignSteps::MoveCamToHero(int heroid) {
  if (const DataHero* hero = CurrentStory().GetHero(heroid)) MoveCamToCity(hero->cityid);
}

void CampaignSteps::MoveCamToGroup(int groupid) {
  // For a faction without a lord the camera stays where it is.
  if (const DataHero* lord = CurrentStory().GetMasterByGroup(groupid)) MoveCamToCity(lord->cityid);
}

}  // namespace quorvel
