/*
 * Checks what all commands have in common: backing out is free, a command that cannot run explains
 * itself, a lone choice is preselected, and the side menus lead where they should. The broad tests
 * are tables of step strings played in a loop, with State() taken before and compared afterwards
 * to show that nothing changed. Some settings here are static, such as the last save, the reason
 * for entering the campaign and the run mode. They outlive a scene change, so the tests set them
 * explicitly.
 */
#include "campaign/commands/command_controller.h"
#include "campaign/commands/small_campaign.h"
#include "campaign/rules/entry_reason.h"
#include "campaign/rules/offices.h"
#include "core/store/run_mode.h"
#include "menus/panels/entry.h"

namespace quorvel {
namespace {

using Commands = SmallCampaign;

TEST_F(Commands, BackingOutAtAnyStepBeforeTheFirstEffectChangesNothing) {
  // The setup gives every command in the table something to work on: an alliance to end, an office
  // to take away and an officer with enough merit to be given one. It has to come before State()
  // is recorded.
  faction().SetCanmou(&hero(12));
  relation(1, 3).jmm = 6;
  SetGuanzhi(faction(), faction().m_guanzhilist.back(), &hero(13));
  hero(13).yongming = DataHero::YongmingMax;
  // The spaces at both ends keep its steps apart from those it is joined to below.
  const std::string envoy = " envoy #13 list/ok gold key_5 key_100 calc/ok ";
  const struct {
    std::string opening, steps;
  } commands[] = {
      {"domestic menu/1", "@2 yesno/yes"},
      {"domestic menu/2", "@1 #13"},
      {"domestic menu/3", "@1 #13 list/ok"},
      {"domestic menu/4", "market/slider"},
      {"domestic menu/5", "row_6 list/ok"},
      {"personnel menu/1", "@2 #14 list/ok"},
      {"personnel menu/2", "@4 #23 list/ok #13 list/ok recruiting/change #14 list/ok"},
      {"personnel menu/3", "#13 #14"},
      {"personnel menu/4", "@2 #15"},
      {"personnel menu/5", "#12"},
      {"personnel menu/6", "confiscate #13 list/ok row_0"},
      {"personnel menu/6", "bestow row_0 list/ok #14"},
      {"personnel menu/7", "@4 #23 list/ok #12 list/ok"},
      {"personnel menu/8", "#14 list/ok"},
      {"personnel menu/9 menu2/1", "row_0 #13"},
      {"personnel menu/9 menu2/2", "#13"},
      {"diplomacy menu/1", "alliance/faction row_0 list/ok" + envoy + "alliance/ok"},
      {"diplomacy menu/2", "row_0 list/ok"},
      {"diplomacy menu/3", "tribute/faction row_0 list/ok" + envoy + "tribute/ok"},
      {"diplomacy menu/4", "revolt/city row_0 list/ok" + envoy + "revolt/ok"},
      {"diplomacy menu/5", "faction_a row_0 list/ok" + envoy + "faction_b"},
      {"military menu/1", "@1 #13"},
      {"military menu/2", "@1 #13"},
      {"military menu/3", "@1 #13 list/ok"},
      {"military menu/4", "@1 #13 key_max"},
      {"military menu/5", "@2 #15 list/ok"},
      {"military menu/6", "@1 #15"},
      {"military menu/7", "@4 choose_armies #14 list/ok ask_allies row_0"},
      {"system menu/1", ""},
      {"system menu/7", ""},
  };
  hero(23).zhong = 95;  // so that nobody volunteers to win him over
  const std::string before = State();
  for (const auto& [opening, steps] : commands) {
    std::string played = opening;
    // Each pass plays one step more than the last, from the bare opening to the full list. The
    // added "end" is never played; it only gives the complete sequence a pass of its own, and
    // gives a command with no further steps its single pass.
    for (const std::string& next : SplitSteps(steps + " end")) {
      SCOPED_TRACE(played);
      Play(played);
      BackOut(game);
      ASSERT_EQ(State(), before);
      // All six cities can be tapped again, so no command is still narrowing the choice on the
      // map.
      ASSERT_EQ(Offered().size(), 6u);
      played += " " + next;
    }
  }
}

TEST_F(Commands, WithoutOrdersLeftOnlyTheFreeCommandsRun) {
  story().SetCmdNum(0);
  const std::string before = State();
  // These are refused as soon as they are chosen, before any city or officer is asked for.
  const std::pair<std::string, std::vector<int>> paid[] = {{"domestic", {1, 2, 3, 4}},
                                                           {"personnel", {1, 2, 3, 7}},
                                                           {"diplomacy", {1, 3, 4, 5}},
                                                           {"military", {1, 2, 3, 5, 6, 7}}};
  for (const auto& [menu, rows] : paid) {
    for (const int row : rows) {
      Play(Format("{0} menu/{1}", menu, row));
      Read("msgbox", "MSG_NO_CMD_LEFT");
    }
  }
  for (const char* free : {"domestic menu/5", "personnel menu/4", "personnel menu/5", "personnel menu/6",
                           "personnel menu/8", "personnel menu/9 menu2/1", "diplomacy menu/2", "military menu/4"}) {
    Play(free);
    // A hidden command bar shows that the command really opened, rather than being ignored without
    // a message.
    EXPECT_FALSE(game.Shown("msgbox") || game.Shown("command_bar")) << free;
    BackOut(game);
  }
  EXPECT_EQ(State(), before);
}

TEST_F(Commands, ACommandThatCannotRunSaysWhyOnce) {
  // One gold short of developing a single city.
  faction().gold = 99;
  faction().m_marketmask = 0b100;
  hero(12).state = HEROSTATE::YIBAN;
  // Officer 13's items are the ones that could be confiscated, and officer 11's is the one that
  // could be bestowed.
  for (const int item : {2, 3}) hero(13).RemoveItem(item);
  hero(11).RemoveItem(1);
  // With everyone spent, the commands that need an officer to act have none to offer.
  for (DataHero* each : story().heros) each->acted = true;
  const std::string before = State();
  const std::pair<const char*, const char*> cases[] = {
      {"domestic menu/1", "MSG_NOT_ENOUGH_GOLD"},
      {"domestic menu/2", "MSG_NOT_MATCH_CITY"},
      {"domestic menu/4", "MSG_MARKET_IS_CLOSED"},
      {"personnel menu/2", "MSG_NOT_ENOUGH_GOLD"},
      {"personnel menu/3", "MSG_NOT_ENOUGH_GOLD"},
      {"personnel menu/5", "MSG_NO_ONE_COULD_BE_CANMOU"},
      {"personnel menu/6 confiscate", "MSG_BAOWU_MOSHOU_NO_HERO_HAS"},
      {"personnel menu/6 bestow", "MSG_BAOWU_SHOUYU_NO_BAOWU"},
      {"personnel menu/7", "TIPS_CMD_LIJIAN_NO_SOURCE"},
      {"personnel menu/9 menu2/2", "MSG_GUANZHI_NO_ONE_CAN_UNSET_POS"},
      {"diplomacy menu/1", "MSG_JIEMENG1_NO_ONE"},
      {"diplomacy menu/3", "MSG_JINGONG_NO_SOURCE"},
      {"diplomacy menu/4", "MSG_NO_EXE_HERO"},
      {"military menu/1", "MSG_NOT_ENOUGH_GOLD"},
      {"military menu/5 @2", "MSG_YIDONG_NO_SOURCE_HERO"},
      {"military menu/6 @2", "MSG_ZHAOHUAN_NO_HERO"},
      {"military menu/7 @4", "MSG_ZHANZHENG_NO_SOURCE_HERO"},
      {"system menu/6", "NO_REWARD"},
  };
  for (const auto& [steps, key] : cases) {
    SCOPED_TRACE(steps);
    Play(steps);
    Read("msgbox", key);
    // The reason is given once: after it has been read, no second box may follow.
    EXPECT_FALSE(game.Shown("msgbox"));
  }
  EXPECT_EQ(State(), before);
}

TEST_F(Commands, TheOnlyChoiceStartsSelectedAndOkConfirmsIt) {
  // Cities chosen with OK, with the first city fully developed.
  DataCity& full = city(1);
  // std::tie binds the four fields by reference, so this one assignment fills them all. City 2 is
  // then the only city left to develop.
  std::tie(full.shangye, full.nongye, full.zhishui, full.chengfang) =
      std::tuple(full.ShangyeMax, full.NongyeMax, DataCity::MaxZhishui, DataCity::MaxChengfang);
  Play("domestic menu/1");
  EXPECT_TRUE(game.CanTap("yesno/yes"));
  Finish("yesno/yes confirm/ok msgbox");
  EXPECT_EQ(std::tuple(city(2).shangye, faction().gold, faction().m_cmdnum), std::tuple(306, 9900, 4));

  // A city taken at the first tap, which OK takes as well.
  Play("personnel menu/4");
  // A single offered city is not taken without asking; it still needs a tap or OK.
  ASSERT_EQ(Offered(), std::vector{2});
  Play("yesno/yes");
  EXPECT_EQ(Rows(), 3) << "the city's officers, none of them chosen";
  EXPECT_FALSE(game.CanTap("list/ok"));
  Finish("#15 list/ok msgbox");
  EXPECT_EQ(city(2).Taishou(), &hero(15));

  // A row of a table.
  for (const int officer : {11, 12, 14, 15, 16}) hero(officer).zhong = DataHero::ZhongMax;
  Play("personnel menu/3");
  ASSERT_EQ(Rows(), 1);
  EXPECT_TRUE(game.Shown("pickers/officer_panel")) << "the officer's details, as after a tap";
  Play("list/ok");
  Read("talk", "TLK_BAOJIANG_THANKS");
  Finish("");
  // Developing city 2 took the first 100 gold and this reward takes another 100.
  EXPECT_EQ(faction().gold, 9800);
}

TEST_F(Commands, TheInformationListsShowTheLivingAndTheirDetails) {
  const int rows[] = {3, 6, 6, 2, 13, 3};  // the hermit is in none
  for (int row = 1; row <= 6; ++row) {
    Play(Format("information menu/{0} row_0", row));
    EXPECT_EQ(Rows(), rows[row - 1]) << row;
    // Only the two lists of officers open the officer panel, and only the list of items opens the
    // item overlay. Leaving a list must close its details too.
    EXPECT_EQ(game.Shown("officer_panel"), row == 3 || row == 5) << row;
    EXPECT_EQ(game.Shown("overlays/item"), row == 6) << row;
    Finish("list/back");
    EXPECT_FALSE(game.Shown("officer_panel") || game.Shown("overlays/item"));
  }
}

TEST_F(Commands, TheCityPanelOpensItsOfficersAndItsBattlefield) {
  Play("@1 city_panel/officers #41");
  EXPECT_EQ(Rows(), 4);
  EXPECT_TRUE(Says("officer_panel", Name(41)));
  Play("list/back city_panel/battlefield");
  EXPECT_FALSE(game.Shown("officer_panel"));
  EXPECT_TRUE(Says("battlefield_preview", "city 2"));
}

TEST_F(Commands, TheSystemMenuLeadsToItsScreens) {
  // Empty scenes under the real names give the menu somewhere to go without loading the actual
  // screens.
  for (const char* scene : {"loadgame", "startscene"}) game.stage().RegisterScene(scene, [](Node&) {});
  Finish("system menu/4 setting/close system menu/5 help/back");
  for (const bool save : {true, false}) {
    // Set to true first, so that finding it false afterwards proves the menu cleared it.
    SaveLoadEntry::m_fromStart = true;
    Play(save ? "system menu/3" : "system menu/2");
    EXPECT_EQ(game.Scene(), "loadgame");
    EXPECT_EQ(SaveLoadEntry::m_isSave, save);
    EXPECT_FALSE(SaveLoadEntry::m_fromStart);
    // Opening the screen left the campaign, so it is entered again for the next pass.
    EnterTurn(game, 1, 5);
  }
  Play("system menu/7 confirm/ok");
  game.UntilScene("startscene");
}

TEST_F(Commands, QuittingSaysWhatIsLostAndASaveSaysWhereItWent) {
  // The save point is static and may be left over from elsewhere, so "never saved" has to be
  // arranged.
  CampaignEntry::m_last_save.reset();
  Play("system menu/7");
  EXPECT_TRUE(Says("confirm", "This game has never been saved"));
  Play("confirm/back");

  // The save screen notes the slot, and the campaign comes back with the reason SAVE.
  CampaignEntry::m_last_save = SavePoint{3, story().Year(), story().Month()};
  CampaignEntry::m_interrupt = L1_INTERRUPT::SAVE;
  game.stage().LoadSceneNow("l1map");
  const std::string date = LANG::format("SAVE_DATE", story().Year(), story().Month());
  // An unknown number of spoken lines may come first; the command bar becoming usable marks the
  // end of them.
  game.Until([&] {
    if (game.CanTap("talk")) game.Tap("talk");
    return game.CanTap("command_bar/domestic");
  });
  EXPECT_TRUE(Says("sysinfo", LANG::format("MSG_SAVED_IN_SLOT", 3, date)));
  Play("system menu/7");
  EXPECT_TRUE(Says("confirm", LANG::format("CFM_QUIT_SINCE_SAVE", 3, date)));
  Play("confirm/back");
}

TEST_F(Commands, EndingTheMonthPassesTheTurnOn) {
  faction(2).isplayer = true;
  // Faction 2 is queued as the next human player, so ending the month must hand the turn to it.
  story().player.playerque = {2};
  Play("end_month confirm/ok");
  game.Until([&] { return story().curGroup == &faction(2); });
  EXPECT_EQ(story().Month(), 2);
}

// Turns development mode on for one test. The flag is global, so the destructor switches it off
// again, or later tests in the same process would run with it.
class RewardVideo : public SmallCampaign {
 protected:
  RewardVideo() { RunMode::dev = true; }  // where a video is always ready
  ~RewardVideo() override { RunMode::dev = false; }
};

TEST_F(RewardVideo, PaysOnceAMonthAndIsInertDuringACommandOrAQuestion) {
  faction(3).isplayer = true;
  Finish("domestic menu/1 yesno/no");
  // The button stays visible to these checks but must not react while a command, a question or a
  // list is open. Each pass first confirms that backing out has revived it.
  for (const char* busy : {"domestic menu/1", "end_month", "information menu/1"}) {
    EXPECT_TRUE(game.CanTap("ad_button"));
    Play(busy);
    EXPECT_FALSE(game.CanTap("ad_button")) << busy;
    BackOut(game);
  }
  Play("ad_button confirm/ok");
  Read("msgbox", "GET_REWARD", 800, 1600);
  Finish("");
  EXPECT_EQ(std::pair(faction().gold, faction().food), std::pair(10800, 21600));
  // A computer faction gets half of the player's 800 and 1600. Faction 3 was made human above and
  // gets nothing.
  EXPECT_EQ(std::pair(faction(2).gold, faction(2).food), std::pair(10400, 20800));
  EXPECT_EQ(faction(3).gold, 10000);
  EXPECT_FALSE(game.Shown("ad_button"));
  Play("system menu/6");
  Read("msgbox", "NO_REWARD");
}

}  // namespace
}  // namespace quorvel
