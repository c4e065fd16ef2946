/*
 * Walks the menus in one session, from the start menu through the officer editor, the downloads
 * and a new game to the save screens. Each function begins on the screen where the one before it
 * ended, so their order in Walk is fixed. A loopback server answers the download requests, and
 * names that do not come from the game's own texts are entered in outside_names. The last panels
 * are added to a page directly.
 */
#include "core/services/release_version.h"
#include "core/store/datacenter.h"
#include "core/support/loopback_server.h"
#include "drivers/tour/tour.h"
#include "engine/base/resources.h"
#include "menus/panels/ad_button.h"
#include "menus/panels/login.h"
#include "menus/panels/rating.h"
#include "menus/panels/settings.h"
#include "menus/support/menu_fixtures.h"
#include "server/web/documents.h"

// Every menu, from the consent to the first month, and the small panels that other scenes own.
namespace quorvel {
namespace {

// The packaged server's news in the pass's language, with a link and multiplayer switched on.
ServerCfg FullConfiguration(TourPass& pass) {
  const std::string folder = (ResourceFolder() / "server").string();
  ServerCfg cfg = server::Documents(folder, folder).Configuration(ServerLanguage(pass.language));
  cfg.morelist = {{"Players' forum", "https://example.org/"}};
  pass.outside_names.insert(cfg.morelist[0].title);  // the server's operator names his links
  // Default values are enough, since this route never taps multiplayer.
  cfg.multiplay = ServerMultiplay{};
  return cfg;
}

void StartMenu(Tour& tour) {
  // The configuration has to be in place before the start menu opens, because the news and the
  // link shown there come from it.
  ReleaseVersion::Instance().cfg = FullConfiguration(tour.Pass());
  // An empty scene takes the map's name, so starting the game does not build the real map.
  tour.stage().RegisterScene("l1map", [](Node&) {});
  tour.ToStartMenu();
  tour.Look("privacy").Tap("agree");
  tour.Look("start").Tap("news");
  tour.Look("news").Tap("back").Tap("more");
  tour.Look("more").Tap("back").Tap("feedback").Tap("submit");
  tour.Look("feedback").Tap("back");
}

// Starts and ends on the start menu. An emptied name gives the invalid state, and a valid one is
// then confirmed. The deletion is only asked for and backed out of, so the officer remains.
void OfficerEditor(Tour& tour) {
  tour.Tap("officer_editor");
  tour.Look("officer_menu").Tap("new_officer");
  tour.Look("officer_editor").Tap("portrait");
  tour.Look("officer_portraits").Tap("face_2").Tap("skills");
  tour.Look("officer_skills").Tap("picker/back").Type("editor/name", "");
  tour.Look("officer_invalid").Type("editor/name", "雲中鶴").Tap("editor/ok");
  tour.Tap("new_officer").Tap("editor/ok").Tap("edit_officer");
  tour.Look("officer_list").Tap("row_0").Tap("officers/ok").Tap("delete");
  tour.Look("officer_delete").Tap("confirm/back").Tap("editor/ok").Tap("officers/back").Tap("back");
}

void Downloads(Tour& tour, LoopbackServer& server) {
  using enum STORY_PUBLIC_STATE;
  // The entries try the row's limits: a plain one, one with 90 wide letters as title, 60 as author
  // and a size of 1 << 21 = 2097152, and one whose reqminexver is 99999.
  const std::vector<MetaDataStory> entries = {
      {.sid = 101, .title = "The Salt Road", .auth = "Wen", .size = 48000, .star_counts = 120, .pub = PUBLIC},
      {.sid = 102, .title = std::string(90, 'W'), .auth = std::string(60, 'm'), .size = 1 << 21, .pub = PRE},
      {.sid = 103, .title = "來年的劇本", .auth = "白鷺", .size = 900, .reqminexver = 99999, .pub = PUBLIC}};
  for (const MetaDataStory& entry : entries) {
    tour.Pass().outside_names.insert({entry.title, entry.auth, PublishedStoryContent(entry.title)});
  }
  // Both answers are ready before the taps that lead to the requests.
  server.Answer("getstorylist", {{StoryListReply(1, 3, entries)}});
  server.Answer("getbysid", {{ReplyWith(PublishedStory(101, "The Salt Road"))}});
  tour.Tap("new_game").Tap("download_mode");
  tour.Look("downloads_none").Tap("story_0").Tap("row_0").Tap("order").Tap("option_2");
  tour.Look("browser").Tap("download").Tap("browser/back").Tap("story_0");
  tour.Look("downloads").Tap("back");
}

void NewGame(Tour& tour) {
  tour.Tap("new_game");
  tour.Look("mode").Tap("story_mode");
  for (int page = 1; page <= 3; ++page) {
    // The pages need not be equally full: the loop ends at the first slot that cannot be tapped.
    for (int slot = 0; tour.CanTap(Format("story_{0}", slot)); ++slot) {
      tour.Tap(Format("story_{0}", slot));
      tour.Look(Format("story_{0}_{1}", page, slot));
    }
    // Pages 1 and 2 move right and page 3 moves back to 2. The "left" after the loop then reaches
    // page 1, where story_1 is chosen.
    tour.Tap(page < 3 ? "right" : "left");
  }
  tour.Tap("left").Tap("story_1").Tap("custom_faction").Tap("ok");
  tour.Look("custom_faction").Tap("colour");
  tour.Look("custom_colours").Tap("option_2").Tap("ok").Seconds(2);
  tour.Look("factions_none").Tap("faction_1000").Tap("faction_1").Seconds(3);
  tour.Look("factions").Tap("ok");
  tour.Look("options").Tap("ok");
}

void SavesAndPanels(Tour& tour) {
  CurrentStory().player.groupid = 1;
  OpenSaveScreen(tour, true);
  // The first save fills cell_2, so that tapping it again below brings up the question about
  // overwriting.
  tour.Tap("cell_2");
  OpenSaveScreen(tour, true);
  tour.Look("save").Tap("cell_2");
  tour.Look("overwrite").Tap("confirm/ok");
  OpenSaveScreen(tour, false);
  tour.Look("load").Tap("back");

  Node& page = tour.stage().Canvas().Add<Page>("page", "", nullptr);
  page.Add<ui_adshelper>("ad").Open();
  page.Add<ui_setting>("settings").Show();
  tour.Look("settings").Tap("close");
  auto& rating = page.Add<ui_rate>("rating");
  // Open gives a routine, which the page has to run for the panel to appear.
  page.StartRoutine([&] { return rating.Open(*CurrentStory().GetMasterByGroup(2)); });
  tour.Look("rating").Tap("later");
  page.Add<ui_login>("login").open("wen");
  tour.Pass().outside_names.insert("wen");
  tour.Look("login");
}

void Walk(TourPass& pass) {
  // Declared before the tour, the server is destroyed after it and stays there for as long as the
  // tour may call it.
  LoopbackServer server;
  Tour tour(pass, {.server = server.Root()});
  StartMenu(tour);
  OfficerEditor(tour);
  Downloads(tour, server);
  NewGame(tour);
  SavesAndPanels(tour);
}

const TourRoute route("menus", Walk);

}  // namespace
}  // namespace quorvel
