/*
 * Drives the download list and its story browser by taps against a loopback server that gives
 * canned replies. A test sets a reply with Offer or Answer, taps, and then checks the query the
 * server recorded, the words on the screen or the story files. Recorded requests pile up until
 * TakeRequests empties them, so a test drains them before the step whose query it wants from
 * Asked. The browser is the entry after the installed stories: story_0 while there are none,
 * story_1 after one Install.
 */
#include <gtest/gtest.h>

#include "core/services/release_version.h"
#include "core/store/datacenter.h"
#include "core/support/full_disk.h"
#include "core/support/loopback_server.h"
#include "engine/base/engine_log.h"
#include "engine/base/wall_clock.h"
#include "engine/platform/system.h"
#include "menus/story_browser.h"
#include "menus/support/menu_fixtures.h"

namespace quorvel {
namespace {

using enum STORY_PUBLIC_STATE;

constexpr const char* kFailed = "The request failed.";

Datacenter& Store() { return Datacenter::Instance(); }

struct Downloads : testing::Test {
  Downloads() { EnterMenus(game); }
  // Takes the fixed clock off again even when an assertion has ended the test early.
  ~Downloads() override { FixWallClock(std::nullopt); }

  void Install(int sid) {
    ASSERT_TRUE(GameDB::WriteCustory(sid, PublishedStory(sid, "Salt")));
    Store().ReloadAllStorys();
  }
  void OpenList() { game.Tap("new_game").Tap("download_mode"); }
  void Offer(const std::vector<MetaDataStory>& entries, int page = 1, int pages = 1) {
    server.Answer("getstorylist", {{StoryListReply(page, pages, entries)}});
  }
  // The two frames come first so that a tap can get as far as sending its request; without them
  // the pending count could still be zero and the wait would end at once. The last Frames gives
  // the screen time to take in the reply.
  void Settle() {
    game.Frames(2).Until([] { return PendingHttpRequests() == 0; }).Frames();
  }
  // The query of the only request since the last look.
  std::string Asked() {
    Settle();
    const std::vector<httplib::Request> requests = server.TakeRequests();
    // A count other than one is returned as text, so comparing with "0 requests" proves that a tap
    // sent nothing.
    if (requests.size() != 1) return Format("{0} requests", requests.size());
    // With no question mark in the target, find gives npos, npos + 1 wraps to 0, and the whole
    // target is returned.
    return requests[0].target.substr(requests[0].target.find('?') + 1);
  }
  void UntilSays(const std::string& words) {
    game.Until([&] { return game.Says(words); });
  }
  void UntilBrowserCloses() {
    game.Until([&] { return !game.Shown("browser"); });
  }

  LogCapture log;
  LoopbackServer server;
  // Must stay below the server, since members are built in the order of declaration and this one
  // needs the server's root. It is also destroyed first, while the server still stands.
  GameDriver game{{.server = server.Root()}};
  const int version = ReleaseVersion::GetIntVersion();
};

TEST_F(Downloads, TheBrowserPagesAndKeepsItsPageWhenTheOrderChanges) {
  const auto query = [&](int page, int order) {
    // The expected page size is the number of whole rows that fit the list's height; the cast
    // drops a row that fits in part.
    const int rows = static_cast<int>(game.Get("stories").Size().y / ui_story_cell::kHeight);
    return Format("cmd=getstorylist&exver={0}&page={1}&pagesize={2}&topmode={3}", version, page, rows, order);
  };
  OpenList();
  server.TakeRequests();
  Offer({{.sid = 101}, {.sid = 102}}, 1, 5);
  game.Tap("story_0");
  EXPECT_EQ(Asked(), query(1, 0));
  EXPECT_FALSE(game.CanTap("browser/left") || game.CanTap("download"));

  Offer({{.sid = 103}}, 2, 5);
  // A row is chosen before the page turns, to show that the choice does not carry over to the new
  // page and leave the download button on.
  game.Tap("row_1").Tap("browser/right");
  EXPECT_EQ(Asked(), query(2, 0));
  EXPECT_EQ(game.Get<Text>("browser/page").text, "2/5");
  EXPECT_FALSE(game.Shown("row_1") || game.CanTap("download"));

  game.Tap("order").Tap("option_3");
  EXPECT_EQ(Asked(), query(2, 3));
  // Option 2 is the search by id. Until a usable id is typed, choosing it, pressing find and
  // turning the page send no request, and a lone minus sign does not count as an id.
  game.Tap("order").Tap("option_2").Tap("find").Tap("browser/right").Type("search_id", "-").Tap("find");
  EXPECT_EQ(Asked(), "0 requests");
  game.Tap("browser/back");
  UntilBrowserCloses();
}

TEST_F(Downloads, AnAnnouncedStoryIsDownloadedWithItsCodeAndThenPlayed) {
  const std::string file = PublishedStory(101, "Salt");
  server.Answer("getbysid", {{ReplyWith(file)}});
  // Of these four just the last can be downloaded from the plain list: its required version equals
  // the game's own, while row 1 asks for one more. Row 0, which is PRE, becomes available below
  // through a search by id with a code.
  Offer({{.sid = 101, .pub = PRE},
         {.sid = 102, .reqminexver = version + 1, .pub = PUBLIC},
         {.sid = 103, .pub = STORY_PUBLIC_STATE{9}},
         {.sid = 104, .reqminexver = version, .pub = HIDE}});
  OpenList();
  game.Tap("story_0");
  for (int row = 0; row < 4; ++row) EXPECT_EQ(game.Tap(Format("row_{0}", row)).CanTap("download"), row == 3) << row;

  server.TakeRequests();
  game.Tap("order").Tap("option_2").Type("search_id", "101").Type("code", "sesame &1").Tap("find");
  // The space and the ampersand must be escaped; a bare ampersand would end the code and start
  // another parameter.
  EXPECT_TRUE(Asked().ends_with("&topmode=2&specid=101&downloadcode=sesame%20%261"));
  game.Tap("row_0").Tap("download");
  EXPECT_EQ(Asked(), Format("cmd=getbysid&exver={0}&sid=101&downloadcode=sesame%20%261", version));
  UntilSays("The story is installed.");
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing both story files in full.
  EXPECT_TRUE(ReadFile(GameDB::GetStoryPath(101)) == file);
  EXPECT_FALSE(log.Contains("sesame"));

  // The browser stays until Back, which leads to the story list with the new story in it; a second tap on the row
  // finds it installed.
  game.Tap("row_0").Tap("download");
  UntilSays("already installed");
  EXPECT_EQ(Asked(), "0 requests");
  game.Tap("msgbox").Tap("browser/back");
  UntilBrowserCloses();
  EXPECT_EQ(game.Scene(), "selectstory");
  EXPECT_TRUE(game.Says("Salt"));

  game.Tap("story_0").Tap("ok").Tap("faction_1").Tap("ok").Tap("ok");
  EXPECT_EQ(game.Scene(), "l1map");
  EXPECT_EQ(CurrentStory().sid, 101);
}

TEST_F(Downloads, OnlyTheStoryThatWasAskedForIsStored) {
  const struct {
    int sid;
    LoopbackServer::Reply reply;
    std::string message = kFailed;
  } cases[] = {{101, {ReplyWith("junk")}},
               {101, {ReplyWith(PublishedStory(102, "Other"))}},
               {5, {ReplyWith(PublishedStory(5, "Usurper"))}},
               {101, {R"({"payload":")" + PublishedStory(101, "No code") + "\"}"}},
               {101, {R"({"rc":3,"info":"wrong code"})"}, "The request failed. wrong code"},
               {101, {"", 503}, "The request failed. HTTP status 503"}};
  // Story 5 has to go first, or the browser would report it as installed instead of asking the
  // server.
  ASSERT_TRUE(Store().DeleteStory(5));
  OpenList();
  for (const auto& [sid, reply, message] : cases) {
    Offer({{.sid = sid}});
    server.Answer("getbysid", {reply});
    game.Tap("story_0").Tap("row_0").Tap("download");
    UntilSays(message);
    game.Tap("browser/back");
    UntilBrowserCloses();
    // Ten files are left once story 5 is deleted, and a refused reply must not add another.
    EXPECT_EQ(GameDB::GetFullPathOfStroys().size(), 10u) << message;
  }

  server.Answer("getbysid", {{ReplyWith(PublishedStory(101, "Salt"))}});
  // Stays in force to the end of the test, so this time a good reply fails at the write and gets a
  // message of its own.
  const FullDisk full;
  game.Tap("story_0").Tap("row_0").Tap("download");
  UntilSays("could not be written");
}

TEST_F(Downloads, AnInstalledStoryIsNotAskedForAgain) {
  Install(101);
  Offer({{.sid = 101}});
  OpenList();
  game.Tap("story_1").Tap("row_0");
  server.TakeRequests();
  game.Tap("download");
  EXPECT_EQ(Asked(), "0 requests");
  EXPECT_TRUE(game.Says("Salt v3"));
}

TEST_F(Downloads, AListThatFailsIsToldAndTheBrowserCanBeLeft) {
  OpenList();
  const auto fails = [&] {
    game.Tap("story_0");
    UntilSays(kFailed);
    EXPECT_FALSE(game.Shown("row_0"));
    EXPECT_EQ(game.Get<Text>("browser/page").text, "0/0");
    game.Tap("browser/back");
    UntilBrowserCloses();
  };
  // Four ways to be no list: not JSON, a payload of the wrong shape, an empty payload and an
  // object without fields.
  for (const std::string& body : {std::string("<html>"), ReplyWith("[1]"), ReplyWith(""), std::string("{}")}) {
    server.Answer("getstorylist", {{body}});
    fails();
  }

  // It accepts the connection and never answers.
  httplib::Server mute;
  // Binding already opens the listening socket, so the system completes the connection although no
  // code runs to answer it.
  KARVWWWHelper::product_server_root = Format("http://127.0.0.1:{0}", mute.bind_to_any_port("127.0.0.1"));
  // The limit is static and outlives the test, so the old value is kept and put back after the
  // short wait.
  const float usual = std::exchange(StoryService::stall_seconds, 0.2f);
  fails();
  StoryService::stall_seconds = usual;

  KARVWWWHelper::product_server_root = "";
  fails();
}

TEST_F(Downloads, ALikeCountsOnceADayAndOnlyWhenTheServerTookIt) {
  const WallTime today = WallClockNow();
  FixWallClock(today);
  Install(101);
  OpenList();
  // One refusal has no rc and the other a nonzero one; neither may count as a like. The story is
  // tapped again in each round because the button stays off after a refusal.
  for (const char* refusal : {R"({"info":"no code"})", R"({"rc":1,"info":"busy"})"}) {
    server.Answer("storylike", {{refusal}});
    game.Tap("story_0").Tap("like");
    Settle();
    EXPECT_FALSE(game.CanTap("like") || game.Says("Liked"));
  }
  EXPECT_TRUE(game.Says("faild:busy"));

  server.Answer("storylike", {{R"({"rc":0})"}});
  server.TakeRequests();
  game.Tap("story_0").Tap("like");
  EXPECT_EQ(Asked(), "cmd=storylike&sid=101");
  game.Tap("back");
  OpenList();
  EXPECT_FALSE(game.Tap("story_0").CanTap("like"));
  // Twenty-five hours reach the next date even on a day that a clock change has made 25 hours
  // long.
  FixWallClock(today + std::chrono::hours(25));
  EXPECT_TRUE(game.Tap("story_0").CanTap("like"));

  std::string page;
  DivertPages([&](const std::string& url) { page = url; });
  game.Tap("comment");
  // The handler holds a reference to the local string, so it is removed before that string goes
  // out of scope.
  DivertPages(nullptr);
  EXPECT_EQ(page, server.Root() + "/typecho/storys.html?action=storycomment&app=quorvel1&sid=101");
}

TEST_F(Downloads, DeletingAStoryTakesItsSavesAlong) {
  Install(101);
  // Slots 1 and 3 hold the story to be deleted and slot 2 another one, which must survive.
  for (const auto& [slot, sid] : {std::pair{1, 101}, {2, 1}, {3, 101}}) {
    ASSERT_TRUE(Store().SelectStory(sid, true) && Store().Save(slot));
  }
  OpenList();
  game.Tap("story_0").Tap("delete");
  EXPECT_TRUE(game.Says("Its saves go with it (1,3). Delete \"Salt\"?"));
  game.Tap("confirm/back").Tap("story_0").Tap("delete").Tap("confirm/ok").Frames();

  EXPECT_FALSE(ReadFile(GameDB::GetStoryPath(101)) || game.CanTap("ok") || game.Says("Salt"));
  for (const int slot : {1, 2, 3}) {
    EXPECT_EQ(GameDB::SaveExist(slot), slot == 2);
    // Slots count from 1 and the vector from 0, so slot 3 is at index 2; file and memory must
    // agree.
    EXPECT_EQ(Store().m_saves[slot - 1] != nullptr, slot == 2);
  }
}

TEST_F(Downloads, TheListGrowsSoThatTheBrowserStaysInReach) {
  for (int sid = 101; sid <= 108; ++sid) ASSERT_TRUE(GameDB::WriteCustory(sid, PublishedStory(sid, "Salt")));
  Store().ReloadAllStorys();
  OpenList();
  // Eight stories fill two pages of four, which makes the browser the ninth entry and the first
  // cell of the third page.
  EXPECT_TRUE(game.Tap("right").Tap("right").Tap("story_0").Shown("browser"));
}

}  // namespace
}  // namespace quorvel
