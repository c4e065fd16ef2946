#pragma once

#include <optional>
#include <string>
#include <vector>

#include "campaign/rules/city_graph.h"
#include "ui/views/campaign/campaign_screen.h"

namespace quorvel {

// The campaign screen with the steps that every flow is made of. Each ends once the player has answered or read it.
class CampaignSteps : public CampaignScreen {
 public:
  using Rows = std::vector<int>;
  using RowTapped = std::function<void(int row)>;
  // Whether a table has a Back button.
  enum class Choice { Optional, Forced };

  // --- Telling ---

  void Tip(std::string text) { m_tips.SetText(std::move(text)); }
  Task<> Message(std::string text) { return m_ui_msgbox.Open(std::move(text), 0); }
  Task<> Say(const DataHero& speaker, std::string line) { return m_talkbox.Open(speaker.id, std::move(line)); }
  // The system line, and a pause as long as it stands.
  Task<> Announce(std::string text, int seconds);
  // Announces the skills and abilities that the experience brings.
  Task<> AddExp(DataHero& hero, int add);
  Task<> ShowJiemeng(const DataGroup& a, const DataGroup& b, bool started);
  Task<> ShowRelationChange(const DataGroup& a, const DataGroup& b, bool increase);

  // --- Asking; backing out gives false, null or an empty list ---

  Task<bool> Confirm(std::string question) { return m_ui_confirm.Open(std::move(question)); }
  // One to `most` rows, in the order picked, as indices into the list that the table was made from.
  Task<Rows> PickRows(TableModel table, int most, Choice choice, std::string title, RowTapped on_tap);
  // A tapped officer is shown in the detail panel.
  Task<std::vector<DataHero*>> PickOfficers(std::vector<DataHero*> officers, int most, Choice choice,
                                            std::string title);
  Task<DataHero*> PickOfficer(std::vector<DataHero*> officers, Choice choice, std::string title);
  // On the map: the first tap on one of the cities picks it; the only city of the range can also be taken by OK.
  Task<DataCity*> PickCity(CityList range);
  // On the map: one to `most` of the cities, then OK.
  Task<CityList> PickCities(CityList range, int most);

  // --- The camera; a move only starts the scroll ---

  void MoveCamToCity(int cityid) { m_l1_map.ScrollingToCity(cityid); }
  void MoveCamToHero(int heroid);
  void MoveCamToGroup(int groupid);

 private:
  CityList EndMapPick();
};

// The lord's coloured name; empty for a faction between lords.
std::string LordName(const DataGroup& group);

}  // namespace quorvel
