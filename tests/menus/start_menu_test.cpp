/*
 * Plays the start screen and its panels through a driven game, by tapping, typing and reading what
 * is shown; only the e-mail check is called directly. Server data reaches the menus through the
 * single ReleaseVersion object, which a test either fills itself or lets the game fetch from a
 * local server. The feedback tests share a fixture that stops at the open form.
 */
#include <gtest/gtest.h>

#include <regex>

#include "core/services/release_version.h"
#include "core/storage/game_db.h"
#include "core/support/loopback_server.h"
#include "engine/base/engine_log.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/system.h"
#include "menus/feedback.h"
#include "menus/support/menu_fixtures.h"

namespace quorvel {
namespace {

// The list of texts is its own queue: a text shorter than 8 characters adds four longer ones at
// the end, so the loop covers 1 + 4 + 16 + ... + 65536 = 87381 texts.
TEST(EmailAddress, AgreesWithItsPatternOnEveryShortText) {
  const std::regex pattern(R"(^\w+([-_.]?\w+)*@\w+([\.-]?\w+)*(\.\w{2,6})+$)");
  std::vector<std::string> texts{""};
  int accepted = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // A copy, because push_back below may move the vector's strings and a reference would dangle.
    const std::string text = texts[i];
    const bool valid = std::regex_match(text, pattern);
    ASSERT_EQ(CheckEmailValid(text), valid) << text;
    accepted += valid;
    if (text.size() == 8) continue;
    for (const char next : {'a', '.', '-', '@'}) texts.push_back(text + next);
  }
  EXPECT_GT(accepted, 0);
}

// Kept apart from the pattern, which sees UTF-8 bytes and whose nested repeats are costly on long
// runs of one letter.
TEST(EmailAddress, KnowsEveryScriptAndTheLengthOfTheEnding) {
  const std::pair<std::string, bool> cases[] = {
      {"劉備_1@蜀.中國", true},        {"a@b.abcdef", true},
      {"a@b.abcdefg", false},          {"a+b@c.de", false},
      {"劉，備@蜀.中國", false},       {" a@b.cd", false},
      {std::string(4000, 'a'), false}, {std::string(4000, 'a') + "@b.c!", false}};
  for (const auto& [address, valid] : cases) EXPECT_EQ(CheckEmailValid(address), valid) << address;
}

TEST(StartMenu, TheConsentIsAskedUntilItIsGivenAndRefusingQuits) {
  const TemporaryFolder folder;
  {
    GameDriver game({.data_dir = folder.path()});
    EXPECT_FALSE(game.ToStartMenu().CanTap("new_game"));
    EXPECT_TRUE(game.Tap("deny").stage().QuitRequested());
  }
  // The driver is a temporary that ends with this statement, so the third game starts afresh and
  // finds the consent in the shared folder.
  GameDriver({.data_dir = folder.path()}).ToStartMenu().Tap("agree");
  GameDriver game({.data_dir = folder.path()});
  EXPECT_TRUE(game.ToStartMenu().CanTap("new_game"));
}

TEST(StartMenu, SwitchesLanguageAndQuitsOnlyAfterAQuestion) {
  GameDriver game;
  EnterMenus(game);
  EXPECT_FALSE(game.Shown("multiplayer") || game.Shown("more"));
  EXPECT_TRUE(game.Tap("language").Tap("option_2").Says("新しいゲーム"));
  EXPECT_TRUE(game.Tap("language_badge").Tap("option_1").Says("New game"));
  EXPECT_FALSE(game.Press(Key::Back).Press(Key::Back).Tap("confirm/back").Frames().stage().QuitRequested());
  EXPECT_TRUE(game.Press(Key::Back).Tap("confirm/ok").Frames().stage().QuitRequested());
}

TEST(StartMenu, ShowsWhatTheServerOffersAndOpensWebLinksOnly) {
  LogCapture log;
  GameDriver game;
  game.Boot().stage().RegisterScene("multiplayl1", [](Node&) {});
  // Set before EnterMenus, so that the menu finds it when it opens. The blank link and the file
  // link must not reach the browser.
  ReleaseVersion::Instance().cfg = {
      .releasenotes = {{162, "old"}, {163, "new"}},
      .news = {{.type = "normal", .content = "hello"}, {.type = "push", .content = "no"}},
      .morelist = {{"a", " "}, {"b", "file:///etc/passwd"}, {"c", "https://example.org/"}},
      .multiplay = ServerMultiplay{}};
  EnterMenus(game);
  EXPECT_EQ(game.Tap("news").Get<Text>("news_panel/text").text, "Version 1.6.2\nold\n\nVersion 1.6.3\nnew\n\n");
  EXPECT_EQ(game.Tap("tab_1").Get<Text>("news_panel/text").text, "hello\n\n");

  std::vector<std::string> opened;
  DivertPages([&](const std::string& url) { opened.push_back(url); });
  game.Tap("back").Tap("more").Tap("link_0").Tap("link_1").Tap("link_2");
  // The callback refers to a local vector, so it is taken out before the test ends.
  DivertPages(nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/"});
  EXPECT_EQ(game.Tap("back").Tap("multiplayer").Scene(), "multiplayl1");
}

TEST(StartMenu, TheNewsFollowTheLanguageWithoutARestart) {
  LoopbackServer server;
  // The replies are used in turn: the first for the English start, the second for the fetch after
  // the change to Chinese.
  server.Answer("",
                {{R"({"releasenotes":[{"exver":100,"content":"Welcome"}],"morelist":[{"title":"Forum"}]})"},
                 {R"({"releasenotes":[{"exver":100,"content":"歡迎"}],"news":[{"type":"normal","content":"消息"}]})"}});
  GameDriver game({.server = server.Root(), .system_language = "en"});
  EnterMenus(game);
  EXPECT_EQ(game.Tap("news").Get<Text>("news_panel/text").text, "Version 1.0.0\nWelcome\n\n");
  EXPECT_TRUE(game.Tap("back").Shown("more"));

  game.Tap("language").Tap("option_0").UntilScene("startscene");
  game.Until([] { return ReleaseVersion::Instance().cfg_language == "cn"; }).Frames();
  EXPECT_EQ(game.Tap("news").Get<Text>("news_panel/text").text, "版本 1.0.0\n歡迎\n\n");
  EXPECT_EQ(game.Tap("tab_1").Get<Text>("news_panel/text").text, "消息\n\n");
  // The second reply has no morelist, so the button that the first one brought must go.
  EXPECT_FALSE(game.Tap("back").Shown("more"));
  EXPECT_EQ(server.TakeRequests().back().get_param_value("lan"), "cn");
  EXPECT_EQ(ReleaseVersion::DotVersionOf(5), "0.0.5");
}

// Opens the feedback form with two saves on disk. The server is declared before the game because
// members are built in that order and the game takes its address.
struct Feedback : testing::Test {
  Feedback() {
    game.Boot();
    for (const int slot : {3, 5})
      EXPECT_TRUE(GameDB::WriteTextFile(GameDB::GetSavePath(slot), Format("save+{0}", slot)));
    EnterMenus(game);
    game.Tap("feedback");
    server.TakeRequests();
  }
  void SendUntil(const std::string& outcome) {
    game.Tap("submit").Tap("confirm/ok").Until([&] { return game.Says(outcome); });
    game.Seconds(3.2f);
  }

  LoopbackServer server;
  GameDriver game{{.server = server.Root()}};
};

TEST_F(Feedback, SendsTheReportWithTheChosenSave) {
  server.Answer("feedback", {{R"({"rc":0})"}});
  EXPECT_TRUE(game.Tap("submit").Says("Please give your e-mail address"));
  EXPECT_FALSE(game.CanTap("save"));
  EXPECT_EQ(game.Get<Dropdown>("save").Options(), (std::vector<std::string>{"None", "Save 3", "Save 5"}));
  // The ampersand, the line break and the Chinese character must survive the form encoding. Option
  // 2 is Save 5, since None is 0 and Save 3 is 1.
  game.Type("email", "wen@example.org").Type("description", "a&b\n城").Tap("attach").Tap("save").Tap("option_2");
  SendUntil("Thank you");
  EXPECT_FALSE(game.Shown("feedback_panel"));

  const std::vector<httplib::Request> requests = server.TakeRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].get_param_value("email"), "wen@example.org");
  EXPECT_EQ(requests[0].get_param_value("des"), "a&b\n城");
  EXPECT_EQ(requests[0].get_param_value("file"), "save+5");
}

TEST_F(Feedback, EachFailureHasItsMessageAndKeepsTheForm) {
  const std::pair<LoopbackServer::Reply, const char*> cases[] = {
      {{"", 500}, "The network failed..."},
      {{""}, "The network failed..."},
      {{R"({"rc":7})"}, "Server error 7"},
      {{"<html>"}, "The server gave a reply that cannot be read"},
      {{R"({"info":"x"})"}, "The server gave a reply that cannot be read"},
      {{R"({"rc":null})"}, "The server gave a reply that cannot be read"}};
  // Typed once for all cases: a form that lost it would stop the next report at the missing
  // address.
  game.Type("email", "wen@example.org");
  for (const auto& [reply, message] : cases) {
    server.Answer("feedback", {reply});
    SendUntil(message);
    EXPECT_TRUE(game.CanTap("submit")) << reply.body;
  }
}

}  // namespace
}  // namespace quorvel
