/*
 * Follows soldiers and officers through the military menu: hiring, levying, drilling, assigning,
 * moving and summoning. The figures show which resource each command spends and that soldiers are
 * neither lost nor created when assigned. Moves and summonses also check who governs the cities
 * left behind.
 */
#include "campaign/commands/small_campaign.h"

namespace quorvel {
namespace {

using Military = SmallCampaign;

TEST_F(Military, HiredTroopsCanBeAssignedAtOnce) {
  faction().gold = 2000;
  // A full reserve removes city 2 from the offer.
  city(2).yubei = DataCity::MaxYubei;
  Play("military menu/1");
  EXPECT_EQ(Offered(), std::vector{1});
  Play("@1 #13");
  GameRandom().ScriptIntegers({2, 2});
  Play("list/ok");
  // Ten for each point of charm, and the fame that is left: 68 + 29 - 30.
  EXPECT_TRUE(Says("confirm", LANG::format("CFM_MUBING_BIANCHENG", "city 1", 567)));
  Finish("confirm/ok #12 key_max calc/ok list/back");
  // The city held 500 and hires 567; officer 12 adds all 1067 to his own 1000.
  EXPECT_EQ(std::pair(hero(12).soldier, city(1).yubei), std::pair(2067, 0));
  EXPECT_EQ(std::tuple(faction().gold, hero(13).exp, hero(13).acted, faction().m_cmdnum), std::tuple(0, 100, true, 4));
}

TEST_F(Military, ALevyCostsGoodwillButNoGold) {
  Play("military menu/3 @2 #15 list/ok confirm/ok");
  EXPECT_TRUE(Says("confirm", LANG::format("CFM_ZHENGBING_BIANCHENG", "city 2", 500)));
  Finish("confirm/back");
  // Declining to assign the recruits does not undo the levy: 500 people have already become
  // reserves, and goodwill and fame are each down by 5.
  EXPECT_EQ(std::tuple(city(2).yubei, city(2).renkou, city(2).minzhong, faction().shengwangbase),
            std::tuple(1000, 119500, 55, 95));
  EXPECT_EQ(std::tuple(faction().gold, hero(15).exp, faction().m_cmdnum), std::tuple(10000, 100, 4));
}

TEST_F(Military, DrillRaisesEveryArmyOfTheCityUpToTheCap) {
  hero(14).wu = 95;
  hero(15).wu = 40;
  hero(14).shiqi = 104;
  hero(14).xunlian = 98;
  hero(16).soldier = 0;
  Finish("military menu/2 @2 #14 list/ok msgbox");
  const auto drilled = [&](int id) { return std::pair(hero(id).shiqi, hero(id).xunlian); };
  // The cap also pulls down: morale of 104 falls to 100.
  EXPECT_EQ(drilled(14), std::pair(100, 100));
  EXPECT_EQ(drilled(15), std::pair(66, 73));
  // An officer without soldiers has nothing to drill and keeps his figures.
  EXPECT_EQ(drilled(16), std::pair(60, 60));
  EXPECT_EQ(std::tuple(hero(14).exp, hero(14).yongming, hero(14).acted, faction().m_cmdnum),
            std::tuple(75, 10, true, 4));
}

TEST_F(Military, AssigningConservesSoldiersAndRespectsTheOfficersCap) {
  city(2).yubei = 9000;
  Finish("military menu/4 @2 #14 key_max calc/ok #15 key_min calc/ok #16 key_max calc/back list/back");
  // The total stays 12000: 9000 in reserve and 1000 with each officer before, 8000 + 0 + 1000 +
  // 3000 after. Backing out of the last entry leaves officer 16 as he was.
  EXPECT_EQ(std::tuple(hero(14).soldier, hero(15).soldier, hero(16).soldier, city(2).yubei, faction().m_cmdnum),
            std::tuple(8000, 0, 1000, 3000, 5));
}

TEST_F(Military, MovingTakesAnEmptyCityAndReplacesOrAbandonsTheOneLeft) {
  Play("military menu/5 @2 #14 list/ok");
  EXPECT_EQ(Offered(), (std::vector{1, 3}));
  Finish("@3 msgbox #16 list/ok msgbox");
  EXPECT_EQ(std::tuple(city(3).m_groupid, city(3).Taishou(), city(2).Taishou(), hero(14).acted),
            std::tuple(1, &hero(14), &hero(16), true));
  // The last two officers leave city 2, so it belongs to nobody.
  Finish("military menu/5 @2 #15 #16 list/ok @1");
  EXPECT_EQ(std::tuple(city(2).m_groupid, hero(16).cityid, faction().m_cmdnum), std::tuple(0, 1, 3));
}

TEST_F(Military, SummoningGathersOfficersFromAfar) {
  hero(12).acted = true;
  Play("military menu/6");
  EXPECT_EQ(Offered(), (std::vector{1, 2, 3}));
  Play("@3");
  // Six officers less number 12, who has already acted.
  EXPECT_EQ(Rows(), 5);
  Finish("#13 #14 #15 list/ok");
  // Officer 16 is the only one left in city 2 and governs it without being asked for.
  EXPECT_EQ(std::tuple(city(3).Taishou(), city(3).m_herolist.size(), city(2).Taishou(), faction().m_cmdnum),
            std::tuple(&hero(13), 3u, &hero(16), 4));
}

}  // namespace
}  // namespace quorvel
