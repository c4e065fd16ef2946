/*
 * Checks the rules that move officers, cities and offices between factions on a small realm
 * without any screen. Officers 11 and 12 serve faction 1 in city 1, lord 21 holds city 2 for
 * faction 2, and city 3 is free. Since officers, cities, factions and relations point at one
 * another, most tests end by asking whether the links still agree. The last test runs a packaged
 * story through random mode instead.
 */
#include "campaign/rules/diplomacy.h"
#include "campaign/rules/faction_changes.h"
#include "campaign/rules/officer_changes.h"
#include "campaign/rules/offices.h"
#include "campaign/rules/random_mode.h"
#include "campaign/rules/small_realm.h"

namespace quorvel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Changes = SmallRealm;

TEST_F(Changes, ACityBelongsToWhoeverServesInIt) {
  HeroMove(hero(21), city(3));
  // Lord 21 was the last one in city 2, so the city falls free, and he becomes governor of city 3
  // on arrival.
  EXPECT_EQ(city(2).m_group, nullptr);
  EXPECT_EQ(city(3).Taishou(), &hero(21));
  HeroMove(hero(12), city(3));
  // The refused move leaves him where he was and says so in the log.
  EXPECT_EQ(hero(12).city, &city(1));
  EXPECT_THAT(log.errors, ElementsAre("cant move to other group city"));
  log.Clear();
  EXPECT_TRUE(Consistent());
}

TEST_F(Changes, ADeadOfficerLeavesNothingThatCouldExistTwice) {
  story.Config().guanzhi = false;
  story.AddItem({.id = 5});
  hero(12).AddItem(5);
  SetGuanzhi(group(1), group(1).m_guanzhilist[0], &hero(12));
  hero(12).soldier = 10000;
  HeroDead(hero(12));
  // Half of his 10000 soldiers join the 500 already in reserve.
  EXPECT_EQ(city(1).yubei, 5500);
  // His troops, treasure and office are all cleared, or they would count once with him and once
  // with their next owner.
  EXPECT_EQ(std::tuple(hero(12).soldier, hero(12).items.size(), story.GetItem(5)->heroid), std::tuple(0, 0u, 0));
  EXPECT_EQ(group(1).m_guanzhilist[0].hero, nullptr);
  EXPECT_TRUE(Consistent());
}

TEST_F(Changes, AnImmortalTurnsUpAsAHermit) {
  HeroDead(Hire(495));
  // He goes back among the hermits of some city instead of staying dead.
  EXPECT_EQ(hero(495).state, HEROSTATE::YINSHI);
  EXPECT_THAT(hero(495).city->m_herolistYinshi, ElementsAre(&hero(495)));
}

TEST_F(Changes, ALordWhoJoinsAnotherIsAnOrdinaryOfficer) {
  hero(21).yongming = 6000;
  HeroJoin(hero(21), city(1));
  // Changing sides costs the lord a tenth: 6000 becomes 5400.
  EXPECT_EQ(std::pair(hero(21).state, hero(21).yongming), std::pair(HEROSTATE::YIBAN, 5400));
  EXPECT_EQ(group(2).Master(), nullptr);
  // His old faction has no lord by now. Removing it must take its relations along, or faction 1
  // would keep one to a faction that is gone.
  GroupDead(group(2));
  EXPECT_TRUE(GetRelations(story, 1).empty());
  EXPECT_TRUE(Consistent());
}

TEST_F(Changes, ABreakAwayTakesItsShareAndHasOffices) {
  HeroMove(hero(12), city(3));
  group(1).gold = 3000;
  group(1).food = 2000;
  DataGroup& rebels = *CityIndepentent(city(3));
  EXPECT_EQ(rebels.Master(), &hero(12));
  // Half of the 3000 gold leaves with the rebels, who hold 2000 on top of that share.
  EXPECT_EQ(std::tuple(group(1).gold, rebels.gold, rebels.food), std::tuple(1500, 3500, 6250));
  EXPECT_EQ(GetHate(rebels, group(1)), 80);
  EXPECT_EQ(rebels.m_guanzhilist.size(), 2u);
  EXPECT_TRUE(Consistent());
}

TEST_F(Changes, OfficesGoByMeritAndOnlyADealMovesTheirHolders) {
  InsertGuanzhi(group(1), false);
  Hire(13).yongming = 100;
  // Fills vacancies without touching holders, so 13 gets office 2 although his merit is higher
  // than that of 12. The full deal below swaps the two.
  InsertGuanzhi(group(1), false);
  EXPECT_EQ(std::tuple(hero(11).guanzhiid, hero(12).guanzhiid, hero(13).guanzhiid), std::tuple(0, 1, 2));
  AutoGuanzhi(group(1), false);
  EXPECT_EQ(std::pair(hero(12).guanzhiid, hero(13).guanzhiid), std::pair(2, 1));
}

TEST_F(Changes, TheDataCheckFindsBrokenLinks) {
  // Changes the id but not the city's own list, so officer and city now contradict each other.
  hero(12).cityid = 2;
  city(2).m_taishou = nullptr;
  city(2).m_herolist.clear();
  EXPECT_THAT(DbgDataCheck(story),
              ElementsAre(HasSubstr("taishou err 1"), HasSubstr(" cityerr city:2"), HasSubstr(" work city err")));
  // City 1 gets no road back, and a one-way road counts as an error.
  city(3).m_citylink.push_back(&city(1));
  EXPECT_EQ(DBGCfgDataCheck(story).size(), 1u);
  log.Clear();
}

TEST(RandomGame, EveryFactionStartsWithThreeOfficersInACityOfItsOwn) {
  const LogCapture log;
  const GameTables tables = LoadPackagedTables();
  const auto story = CopyForPlay(*LoadPackagedStory(2), tables);
  // The factions are placed before the story is activated.
  ASSERT_TRUE(RandomMode(*story));
  ASSERT_TRUE(ActivateStory(*story, tables, true));
  for (const DataGroup* group : story->groups) {
    ASSERT_EQ(group->GetCities().size(), 1u);
    EXPECT_EQ(group->GetCities()[0]->GetShibing(false), 16000);
    EXPECT_EQ(group->isplayer, group->id == 1);
  }
  // Called for what it writes to the log, which is read next.
  DbgDataCheck(*story);
  EXPECT_THAT(log.errors, testing::IsEmpty());
  // The small story is not fit for random mode and must be refused.
  EXPECT_FALSE(RandomMode(*SmallStory()));
}

}  // namespace
}  // namespace quorvel
