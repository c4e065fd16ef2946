#include "core/records/record_json.h"
#include "core/services/release_version.h"
#include "core/support/loopback_server.h"
#include "drivers/tour/tour.h"
#include "engine/base/resources.h"
#include "server/web/documents.h"
#include "ui/toolkit/info_panels.h"

// The help and the news, as the packaged server offers them, in the language the game starts in and once more after
// the player has switched language on the start menu.
namespace quorvel {
namespace {

// Both tabs of the news and the help; `visit` tells the two visits apart.
void HelpAndNews(Tour& tour, const std::string& visit) {
  tour.Tap("news");
  tour.Look(visit + "_news").Tap("tab_1");
  tour.Look(visit + "_news_notices").Tap("back");
  auto& help = tour.stage().Canvas().Add<ui_helper>(visit + "_help");
  help.Open();
  tour.Look(visit + "_help").Tap("topic_0");
  tour.Look(visit + "_help_topic").Tap(help.name + "/back");
}

void Walk(TourPass& pass) {
  LoopbackServer server;
  const server::Documents documents(ResourceFolder() / "server", ResourceFolder() / "server");
  const auto offer = [&](int language) {
    server.Answer("", {{ToJson(documents.Configuration(ServerLanguage(kTourLanguages[language])))}});
  };
  server.Answer("getdoccontent", {{documents.HelpDocument()}});
  const int first = static_cast<int>(std::ranges::find(kTourLanguages, pass.language) - kTourLanguages.begin());
  offer(first);
  Tour tour(pass, {.server = server.Root()});
  tour.stage().RegisterScene("l1map", [](Node&) {});
  tour.ToStartMenu().Tap("agree");
  HelpAndNews(tour, "first");

  // Chinese and English, Japanese and Korean trade places.
  const int second = first ^ 1;
  offer(second);
  tour.Tap("language").Tap(Format("option_{0}", second)).UntilScene("startscene");
  tour.Until([&] { return ReleaseVersion::Instance().cfg_language == ServerLanguage(kTourLanguages[second]); });
  pass.language = kTourLanguages[second];
  HelpAndNews(tour, "switched");
}

const TourRoute route("texts", Walk);

}  // namespace
}  // namespace quorvel
