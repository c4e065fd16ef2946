/*
 * Walks the ways into a new game, by story, random start or custom faction, and checks the story
 * that results. The WholeRoad tests begin at the start menu and play until the campaign is idle,
 * while the NewGame tests begin one step further, in the mode menu. The screens pass their choices
 * on through the Datacenter singleton: the story list and the chosen id lead to the current story,
 * which the tests read back. Tests that need a damaged or unusual story change the store's list
 * before they tap the screen that reads it.
 */
#include <gtest/gtest.h>

#include "campaign/support/campaign_driver.h"
#include "core/records/record_json.h"
#include "core/store/datacenter.h"
#include "core/store/new_game.h"
#include "engine/base/engine_log.h"
#include "engine/canvas/controls.h"
#include "menus/custom_officers.h"
#include "menus/faction_list.h"
#include "menus/support/menu_fixtures.h"

namespace quorvel {
namespace {

Datacenter& Store() { return Datacenter::Instance(); }

// The ids come in the order of the story's groups, not in the order of the taps, so the expected
// vectors are written in group order.
std::vector<int> HumanFactions() {
  std::vector<int> ids;
  for (const DataGroup* group : CurrentStory().groups) {
    if (group->isplayer) ids.push_back(group->id);
  }
  return ids;
}

TEST(WholeRoad, AGameSavedByTapsIsTheGameContinuedAfterARestart) {
  const TemporaryFolder folder;
  std::string saved;
  {
    // The inner block ends this driver before the second one starts, so the later comparison is
    // with what was left in the folder. The folder is declared outside and outlives both.
    GameDriver game({.data_dir = folder.path()});
    game.ToStartMenu().Tap("agree").Tap("new_game").Tap("story_mode").Tap("story_1").Tap("ok");
    game.Tap("faction_2").Tap("ok").Tap("ok");
    PlayUntilIdle(game);
    game.Tap("system").Tap("menu/3").UntilScene("loadgame").Tap("cell_3");
    PlayUntilIdle(game);
    // Taken after the save has returned to the campaign and the game is idle again, so that it
    // matches the state a load arrives at.
    saved = ToJson(CurrentStory());
    game.Tap("system").Tap("menu/7").Tap("confirm/ok").UntilScene("startscene");

    game.Tap("continue");
    EXPECT_TRUE(game.TextOf("cell_3").starts_with("3\nLiu Bei\n190/1\n")) << game.TextOf("cell_3");
    game.Tap("cell_3");
    PlayUntilIdle(game);
    EXPECT_TRUE(ToJson(CurrentStory()) == saved);
  }
  GameDriver game({.data_dir = folder.path()});
  game.ToStartMenu().Tap("continue").Tap("cell_3");
  PlayUntilIdle(game);
  EXPECT_EQ(CurrentStory().curGroup->id, 2);
  EXPECT_TRUE(ToJson(CurrentStory()) == saved);
}

TEST(WholeRoad, TwoOfficersFromTheEditorFoundAFaction) {
  GameDriver game;
  game.ToStartMenu().Tap("agree").Tap("new_game").Tap("story_mode");
  // With no officers of one's own there is nobody to lead a faction, so the entry is off until the
  // editor has stored some.
  EXPECT_FALSE(game.CanTap("custom_faction"));
  game.Tap("back").Tap("officer_editor");
  for (const char* name : {"白鷺", "雲中鶴"}) game.Tap("new_officer").Type("name", name).Tap("ok");
  game.Tap("back").Tap("new_game").Tap("story_mode").Tap("custom_faction").Tap("ok");
  // City and colour are read before the faction is founded; afterwards neither is free any more
  // and the same index would give another one. Index 1 matches option_1 and index 2 matches
  // option_2.
  const int city = CurrentStory().GetEmptyCity()[1]->id;
  const uint32_t colour = GetFreeColors(CurrentStory())[2];
  game.Tap("lord").Tap("option_1").Tap("city").Tap("option_1").Tap("colour").Tap("option_2").Tap("ok");
  game.Tap("faction_1000").Tap("ok").Tap("ok");
  PlayUntilIdle(game);

  const DataGroup& faction = *CurrentStory().curGroup;
  EXPECT_EQ(faction.id, kCustomGroupId);
  // Option_1 is the second officer, so the lord is the second name typed, while the first officer,
  // 2000, still joins as a member.
  EXPECT_EQ(faction.Master()->Name(), "雲中鶴");
  EXPECT_EQ(faction.color, colour);
  EXPECT_EQ(CurrentStory().GetHero(2000)->group, &faction);
  EXPECT_EQ(CurrentStory().GetCity(city)->m_group, &faction);
}

TEST(WholeRoad, ARandomStartReachesThePlayersFirstTurn) {
  GameDriver game;
  game.ToStartMenu().Tap("agree").Tap("new_game").Tap("random_mode").Tap("ok");
  PlayUntilIdle(game);
  EXPECT_EQ(HumanFactions(), std::vector{1});
  EXPECT_EQ(CurrentStory().curGroup->GetDataHeros().size(), 3u);
}

struct NewGame : testing::Test {
  NewGame() {
    EnterMenus(game);
    game.Tap("new_game");
  }
  // The ids run from 2000 up, so three officers are 2000, 2001 and 2002. A failed assertion leaves
  // this helper but not the test that called it.
  void AddOfficers(int count) {
    for (int i = 0; i < count; ++i)
      ASSERT_TRUE(StoreCustomOfficer(InventOfficer(2000 + i, *Store().fix, GameRandom())));
  }

  GameDriver game;
};

TEST_F(NewGame, TheStoryListPagesAndATurnedPageSelectsNothing) {
  game.Tap("story_mode");
  EXPECT_EQ(Store().NewGameStoryId, 1);
  EXPECT_FALSE(game.CanTap("left"));
  EXPECT_FALSE(game.Shown("delete"));

  game.Tap("right").Tap("right");
  // Eleven stories at four to a page make pages of 4, 4 and 3, so the last page has no story_3 and
  // its story_2 is the eleventh story.
  EXPECT_EQ(game.Get<Text>("page").text, "3 / 3");
  EXPECT_FALSE(game.CanTap("right") || game.CanTap("ok") || game.Shown("story_3"));
  // Turning the page clears the chosen id, so that OK cannot start a story which is no longer in
  // view.
  EXPECT_EQ(Store().NewGameStoryId, 0);

  game.Tap("story_2").Tap("ok");
  EXPECT_EQ(CurrentStory().sid, 11);
  EXPECT_EQ(game.Tap("back").Tap("back").Scene(), "startscene");
}

TEST_F(NewGame, AStoryThatIsMissingOrRefusedSaysSoAndKeepsTheGameInPlay) {
  LogCapture log;
  ASSERT_TRUE(Store().SelectStory(3, true));
  // Kept as an address, so that the check below proves the same object is still in play and not an
  // equal copy.
  const DataStory* in_play = &CurrentStory();
  Store().UnloadStory(2);
  // No officer has this id, so the story is left without a lord and is refused when it is
  // selected.
  Store().m_storylist[1]->GetGroup(1)->masterid = 99999;

  EXPECT_EQ(game.Tap("random_mode").Scene(), "gamemode");
  game.Tap("msgbox").Tap("story_mode").Tap("msgbox");
  EXPECT_FALSE(game.CanTap("ok"));
  EXPECT_EQ(Store().CurStory.get(), in_play);
  EXPECT_EQ(game.Tap("story_1").Tap("ok").Scene(), "selectgroup");
}

TEST_F(NewGame, UpToEightFactionsAreHumanAndTheLastOneStays) {
  Store().m_storylist[2]->GetGroup(3)->selectable = false;
  game.Tap("story_mode").Tap("story_1").Tap("ok");
  EXPECT_FALSE(game.CanTap("ok") || game.CanTap("faction_3"));

  // The second tap does not take the faction out, because it is the last human one. With faction 2
  // also in, a second tap does remove that one, and the panel goes back to faction 1.
  game.Tap("faction_1").Tap("faction_1");
  EXPECT_EQ(game.Get<Text>("strategist").text, "Chen Gong");
  game.Tap("faction_2");
  EXPECT_EQ(game.Get<Text>("strategist").text, "none");  // no adviser
  game.Tap("faction_2");
  EXPECT_EQ(game.Get<Text>("info/lord").text, "Cao Cao");

  std::vector<int> ids = CurrentStory().groups.Ids();
  std::erase(ids, 3);
  // ids[0] is faction 1, already human, so the taps on ids[1] to ids[7] bring the count to eight.
  // The tap on ids[8] is one too many: the panel shows its lord, but the faction stays with the
  // computer.
  for (int i = 1; i <= 8; ++i) game.Tap(Format("faction_{0}", ids[i]));
  EXPECT_EQ(game.Get<Text>("info/lord").text, CurrentStory().GetMasterByGroup(ids[8])->Name());
  game.Tap("ok");
  EXPECT_EQ(HumanFactions(), std::vector(ids.begin(), ids.begin() + 8));
}

TEST_F(NewGame, ASingleChoiceListReplacesItsChoice) {
  game.Tap("story_mode").Tap("story_1").Tap("ok");
  // With a limit of one, a tap on another faction moves the choice instead of being refused as it
  // is at eight.
  game.Get<SelectGroup>("selectgroup").m_max_select_group = 1;
  game.Tap("faction_1").Tap("faction_4").Tap("ok");
  EXPECT_EQ(HumanFactions(), std::vector{4});
}

TEST_F(NewGame, EachOptionIsWrittenToItsOwnFieldOfAFreshCopy) {
  const std::pair<const char*, bool StoryConfig::*> options[] = {{"old_age", &StoryConfig::life_dead},
                                                                 {"battle_deaths", &StoryConfig::battle_dead},
                                                                 {"family", &StoryConfig::family_rel},
                                                                 {"affinity", &StoryConfig::like_rel},
                                                                 {"growth", &StoryConfig::grow},
                                                                 {"zone_of_control", &StoryConfig::zoc},
                                                                 {"custom_officers", &StoryConfig::cuheroen}};
  // One stored officer is needed for the custom_officers switch to have a visible effect, the
  // presence of hero 2000.
  AddOfficers(1);
  for (const auto& [toggle, field] : options) {
    game.Tap("random_mode").Tap(toggle);
    game.Get<Slider>("difficulty").SetValue(3);
    EXPECT_EQ(game.Tap("ok").Scene(), "l1map");
    StoryConfig expected{.difficult = StoryDifficult::HARD};
    // Starts from the defaults and flips one field. Comparing the other fields too catches a
    // toggle that writes to the wrong one.
    expected.*field = !(expected.*field);
    for (const auto& [name, other] : options) EXPECT_EQ(CurrentStory().Config().*other, expected.*other) << name;
    EXPECT_EQ(CurrentStory().Config().difficult, StoryDifficult::HARD);
    EXPECT_EQ(CurrentStory().heros.Contains(2000), expected.cuheroen) << toggle;
    EXPECT_EQ(CampaignEntry::m_interrupt, L1_INTERRUPT::NEW);
    // Back to the menu, so that the next round starts from the defaults and shows that the last
    // flip did not stick.
    game.stage().LoadSceneNow("gamemode");
  }
}

TEST_F(NewGame, OtherPlayersOfficersAlreadyStoredJoinWhenAskedFor) {
  Store().m_playerheros.heros.Add(5000, InventOfficer(5000, *Store().fix, GameRandom()));
  game.Tap("random_mode").Tap("player_officers").Tap("ok");
  EXPECT_TRUE(CurrentStory().heros.Contains(5000));
}

TEST_F(NewGame, TheLordJoinsHisFactionEvenWhenHeIsNotPicked) {
  AddOfficers(3);
  game.Tap("story_mode").Tap("custom_faction").Tap("ok");
  // Leaving the table with Back drops the change, so the count stays at three.
  game.Tap("members").Tap("row_0").Tap("members_table/back");
  EXPECT_EQ(game.Get<Button>("members").label.text, "Officers: 3");
  game.Tap("members").Tap("row_0").Tap("row_1").Tap("members_table/ok");
  EXPECT_EQ(game.Get<Button>("members").label.text, "Officers: 1");
  game.Tap("ok");
  // Rows 0 and 1 were taken out, which leaves 2002. The lord is 2000, the first officer, and is
  // added behind the picks although he was removed from them.
  EXPECT_EQ(CurrentStory().Config().m_cusheroid, (std::vector{2002, 2000}));
}

}  // namespace
}  // namespace quorvel
