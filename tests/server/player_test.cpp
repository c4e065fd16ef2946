/*
 * Taps through the game's screens with a GameDriver while a web server runs beside it, then checks
 * the campaign's state, the server's database and the log. Player opens the start menu for each
 * test and holds the steps that several tests share; Host adds a parameter to it. A story has to
 * be downloaded before it can be started.
 */
#include <gmock/gmock.h>

#include "campaign/rules/diplomacy.h"
#include "campaign/support/campaign_driver.h"
#include "core/store/datacenter.h"
#include "server/running_server.h"
#include "server/web/database.h"

// The real game, by taps, against the real server.
namespace quorvel {
namespace {

struct Player : RunningServer {
  Player() { game.ToStartMenu().Tap("agree"); }

  void UntilSays(const std::string& words) {
    game.Until([&] { return game.Says(words); });
  }
  void StartAsLiuBei() { game.Tap("story_0").Tap("ok").Tap("faction_2").Tap("ok").Tap("ok").UntilScene("l1map"); }
  // The browser stays open after a download, until Back.
  void DownloadFirstRow() {
    // The download browser must already be open with its rows loaded.
    game.Tap("row_0").Tap("download");
    UntilSays("The story is installed.");
    game.Tap("browser/back").Until([&] { return !game.Shown("browser"); });
  }
  // Opens the server's own database file for each query, and gives the values back as text.
  std::vector<server::Database::Row> Stored(const char* query) {
    return server::Database(folder.path() / "server.db").Run(query);
  }

  // Reads web while the fixture is being constructed, so RunningServer must have it ready in its
  // constructor; SetUp would be too late.
  GameDriver game{{.server = web->Root()}};
};

TEST_F(Player, DownloadsThePackagedStoryPlaysItAndReadsTheGuide) {
  EXPECT_TRUE(game.Tap("news").Says("Welcome to Quorvel"));
  game.Tap("back").Tap("new_game").Tap("download_mode").Tap("story_0");
  UntilSays("The Guest at Xiapi");
  DownloadFirstRow();
  StartAsLiuBei();
  PlayUntilIdle(game);
  EXPECT_EQ(CurrentStory().sid, 101);
  EXPECT_GE(CurrentStory().GetGroup(2)->gold, 6000);

  game.Tap("system").Tap("menu/5").Tap("topic_4");
  EXPECT_TRUE(game.Says("Crane Wing"));
  EXPECT_THAT(game.LayoutFaults(), testing::IsEmpty());
  EXPECT_THAT(log.errors, testing::IsEmpty());
}

// The parameter is whether he gives the grain.
struct Host : Player, testing::WithParamInterface<bool> {};

TEST_P(Host, IsRepaidInKindByTheGuestAtXiapi) {
  const bool generous = GetParam();
  game.Tap("new_game").Tap("download_mode").Tap("story_0");
  DownloadFirstRow();
  StartAsLiuBei();
  PlayUntil(game, [&] { return game.Says("5000 food?"); });
  game.Tap(generous ? "confirm/ok" : "confirm/back");
  // He starts with 30000 food, and the gift takes 5000 of it.
  EXPECT_EQ(CurrentStory().GetGroup(2)->food, generous ? 25000 : 30000);

  const std::string reply = generous ? "You fed my men" : "has broken his alliance";
  for (int month = 1; month <= 3; ++month) {
    PlayUntilIdle(game);
    game.Tap("end_month");
    // Months 1 and 2 are over when the month count reaches them. The third wait is for the guest's
    // answer instead.
    PlayUntil(game, [&] { return month < 3 ? CurrentStory().MonthGone() == month : game.Says(reply); });
  }
  EXPECT_EQ(isAllied(*CurrentStory().GetGroup(2), *CurrentStory().GetGroup(10)), generous);
  EXPECT_FALSE(log.Contains("Error: "));
}

INSTANTIATE_TEST_SUITE_P(Grain, Host, testing::Bool());

TEST_F(Player, FindsAHiddenStoryWithItsCodeLikesItAndDeletesIt) {
  Publish(30, "The Salt Road", R"({"author":"Wen","visibility":"hidden","code":"梅 & plum+1"})");
  game.Tap("new_game").Tap("download_mode").Tap("story_0").UntilShown("row_0");
  // The list has loaded by now, since a row is shown, so the missing title means that the story is
  // hidden.
  EXPECT_FALSE(game.Says("The Salt Road"));
  // The wrong code is a piece of the right one, so a partial match must not do.
  game.Tap("order").Tap("option_2").Type("search_id", "30").Type("code", "plum").Tap("find");
  UntilSays("another download code");
  // The space, the ampersand, the plus sign and the Chinese character must all survive the
  // request's encoding.
  game.Type("code", "梅 & plum+1").Tap("find");
  UntilSays("The Salt Road");
  DownloadFirstRow();

  game.Tap("story_0").Tap("like");
  UntilSays(LANG::str("LIKE_SUCC"));
  EXPECT_THAT(Stored("SELECT sid, downloads, likes FROM counts"),
              testing::ElementsAre(testing::ElementsAre("30", "1", "1")));
  game.Tap("delete").Tap("confirm/ok").Frames(2);
  EXPECT_FALSE(Datacenter::Instance().m_storylist.contains(30));
  // Both codes typed contain this word, so one check covers the refused and the accepted one.
  EXPECT_FALSE(log.Contains("plum"));
}

TEST_F(Player, SendsFeedback) {
  game.Tap("feedback").Type("email", "wen@example.org").Type("description", "a&b=c\n城 100%");
  // The row is read only after the panel has closed, when the feedback has been sent.
  game.Tap("submit").Tap("confirm/ok").Until([&] { return !game.Shown("feedback_panel"); });
  EXPECT_THAT(Stored("SELECT email, description FROM feedback"),
              testing::ElementsAre(testing::ElementsAre("wen@example.org", "a&b=c\n城 100%")));
}

}  // namespace
}  // namespace quorvel
