/*
 * Drives the officer commands of the campaign through the menus, pickers and boxes a player taps,
 * then compares the resulting story data. Steps are strings in which "#13" picks officer 13 and
 * "@4" picks city 4, while the other words name buttons. Play can stop in the middle of a command
 * so that a test can look at an open picker or box, and Finish also waits for the command bar to
 * come back. Random draws are scripted before the step that uses them, so the outcomes are exact.
 */
#include "campaign/commands/small_campaign.h"
#include "ui/toolkit/table_view.h"

namespace quorvel {
namespace {

using Personnel = SmallCampaign;

TEST_F(Personnel, RewardsGoAsFarAsTheGoldAndStopAtFullLoyalty) {
  faction().gold = 250;
  hero(11).mei = 60;
  hero(14).zhong = 98;
  hero(16).zhong = 100;
  Play("personnel menu/3 #13 #14 #15");
  // Six officers less the lord and 16, whose loyalty is already 100, leave four rows.
  EXPECT_EQ(Rows(), 4);
  GameRandom().ScriptIntegers({1, 1});
  Finish("list/ok talk talk");
  // 10 * sqrt(60) / sqrt(2) / 5 is 10.95, and luck adds 1.
  EXPECT_EQ(hero(13).zhong, 91);
  // Officer 14 goes from 98 to 100 and no further. Two rewards take 200 gold, and the 50 left does
  // not pay for 15, who keeps his 80. The whole round counts as one command.
  EXPECT_EQ(std::tuple(hero(14).zhong, hero(15).zhong, faction().gold, faction().m_cmdnum), std::tuple(100, 80, 50, 4));
}

TEST_F(Personnel, TheAdviserAndAGovernorAreAppointedForFree) {
  Play("personnel menu/5 #12 list/ok");
  Read("msgbox", "MSG_SB_BECOME_CANMOU", Name(11), Name(12));
  EXPECT_EQ(faction().Canmou(), &hero(12));
  Play("personnel menu/4");
  // The lord sits in city 1, so city 2 is the one place where a governor can be appointed.
  EXPECT_EQ(Offered(), std::vector{2});
  Finish("@2 #15 list/ok msgbox");
  // The old governor must lose his flag in the same step, or the city would have two. The command
  // count is still 5.
  EXPECT_EQ(std::tuple(city(2).Taishou(), hero(14).taishou, faction().m_cmdnum), std::tuple(&hero(15), false, 5));
}

TEST_F(Personnel, TreasuresMoveInTheOrderChosen) {
  // Officer 13 holds treasures 2 and 3, so row_1 and then row_0 chooses 3 before 2. The overlay
  // follows the last tap, and the lord's list grows from 1 to 1, 3, 2.
  Play("personnel menu/6 confiscate #13 list/ok row_1 row_0");
  EXPECT_TRUE(Says("overlays/item", "treasure 2"));
  Finish("list/ok");
  EXPECT_EQ(hero(11).items, (std::vector{1, 3, 2}));
  Finish("personnel menu/6 bestow row_1 list/ok #15 list/ok");
  EXPECT_EQ(std::tuple(hero(11).items, hero(15).items, story().GetItem(3)->heroid),
            std::tuple(std::vector{1, 2}, std::vector{3}, 15));
}

TEST_F(Personnel, AnExiledGovernorIsReplaced) {
  Play("personnel menu/8 #14 list/ok confirm/ok");
  Read("msgbox", "HAPPEN_GO_WILD", Name(14));
  Finish("msgbox #16 list/ok msgbox");
  // The reserve stays at 500, so the 1000 soldiers of the exile do not flow back into the city.
  EXPECT_EQ(std::tuple(hero(14).state, city(2).Taishou(), city(2).yubei), std::tuple(HEROSTATE::ZAIYE, &hero(16), 500));
}

TEST_F(Personnel, AnExileJoinsALordHeLikesBetterUnlessHeIsTooUpright) {
  hero(15).like = hero(16).like = hero(31).like = 20;
  // This is the boundary: at 10 the exile still joins lord 31 in city 6, at 11 he stays
  // unaffiliated. Both officers get the same likes and the same draws, so nothing else decides.
  hero(15).yiqi = 10;
  hero(16).yiqi = 11;
  for (const int id : {15, 16}) {
    Play(Format("personnel menu/8 #{0} list/ok", id));
    GameRandom().ScriptIntegers({0, 11});
    Finish("confirm/ok msgbox");
  }
  EXPECT_EQ(std::tuple(hero(15).groupid, hero(15).cityid, hero(16).groupid), std::tuple(3, 6, 0));
}

TEST_F(Personnel, OfficesAreGivenTakenAndDealtByMerit) {
  auto& offices = faction().m_guanzhilist;
  hero(13).yongming = 8000;
  hero(14).yongming = 7500;
  Play("personnel menu/9 menu2/1 row_0");
  EXPECT_FALSE(game.Shown("command_bar"));
  Read("msgbox", "MSG_GUANZHI_NO_ONE_CAN_SERVE_POS", offices[0].guanzhiinfo->Name());
  auto& table = game.Get<ui_listv3>("pickers/list");
  // Moves the list down by one office, after which row_0 stands for offices[1] and row_1 for
  // offices[2].
  table.OnBtnDown();
  Play("row_0 #13 list/ok");
  EXPECT_EQ(table.m_row_idx, 1) << "the offices come back where they were left";
  EXPECT_EQ(offices[1].hero, &hero(13));
  // An officer holds one office at a time, so giving 13 the next one empties offices[1].
  Finish("row_1 #13 list/ok list/back");
  EXPECT_EQ(std::pair(offices[1].hero, offices[2].hero), (std::pair<DataHero*, DataHero*>(nullptr, &hero(13))));

  // With no gold left, the deal by merit must still go through: 13 with 8000 gets office 2 and 14
  // with 7500 gets office 3.
  faction().gold = 0;
  Finish("personnel menu/9 menu2/3 msgbox");
  EXPECT_EQ(std::pair(hero(13).guanzhiid, hero(14).guanzhiid), std::pair(2, 3));
  Finish("personnel menu/9 menu2/2 #13 #14 list/ok");
  EXPECT_EQ(std::tuple(hero(13).guanzhiid, hero(14).guanzhiid, faction().m_cmdnum), std::tuple(0, 0, 5));
}

TEST_F(Personnel, AVolunteerWinsAnUnaffiliatedOfficer) {
  Play("personnel menu/2");
  // City 1 has the unaffiliated 41, and cities 4 and 6 have officers below a lord. City 5 holds
  // nobody but lord 21, and the hermit in city 2 does not count.
  EXPECT_EQ(Offered(), (std::vector{1, 4, 6}));
  Play("@1 #41 list/ok");
  EXPECT_TRUE(Says("confirm", LANG::format("CFM_SURE_TO_DENGYONG", Name(12), Name(41))));
  GameRandom().ScriptIntegers({99});
  Finish("confirm/ok talk");
  EXPECT_EQ(std::tuple(hero(41).groupid, hero(41).acted, hero(12).acted, hero(12).exp), std::tuple(1, true, true, 150));
  EXPECT_EQ(std::pair(faction().gold, faction().m_cmdnum), std::pair(9500, 4));
}

TEST_F(Personnel, ARivalsGovernorRefusesOrComesWithoutHisSoldiers) {
  faction().SetCanmou(&hero(12));
  // He refuses at (80 - 30) * 1.1 = 55.
  for (const int roll : {55, 56}) {
    // Backs out of the suggested recruiter, takes 13 and then changes him for 15 (55 - 40) in the
    // first round and 16 in the second. Officer 13 must therefore end without having acted.
    Play(Format("personnel menu/2 @4 #22 list/ok confirm/back #13 list/ok recruiting/change #{0} list/ok", roll - 40));
    EXPECT_TRUE(Says("talk", LANG::format("TLK_ADV_DENGYONG_MAYBE_POK", Name(22))));
    GameRandom().ScriptIntegers({roll});
    Finish("recruiting/ok talk");
  }
  EXPECT_EQ(std::tuple(hero(15).exp, hero(16).exp, hero(13).acted), std::tuple(25, 150, false));
  EXPECT_EQ(std::tuple(hero(22).groupid, hero(22).cityid, hero(22).soldier), std::tuple(1, 2, 0));
  // The 1000 soldiers left behind join the reserve of 500, and 23 moves up to governor.
  EXPECT_EQ(std::pair(city(4).Taishou(), city(4).yubei), std::pair(&hero(23), 1500));
  EXPECT_EQ(std::tuple(relation(1, 2).hate, faction().gold, faction().m_cmdnum), std::tuple(47, 9500, 3));
}

TEST_F(Personnel, DiscordLowersLoyaltyOrFails) {
  hero(23).zhong = 3;
  Play("personnel menu/7");
  EXPECT_EQ(Offered(), (std::vector{4, 6}));
  Play("@4 #23 list/ok #12 list/ok");
  // The draws are queued before the first attempt, and none are added before the second.
  GameRandom().ScriptValues({0, 1});
  GameRandom().ScriptIntegers({5, 1});
  Play("confirm/ok");
  Read("talk", "TLK_LIJIAN_OK_2", Name(23), Name(21));
  Play("personnel menu/7 @4 #22 list/ok #13 list/ok confirm/ok");
  Read("talk", "TLK_LIJIAN_FAIL");
  // Loyalty 3 stops at 0 instead of going negative. The failed attempt leaves 22 at 80 but still
  // uses up officer 13 and a command.
  EXPECT_EQ(std::tuple(hero(23).zhong, hero(22).zhong, hero(13).acted, faction().m_cmdnum), std::tuple(0, 80, true, 3));
}

}  // namespace
}  // namespace quorvel
