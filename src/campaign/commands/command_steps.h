#pragma once

#include <optional>
#include <string_view>

#include "campaign/turn/controller.h"

namespace quorvel {

using Officers = std::vector<DataHero*>;

// Where an officer table opens, so that the figures that matter to the choice are in view.
inline constexpr ListV3State kAtLoyalty{.tabIdx = 0, .col = 4}, kAtAbilities{.tabIdx = 2},
    kAtTroops{.tabIdx = 3, .col = 3};

// The steps that the player's commands share, for the faction in turn. Texts are given by key, with their arguments.
// Backing out of a pick gives null or an empty list, on which a command simply returns.
class CommandSteps {
 public:
  explicit CommandSteps(l1_logic& scene) : logic(scene) {}

  DataStory& story() const { return logic.story(); }
  DataGroup& faction() const { return *logic.CurGroup(); }
  // The faction's officers but the lord, in the story's order.
  Officers Subordinates(const HeroFilter& filter = {}) const;

  // --- Spending ---

  int MyCmd() const { return story().CmdNum(); }
  void SetMyCmd(int value);
  void UseOrders(int count = 1) { SetMyCmd(MyCmd() - count); }
  // He has had his turn for the month, at the price of one order.
  void UseOrderOf(DataHero& actor);

  // --- Telling ---

  template <typename... Args>
  void Tip(std::string_view key, const Args&... args) {
    logic.Tip(LANG::format(key, args...));
  }
  template <typename... Args>
  Task<> Message(std::string_view key, const Args&... args) {
    return logic.Message(LANG::format(key, args...));
  }
  template <typename... Args>
  Task<> Say(const DataHero& speaker, std::string_view key, const Args&... args) {
    return logic.Say(speaker, LANG::format(key, args...));
  }
  Task<> ShowCmdOver() { return Message("MSG_NO_CMD_LEFT"); }

  // --- Asking ---

  template <typename... Args>
  Task<bool> Confirm(std::string_view key, const Args&... args) {
    return logic.Confirm(LANG::format(key, args...));
  }
  // The speaker's line stands beside the question.
  Task<bool> ConfirmAfter(int speaker, std::string line, std::string question);
  // The same with the adviser, if there is one, as the speaker.
  Task<bool> ConfirmAdvised(std::string advice, std::string question);

  // With an empty range it shows the message `none`.
  Task<DataCity*> PickCity(std::string_view tip, CityList range, std::string_view none = "MSG_NOT_MATCH_CITY");
  Task<DataHero*> PickOfficer(std::string_view tip, Officers officers, ListV3State view = {});
  Task<Officers> PickOfficers(std::string tip_text, Officers officers, int most, ListV3State view = {});
  // One of the faction's cities, then one of its officers who has not acted.
  Task<DataHero*> PickActor(std::string_view city_tip, std::string_view officer_tip, CityFilter suitable = {});
  Task<DataGroup*> PickFaction(std::vector<DataGroup*> factions);
  Task<CampaignSteps::Rows> PickRows(TableModel table, int most, CampaignSteps::RowTapped on_tap = {});
  // A table that the player comes back to: gives the first row tapped, and nothing after OK or Back. It stays open, and
  // opens where `place` says it was left.
  Task<std::optional<int>> TapRow(TableModel table, int most, std::optional<ListV3State>& place);
  void ShowTreasure(int item_id);

  l1_logic& logic;
};

Officers FreeOfficersOf(const DataCity& city);

}  // namespace quorvel
