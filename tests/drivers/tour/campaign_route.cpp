/*
 * Plays two stretches of a campaign and has the tour look at each screen as it comes up. Walk sets
 * up one story and passes it to WalkMonth and then to WalkOutcome, so the second starts from what
 * the first left behind. Both come in through EnterCampaign, each with its own L1_INTERRUPT.
 */
#include "campaign/support/campaign_driver.h"
#include "campaign/turn/auto_battle_panel.h"
#include "drivers/tour/tour.h"

// A month of the campaign, and what a war and a death ask of the player.
namespace quorvel {
namespace {

void LookAt(Tour& tour, const std::string& path, const std::string& screen) {
  PlayUntil(tour, [&] { return tour.Shown(path); });
  tour.Frames(2);
  tour.Look(screen);
}

void WalkMonth(Tour& tour, DataStory& story) {
  l1_logic& logic = EnterCampaign(tour, L1_INTERRUPT::NEW);
  tour.Seconds(0.5f);
  tour.Look("computer_turn");
  LookAt(tour, "command_bar", "idle");
  tour.Tap(Format("map/city_{0}", logic.CurGroup()->Master()->cityid)).Seconds(0.5f);
  tour.Look("city");

  DataBattle& war = StageWar(*story.GetMasterByGroup(6)->city, *story.GetMasterByGroup(4)->city, false);
  logic.StartRoutine([&] { return logic.m_uisimwar.SimWar(war); });
  tour.Seconds(2);
  tour.Look("auto_battle");
  // The fight is waited out, so that the turn does not end with its panel still open.
  PlayUntil(tour, [&] { return !tour.Shown("simwar"); });

  story.player.month = 6;
  logic.EndTurn();
  LookAt(tour, "sysinfo", "taxes");
  LookAt(tour, "talk", "adviser");
}

void WalkOutcome(Tour& tour, DataStory& story) {
  DataHero& lord = *story.GetMasterByGroup(1);
  DataBattle& war = StageWar(*lord.city, *story.GetMasterByGroup(2)->city, true);
  war.m_groupb_armylist.back()->m_underarrest = true;
  // The war, the arrest and the death must be in the story before EnterCampaign, which comes in at
  // BATTLE_PLAYER and leads to the report.
  lord.state = HEROSTATE::DEAD;
  const l1_logic& logic = EnterCampaign(tour, L1_INTERRUPT::BATTLE_PLAYER);
  LookAt(tour, "report", "battle_report");
  LookAt(tour, "list", "new_lord");
  tour.Tap("list/row_0").Tap("list/ok");
  LookAt(tour, "talk", "plea");
  LookAt(tour, "captive", "captive");
  // PathOf turns the button into a path that Tap can look up.
  tour.Tap(PathOf(*logic.m_proczhanfu.m_btnshifang));
  LookAt(tour, "list", "who_stays");
  tour.Tap("list/row_0").Tap("list/ok");
  LookAt(tour, "msgbox", "governor_needed");
  LookAt(tour, "list", "governor");
  tour.Tap("list/row_0").Tap("list/ok");
  LookAt(tour, "command_bar", "conquered");
}

void Walk(TourPass& pass) {
  Tour tour(pass);
  DataStory& story = SetUpCampaign(tour, 2, {1});
  story.GetGroup(1)->SetCanmou(story.GetGroup(1)->GetDataHeros().back());
  story.GetGroup(1)->m_marketmask = 1 << 6;
  WalkMonth(tour, story);
  WalkOutcome(tour, story);
}

const TourRoute route("campaign", Walk);

}  // namespace
}  // namespace quorvel
