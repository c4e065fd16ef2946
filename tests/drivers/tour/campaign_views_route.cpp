/*
 * Fills the campaign's panels by direct calls and has the tour look at them one after another.
 * Walk adds a single CampaignScreen to the canvas of a bare story and passes it to the three
 * LookAt functions. What a step leaves open stays on the screen for the next, so panels are put
 * away as the tour goes on.
 */
#include "core/store/datacenter.h"
#include "drivers/tour/tour.h"
#include "ui/toolkit/tables.h"
#include "ui/views/campaign/campaign_screen.h"
#include "ui/views/campaign/officer_list.h"

// The campaign's panels without its turn machine, filled as full as they get.
namespace quorvel {
namespace {

void LookAtPanels(Tour& tour, CampaignScreen& screen, DataGroup& faction) {
  DataHero& lord = *faction.Master();
  screen.m_ui_info.SetTime(faction.story->Year(), 9);
  screen.m_ui_info.SetGroupInfo(faction.story->MetaGroups.Find(faction.id));
  screen.m_ui_info.SetCmdNum(10, 12);
  screen.m_l1_cityinfo.Show(lord.city);
  screen.m_tips.SetText(LANG::format("MSG_PROCZHANFU", lord.ToColorStr()));
  screen.m_l1_map.ScrollingToCity(lord.cityid);
  tour.Seconds(1);
  tour.Look("panel_city");
  screen.m_l1_cityinfo.Show(nullptr);

  screen.m_uilistv3.Show(Listv3Helper::FromHerolist(faction.GetDataHeros()), 1, 1);
  screen.m_l1_heroinfo.Show(lord);
  tour.Look("panel_officer").Tap("list/back");
  screen.m_ui_calc.Show(lord.soldier, 0, DataHero::ShibingMax, 100000, l1_ui_calc::CALCTYPE::SHIBING);
  tour.Look("panel_number").Tap("calc/back");
  // The name given to Add is the one by which the tap on "officers/back" finds the list.
  screen.pickers.Add<l1_ui_herolist>("officers", screen.m_l1_heroinfo).Show(faction.GetDataHeros(), 1, 1, false);
  tour.Look("panel_officer_list").Tap("officers/back");

  screen.m_l1_heroinfo.Show(lord);
  screen.m_talkbox.Show(lord.id, LANG::str("UI_HELP_MISSING"), false);
  screen.m_proczhanfu.Show(lord, false, true, true);
  tour.Look("panel_captive");
  screen.CloseDynUI();

  // The routine plays over the frames that follow, so the look comes three seconds into it.
  screen.StartRoutine([&] { return screen.m_uiseson.Show(SEASON::AUTURM); });
  tour.Seconds(3);
  tour.Look("panel_season").Seconds(1);
  screen.m_uidev.DevCfg.m_nongye = &lord;
  screen.m_uidev.Show(*lord.city);
  tour.Look("panel_development").Tap("development/ok");
}

// The war is a local that the panels are shown with, so the prebattle and report panels are tapped
// away before the function returns.
void LookAtWar(Tour& tour, CampaignScreen& screen, DataGroup& faction) {
  DataStory& story = *faction.story;
  DataBattle war;
  war.m_groupa_id = faction.id;
  war.m_groupb_id = 4;
  war.m_groupb_id_ally = 1;
  war.m_defend_city = story.GetMasterByGroup(4)->city;
  ArmyList own;
  for (DataHero* hero : faction.GetDataHeros()) {
    // Officers beyond the panel's limit are left out. These armies reach the panel through
    // SetHero, while the defenders below go straight into the war, without a limit.
    if (own.size() < ui_prebattle::m_maxhero) own.push_back(war.NewArmy(*hero));
  }
  for (DataHero* hero : war.m_defend_city->m_herolist) war.m_groupb_armylist.push_back(war.NewArmy(*hero));

  screen.m_prebattle.Show(war, faction);
  screen.m_prebattle.SetHero(own);
  tour.Look("panel_prebattle").Tap("army_0/formation");
  tour.Look("panel_formations").Tap("formations/ok").Tap("prebattle/battlefield");
  tour.Look("panel_battlefield").Tap("battlefield_preview/ok").Tap("prebattle/ok");

  // A wave that came late, one that never came, and a defender routed who got away: every row of the report.
  if (own.size() > 1) {
    // Day 5 and a cell on the field make the wave that came late; the defender's day 10 without a
    // cell makes the one that never came.
    own.back()->m_daystowar = 5;
    own.back()->m_gridxy = {3, 3};
  }
  // With a single defender, front and back are the same army, and the check keeps it from being
  // both absent and dead.
  if (war.m_groupb_armylist.size() > 1) war.m_groupb_armylist.back()->m_daystowar = 10;
  war.m_groupb_armylist.front()->m_dead = true;
  war.linkBattle(story);
  // Comes after the changes to the armies, so that the report's figures can take them in.
  war.CalcStatics();
  war.m_end = BattleEnd::OUT_OF_DAYS;
  screen.m_uizhanbao.Show(war);
  tour.Look("panel_report").Tap("report/ok");
}

// Those who come of age in the story's later years: their rows, and the first of them with his portrait and life.
void LookAtLaterGenerations(Tour& tour, CampaignScreen& screen, const DataStory& story) {
  constexpr int kFirstOfLaterGenerations = 508;
  const auto later = story.GetHeroByFilter([](const DataHero& hero) { return hero.id >= kFirstOfLaterGenerations; });
  screen.m_uilistv3.Show(Listv3Helper::FromHerolist(later), 1, 1);
  // At least one officer must pass the filter, as front() is not defined on an empty list.
  screen.m_l1_heroinfo.Show(*later.front());
  tour.Look("panel_later_officers").Tap("list/back");
}

void Walk(TourPass& pass) {
  Tour tour(pass);
  DataStory& story = tour.StartBareStory(2);
  auto& screen = tour.stage().Canvas().Add<CampaignScreen>("campaign");
  // The map is loaded here because LookAtPanels scrolls it to the lord's city.
  screen.m_l1_map.LoadMap(*story.map->l1map);
  story.curGroup = story.GetGroup(6);
  LookAtPanels(tour, screen, *story.curGroup);
  LookAtWar(tour, screen, *story.curGroup);
  LookAtLaterGenerations(tour, screen, story);
}

const TourRoute route("campaign_views", Walk);

}  // namespace
}  // namespace quorvel
