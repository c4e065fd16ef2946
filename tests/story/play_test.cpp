/*
 * Whole stories are played here through the game's screens while scripts hook into the start, the
 * months, battles, loading and the end. A test begins a story with its script, makes peace between
 * the factions, enters the campaign and then taps its way on until a condition holds. What the
 * hooks print and the logged errors show whether they ran, in which order, and whether they waited
 * for their dialogs.
 */
#include "campaign/turn/succession.h"
#include "drivers/battle/battle_driver.h"
#include "story/scripted_game.h"

namespace quorvel {
namespace {

using enum L1_INTERRUPT;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// Each hook adds its name to a path in storage and prints the whole path, so one last line proves
// the order of all hooks, even across a save. `wipeOut` spares the lords in its first pass and
// lists the heroes anew for the second, so that the lords die when no one is left to follow them.
constexpr const char* kSixHooks = R"(
  function note(hook) { Story.storage.path += hook; console.log(Story.storage.path); }
  function OnStoryStart() { Story.storage.path = UI.Confirm('Ready?') ? 'yes' : 'no'; note(' start'); }
  function OnStoryLoad() { note(' load'); }
  function OnL1Month() { UI.SysInfo(['Month', Story.month], 1); note(' month'); }
  function OnL2Start() { UI.Talk(Story.GetGroup(1).masterid, 'Forward!'); note(' battle'); }
  function OnGameWin() { UI.MsgBox(['All', 'ours']); note(' win'); }
  function OnGameOver() { UI.MsgBox('Alas'); note(' over'); }
  function wipeOut(doomed) {
    var all = Story.GetHeros(h => h.groupid != 0 && h.state != HEROSTATE.JUNZHU && doomed(h));
    for (var i = 0; i < all.length; i++) Story.HeroDead(all[i].id);
    all = Story.GetHeros(h => h.groupid != 0 && doomed(h));
    for (var i = 0; i < all.length; i++) Story.HeroDead(all[i].id);
  }
)";

class ScriptedPlay : public ScriptedGame {
 protected:
  // Also takes the first row of any table.
  void PlayOn(const std::function<bool()>& condition) {
    // The condition is asked again and again, which gives a place to answer a table on the way
    // before each check.
    PlayUntil(game, [&] {
      if (game.CanTap("list/row_0")) game.Tap("list/row_0").Tap("list/ok");
      return condition();
    });
  }

  // The player's faction is left in peace, so that no month ends in a battle.
  void StartInPeace() {
    // Has to come after Begin, whose story it changes, and before the campaign starts to run.
    for (DataRelation* relation : story().relations) relation->SetJmm(DataRelation::JieMengMonthMax);
    EnterCampaign(game, NEW);
  }

  void PlayMonth() {
    const int month = story().Month();
    // Open dialogs are settled first, so that the turn can be ended.
    PlayUntilIdle(game).EndTurn();
    PlayUntil(game, [&] { return story().Month() != month; });
    PlayUntilIdle(game);
  }

  void EnterBattle() {
    // Sets the two lords against each other, then waits until the talk that a hook may open at the
    // start of a battle is closed.
    war.Begin({{story().GetGroup(1)->Master()}, {story().GetGroup(2)->Master()}});
    war.AwaitOrders().PlayUntil([&] { return !game.Shown("talk"); });
  }

  // Hands the battle back as a failed attack.
  void LeaveBattle() {
    // Nothing is fought: the result is set by hand and the campaign is entered as it would be
    // after a battle.
    story().m_battle->m_win = false;
    EnterCampaign(game, BATTLE_PLAYER);
    PlayUntilIdle(game);
  }

  void PlayToTheEnd(const std::string& doomed) {
    // The new function replaces the story's own OnL1Month, so the path gains no further ` month`,
    // while the other hooks stay as they were. `doomed` is the source of a script function that
    // picks the heroes to die.
    host().LoadScript("function OnL1Month() { wipeOut(" + doomed + "); }", "test");
    PlayUntilIdle(game).EndTurn();
    PlayOn([&] { return game.Scene() == "startscene"; });
  }

  // Refers to the game of the base class, which is constructed before this member.
  BattleDriver war{game};
};

TEST_F(ScriptedPlay, FromTheStartThroughASaveAndABattleToVictory) {
  Begin(kSixHooks);
  StartInPeace();
  game.UntilShown("confirm").Seconds(2);
  EXPECT_TRUE(game.Says("Ready?"));
  // The start hook waits at its question, so it cannot have printed anything before the answer.
  EXPECT_THAT(Printed(), IsEmpty());
  game.Tap("confirm/ok");
  PlayMonth();
  SaveAndLoad();
  EnterCampaign(game, LOAD);
  PlayUntilIdle(game);
  EnterBattle();
  LeaveBattle();
  PlayToTheEnd("h => h.groupid != 1");
  // Has `load` between `month` and `battle`, so the path written before the save came back with
  // it.
  EXPECT_THAT(Printed(), Contains("yes start month load battle win"));
  EXPECT_THAT(store().StoryPassedList, ElementsAre(kStory));
  EXPECT_THAT(log.errors, IsEmpty());
}

TEST_F(ScriptedPlay, FromTheStartToDefeat) {
  Begin(kSixHooks);
  StartInPeace();
  // Going back answers the question with no, which makes the path begin with `no`.
  game.Tap("confirm/back");
  PlayToTheEnd("h => h.groupid == 1");
  EXPECT_THAT(Printed(), ElementsAre("no start", "no start over"));
  EXPECT_THAT(log.errors, IsEmpty());
}

TEST_F(ScriptedPlay, ABrokenScriptIsLoggedAndTheStoryStaysPlayable) {
  // The scripts fail while being parsed, while loading or inside a hook. Some would never end by
  // themselves, such as the file that loads itself twice, the endless recursion and the endless
  // loop, so they have to be cut off. Each has to log exactly one error.
  for (const char* broken : {
           "function (",
           "x = ~'x';",
           "LoadScript('main.js'); LoadScript('main.js');",
           "function OnStoryStart() { throw 'up'; }",
           "function OnStoryStart() { OnStoryStart(); }",
           "function OnStoryStart() { while (true) Story.GetHeros(); }",
           "function OnStoryStart() { UI.MsgBox(['a', 5]); }",
           "function OnStoryStart() { UI.SysInfo('no time'); }",
           "function OnStoryStart() { UI.CamMoveToCityL1(999); }",
       }) {
    SCOPED_TRACE(broken);
    Begin(broken);
    StartInPeace();
    PlayUntilIdle(game);
    EXPECT_THAT(log.errors, ElementsAre(StartsWith("Error: ")));
  }
}

TEST_F(ScriptedPlay, WaitingScriptsAndTimersEndWithTheSceneOrTheStory) {
  for (const bool story_goes_first : {false, true}) {
    Begin(
        "function OnStoryStart() { setTimeout(() => console.log('timer'), 5000); UI.MsgBox('a'); console.log('on'); }");
    StartInPeace();
    game.UntilShown("msgbox");
    // Replaces the host while its hook still waits for the message box, and only then is the box
    // tapped.
    if (story_goes_first) story().m_scriptContent = std::make_unique<StoryHost>();
    // Both arms of the conditional have to be void, hence the cast.
    story_goes_first ? void(game.Tap("msgbox")) : game.stage().LoadSceneNow("bare");
    // Outlasts the timer of 5000 ms. Neither the timer nor the rest of the hook may print.
    game.Seconds(6);
    EXPECT_THAT(Printed(), IsEmpty());
  }
}

// A hook's task that no scene owns goes on after the scene; a dialog that it waits for has gone with the scene, and the
// hook goes on as if the dialog had been closed.
TEST_F(ScriptedPlay, AHookHeldOutsideTheSceneOutlivesItsDialog) {
  const struct {
    std::string call;
    std::string name;
  } dialogs[] = {
      {"UI.Confirm('Sure?')", "confirm"},
      {"UI.MsgBox(['a', 'b'])", "msgbox"},
      {"UI.Talk(Story.GetGroup(1).masterid, ['a', 'b'])", "talk"},
      {"UI.SysInfo('a', 5)", "sysinfo"},
  };
  for (const auto& [call, name] : dialogs) {
    Begin("function OnL1Month() { console.log('gave ' + " + call + "); }");
    StartInPeace();
    PlayUntilIdle(game);
    // The test holds the task itself, so leaving the scene does not end it.
    Task<> hook = host().Handle_L1Month();
    ASSERT_TRUE(game.Shown(name)) << name;
    game.stage().LoadSceneNow("bare");
    // Covers the 5 seconds of the SysInfo call as well.
    game.Seconds(6);
    EXPECT_TRUE(hook.Done()) << name;
    // A question that vanished counts as answered with no. The other dialogs give no value, so
    // nothing follows `gave `.
    EXPECT_THAT(Printed(), ElementsAre(call.starts_with("UI.Confirm") ? "gave False" : "gave ")) << name;
  }
}

TEST_F(ScriptedPlay, LordsAndGovernorsThatAScriptTakesAwayAreReplaced) {
  // Takes lords away at each stage: 3 while the script loads, 4 at the start, all of faction 5 in
  // the first month, 2 and 6 as the battle begins.
  Begin(R"(
    var home = Story.GetHero(Story.GetGroup(1).masterid).cityid;
    function poach(group) { Story.HeroJoin(Story.GetGroup(group).masterid, home); }
    poach(3);
    function OnStoryStart() { poach(4); }
    function OnL1Month() {
      var all = Story.GetHeros(h => h.groupid == 5);
      for (var i = 0; i < all.length; i++) Story.HeroJoin(all[i].id, home);
    }
    function OnL2Start() { poach(2); poach(6); }
  )");
  // Is looked up before the battle, as the hook then tries to take this very lord away.
  const DataHero* fighter = story().GetGroup(2)->Master();
  StartInPeace();
  PlayMonth();
  EnterBattle();
  LeaveBattle();
  // A hero who is fighting cannot be drawn off, so he keeps his faction. Faction 5 lost everyone
  // and is gone.
  EXPECT_EQ(fighter->groupid, 2);
  EXPECT_EQ(story().GetGroup(5), nullptr);
  for (const DataGroup* group : story().groups) EXPECT_TRUE(group->Master()) << group->id;
  // A city has a governor exactly when it belongs to a faction.
  for (const DataCity* city : story().cities) EXPECT_EQ(!city->Taishou(), !city->m_group) << city->id;
  EXPECT_THAT(log.errors, IsEmpty());
}

TEST_F(ScriptedPlay, ExtremeCityValuesDoNotOverflowTheRules) {
  // Gives the cities the largest and the smallest int by turns and repeats this each month, so the
  // rules always start from the extremes. The loop variable is the city itself here, where
  // standard JavaScript would give an index.
  Begin(R"(
    function OnStoryStart() {
      for (var city in Story.GetCitys()) {
        var value = city.id % 2 == 0 ? 2147483647 : -2147483648;
        city.shangye = value; city.nongye = value; city.chengfang = value; city.fangzai = value;
      }
    }
    var OnL1Month = OnStoryStart;
  )");
  story().info.month = 6;
  StartInPeace();
  for (int month = 0; month < 2; ++month) PlayMonth();
  // A sum that wrapped round could leave a faction with negative gold or food.
  for (const DataGroup* group : story().groups) EXPECT_GE(std::min(group->gold, group->food), 0);
  EXPECT_THAT(log.errors, IsEmpty());
}

// The texts between each `open` and the `close` after it.
std::vector<std::string> Between(const std::string& text, const std::string& open, const std::string& close) {
  std::vector<std::string> parts;
  // Goes on searching right after the opening mark. With brackets as marks, `(x)(y)` gives x and
  // y. If the closing mark is missing, the last part runs to the end of the text.
  for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
    at += open.size();
    parts.push_back(text.substr(at, text.find(close, at) - at));
  }
  return parts;
}

TEST_F(ScriptedPlay, TheGuidesExamplesDoWhatItSays) {
  const Lines examples = Between(ReadFile(SCRIPTING_GUIDE).value(), "```js\n", "```");
  // Without this check the test would pass on a guide in which no example is found.
  ASSERT_THAT(examples, testing::Not(IsEmpty()));
  for (const std::string& example : examples) {
    SCOPED_TRACE(example);
    Begin(example);
    StartInPeace();
    // Waits until the campaign has got past its start, so the start hook has had its turn.
    PlayUntil(game, [&] { return l1_logic::m_interrupt != NEW; });
    if (example.find("OnL1Month") != std::string::npos) PlayMonth();
    // The example's own `// prints ` comments are the expected output, line by line and in order.
    // An example without them must print nothing.
    EXPECT_EQ(Printed(), Between(example, "// prints ", "\n"));
    EXPECT_THAT(log.errors, IsEmpty());
  }
}

}  // namespace
}  // namespace quorvel
