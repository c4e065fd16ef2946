/*
 * Puts the shared widgets straight onto the canvas and fills them from a story, without going
 * through the game's screens. The tables take turns in one list view and are looked at tab by tab.
 * The dialogs are then shown in small groups, each closed by a tap or a call before it would cover
 * the next. Both parts read the story's current faction, which Walk has to set first.
 */
#include "core/records/display_names.h"
#include "core/store/datacenter.h"
#include "drivers/tour/tour.h"
#include "ui/toolkit/info_panels.h"
#include "ui/toolkit/refs.h"
#include "ui/toolkit/simple_table_view.h"
#include "ui/toolkit/table_view.h"
#include "ui/toolkit/tables.h"

// The shared widgets on a bare page, with every table and tab, whichever screens lead to them.
namespace quorvel {
namespace {

void LookAtTables(Tour& tour, Node& page, DataStory& story) {
  DataGroup& faction = *story.curGroup;
  DataBattle war;
  ArmyList armies;
  // One army for each officer; the same list fills the three army tables below.
  for (DataHero* hero : faction.GetDataHeros()) armies.push_back(war.NewArmy(*hero));
  // The candidates table reads the first office, so the faction must have at least one.
  const std::pair<const char*, TableModel> tables[] = {
      {"officers", Listv3Helper::FromHerolist(story.GetHeroByFilter(&DataHero::isLive))},
      {"custom_officers", Listv3Helper::FromEditHerolist(faction.GetDataHeros())},
      {"cities", Listv3Helper::FromCitylist(story.GetCitys())},
      {"factions", Listv3Helper::FromGrouplist(story.Groups())},
      {"technologies", Listv3Helper::FromTechlist(faction)},
      {"treasures", Listv3Helper::FromItemlist(story.GetItems())},
      {"war_armies", Listv3Helper::FromDataArmylist(armies)},
      {"marching_armies", Listv3Helper::FromPrebattleArmylist(armies)},
      {"battle_armies", Listv3Helper::FromL2Armylist(armies)},
      {"offices", Listv3Helper::FromGuanzhilist(faction.m_guanzhilist)},
      {"candidates", Listv3Helper::FromGuanzhiHerolist(faction.GetDataHeros(), *faction.m_guanzhilist[0].guanzhiinfo)},
      {"skills", Listv3Helper::FromSkilllist()},
      {"formations", Listv3Helper::FromFormatlist(story.fix->GetSysFormatList())},
  };
  auto& view = page.Add<ui_listv3>("list");
  auto& detail = page.Add<ui_commonInfo>("detail");
  // Opened once, the detail panel stays up beside every table until the loop is done.
  detail.open(TechData::GetContext(TECH_ITEM::LIANLU));
  for (const auto& [name, table] : tables) {
    view.Show(table, 1, 2);
    view.SetTitle(table->m_title.front().m_text);
    tour.Tap("row_1");
    // The first tab is already open, so tapping starts with the second: three tabs give two taps
    // and three pictures, ending in _1 to _3.
    for (std::size_t tab = 1; tab <= table->m_tabs.size(); ++tab) {
      if (tab > 1) tour.Tap(Format("tabs/{0}", tab));
      tour.Look(Format("table_{0}_{1}", name, tab));
    }
  }
  view.Close();
  detail.close();

  page.Add<ui_listv2>("simple").Show(listv2_celllist::FromHerolist(faction.GetDataHeros()), 1, 1);
  tour.Tap("row_0").Tap("right");
  tour.Look("table_simple", Readers::Developers).Tap("ok");
}

void LookAtDialogs(Tour& tour, Node& page, DataStory& story) {
  const DataHero& lord = *story.curGroup->Master();
  // A person, a city and a technology in one string, so that a single dialog shows all three kinds
  // of marked-up name.
  const std::string names =
      lord.ToColorStr() + " " + lord.city->ToColorStr() + " " + TechData::GetItemNameRichText(TECH_ITEM::LIANLU);
  const std::string prose = LANG::phrase(story.info.content);
  auto& card = page.Add<ui_item>("item");
  auto& menu = page.Add<ui_dynmenu>("menu");
  auto& dialogs = page.Add<Refs>("dialogs");

  // These three are up together in one picture. Only the confirmation is tapped away, and the talk
  // panel is then shown again with other text.
  dialogs.m_sysinfo.ShowSysInfo(names, 0);
  dialogs.m_talk.Show(lord.id, prose, false);
  dialogs.m_confirm.Show(names);
  tour.Look("confirm").Tap("confirm/ok");
  dialogs.m_talk.Show(static_cast<int>(NPC::OLD_MAN), names, true);
  card.Show(1, 10);
  tour.Look("talk").Tap("talk");
  card.Close();
  dialogs.m_sysinfo.CloseSysInfo();
  dialogs.m_msgbox.Show(prose, 0);
  tour.Look("message").Tap("msgbox");

  // ShowATip is static and is given no panel, so the panel has to be added before the call.
  page.Add<ui_gametip>("tip");
  ui_gametip::ShowATip(TIP_SCENE::L1);
  menu.Show({LANG::str("NEIZHENG"), LANG::str("JUNSHI"), LANG::str("TECH")}, nullptr, 2, 0);
  tour.Seconds(1);
  tour.Look("menu").Tap("menu/2");
  page.Add<ui_personal>("biography").Open(Datacenter::Instance().GetPersonal(lord));
  tour.Look("biography").Tap("biography/ok");
  page.Add<ui_event>("event", dialogs.m_sysinfo).Show(EVENT_ID::PLAYER_WIN);
  tour.Look("event");
}

void Walk(TourPass& pass) {
  Tour tour(pass);
  // Taken before the story is started, while the first screen is still up.
  tour.Look("boot");
  DataStory& story = tour.StartBareStory(2);
  // Both functions below dereference curGroup, so it must be set before either runs.
  story.curGroup = story.GetGroup(1);

  // The page is only a background: the functions are given the canvas, so their widgets become its
  // neighbours and not its children.
  tour.stage().Canvas().Add<Page>("page", "", nullptr);
  LookAtTables(tour, tour.stage().Canvas(), story);
  LookAtDialogs(tour, tour.stage().Canvas(), story);
}

const TourRoute route("toolkit", Walk);

}  // namespace
}  // namespace quorvel
