/*
 * Saves and loads through the save screen from a campaign started in the fixture. The tests spoil
 * the store's copies or the files first, then check the cells, the story in play and
 * CampaignEntry::m_interrupt, which tells the campaign why it was entered.
 */
#include <gtest/gtest.h>

#include "campaign/rules/entry_reason.h"
#include "core/records/save_time.h"
#include "core/store/datacenter.h"
#include "core/support/full_disk.h"
#include "engine/base/engine_log.h"
#include "engine/canvas/text.h"
#include "menus/support/menu_fixtures.h"

namespace quorvel {
namespace {

Datacenter& Store() { return Datacenter::Instance(); }

struct Saves : testing::Test {
  Saves() {
    EnterMenus(game);
    game.Tap("new_game").Tap("story_mode").Tap("ok").Tap("faction_1").Tap("ok").Tap("ok");
    // A cell finds the lord to name through this id; with one that no faction has, such as 777
    // below, it shows a question mark.
    CurrentStory().player.groupid = 1;
  }
  // Returns the store's copy in memory, so a test can damage what the screen will read without
  // touching the file.
  DataStory& SaveIn(int slot) {
    EXPECT_TRUE(Store().Save(slot));
    return *Store().m_saves[slot - 1];
  }
  std::string Shown(const std::string& path) { return game.Get<Text>(path).text; }

  LogCapture log;
  GameDriver game;
};

TEST_F(Saves, AnyExistingFileIsOverwrittenOnlyAfterAQuestion) {
  ASSERT_TRUE(GameDB::WriteTextFile(GameDB::GetSavePath(6), "not a save"));
  Store().ReloadAllSaves();
  OpenSaveScreen(game, true);
  // With four cells to a page, cell 2 of the second page is slot 6.
  game.Tap("right").Tap("cell_2");
  EXPECT_TRUE(game.Says("Overwrite save 6?"));
  game.Tap("confirm/back");
  EXPECT_EQ(ReadFile(GameDB::GetSavePath(6)), "not a save");

  game.Tap("cell_2").Tap("confirm/ok").UntilScene("l1map");
  EXPECT_EQ(CampaignEntry::m_interrupt, L1_INTERRUPT::SAVE);
  EXPECT_EQ(GameDB::ReadSave(6)->sid, 1);
  ASSERT_TRUE(CampaignEntry::m_last_save);
  EXPECT_EQ(CampaignEntry::m_last_save->slot, 6);  // for the campaign to say, and for the quit question
}

TEST_F(Saves, AFailedWriteIsToldAndTheScreenStays) {
  OpenSaveScreen(game, true);
  {
    const FullDisk full;
    game.Tap("cell_1");
  }
  EXPECT_TRUE(game.Says("could not be written"));
  EXPECT_EQ(game.Tap("msgbox").Scene(), "loadgame");
  EXPECT_EQ(game.Tap("back").Scene(), "l1map");
  // A failed save must not leave SAVE behind, or the campaign would take it for a finished one.
  EXPECT_EQ(CampaignEntry::m_interrupt, L1_INTERRUPT::NONE);
}

TEST_F(Saves, LoadingFromTheCampaignAsksAndARefusedSaveKeepsTheGameInPlay) {
  // The lord's id matches no officer, so this save is refused on loading, while slot 2 stays
  // loadable and is recognised by its year.
  SaveIn(1).GetGroup(1)->masterid = 99999;
  SaveIn(2).player.year = 222;
  const DataStory* in_play = &CurrentStory();
  OpenSaveScreen(game, false);
  EXPECT_FALSE(game.CanTap("cell_3"));
  game.Tap("cell_2").Tap("confirm/back").Tap("cell_1").Tap("confirm/ok").Tap("msgbox");
  EXPECT_EQ(game.Scene(), "loadgame");
  EXPECT_EQ(Store().CurStory.get(), in_play);
  EXPECT_EQ(CampaignEntry::m_interrupt, L1_INTERRUPT::NONE);

  game.Tap("cell_2").Tap("confirm/ok").UntilScene("l1map");
  EXPECT_EQ(CurrentStory().Year(), 222);
  EXPECT_EQ(CampaignEntry::m_interrupt, L1_INTERRUPT::LOAD);
  EXPECT_EQ(Store().NewGameStoryId, 0);
}

TEST_F(Saves, ACellDescribesItsSaveEvenWhenPartsOfItAreSenseless) {
  // Months count from 0 and years from 1900, so 2 and 124 mean March 2024. The -1 lets mktime work
  // out summer time, which keeps noon at 12 in any local zone.
  std::tm noon{.tm_sec = 9, .tm_min = 8, .tm_hour = 12, .tm_mday = 5, .tm_mon = 2, .tm_year = 124, .tm_isdst = -1};
  SaveIn(1).player.datetime = WriteSaveTime(std::chrono::system_clock::from_time_t(std::mktime(&noon)));
  DataStory& odd = SaveIn(2);
  odd.player.datetime = "yesterday";
  odd.player.groupid = 777;
  Translate::Instance().SetLang(Translate::LANGUAGE::CN_T);
  OpenSaveScreen(game, false);
  EXPECT_EQ(Shown("cell_1/lord"), "曹操");
  EXPECT_EQ(Shown("cell_1/date"), "184年2月");
  EXPECT_EQ(Shown("cell_1/time"), "2024-03-05 12:08:09");
  EXPECT_EQ(Shown("cell_1/difficulty"), "普通");
  EXPECT_EQ(Shown("cell_2/lord"), "?");
  EXPECT_EQ(Shown("cell_2/time"), "-- --");
  EXPECT_EQ(Shown("cell_3/lord"), "----");
}

}  // namespace
}  // namespace quorvel
