/*
 * Checks the rules of war on one small battle between factions 1 and 2: who can march and how far,
 * what a computer faction holds back, how exchanges wear armies down, and what a won battle does
 * to soldiers, stores and city. The fixture fills a `DataBattle` by hand, and the tests pass it
 * straight to the rule functions or to `AutoBattle`, without a scene.
 */
#include "campaign/rules/war.h"

#include "campaign/rules/aftermath.h"
#include "campaign/rules/auto_battle.h"
#include "campaign/rules/officer_changes.h"
#include "campaign/rules/small_realm.h"

namespace quorvel {
namespace {

using testing::ElementsAre;

// Officer 12 attacks lord 21 in city 2.
struct War : SmallRealm {
  War() {
    battle.m_defend_city = &city(2);
    battle.m_groupa_id = 1;
    battle.m_groupb_id = 2;
    battle.m_groupa_armylist = {attacker};
    battle.m_groupb_armylist = {defender};
  }

  // The battle must stand before the two armies, because their initialisers call `NewArmy` on it;
  // the constructor body then puts them on their sides.
  DataBattle battle;
  DataArmy* attacker = battle.NewArmy(hero(12));
  DataArmy* defender = battle.NewArmy(hero(21));
};

TEST_F(War, MarchesLeadOnlyThroughOwnLand) {
  group(1).isplayer = true;
  EXPECT_FALSE(FindWay(city(1), city(3)));
  // The way to city 3 was closed while faction 2 sat in city 2. Lord 21 leaves it and officer 13
  // moves in, which makes it a stop on faction 1's own land.
  HeroMove(hero(21), city(3));
  HeroMove(Hire(13), city(2));
  hero(12).skills = {SKILL::QIANGXING};
  hero(12).skill_valid = 1;
  const auto marches = [&](int target, int limit) {
    std::vector<std::tuple<int, int, int>> found;
    for (const DataArmy* army : CalcHeroCanWar(battle, group(1), city(target), limit, false)) {
      found.emplace_back(army->m_hero->id, army->m_daystowar, army->m_citytowar->id);
    }
    return found;
  };
  EXPECT_THAT(marches(3, 25), ElementsAre(std::tuple(11, 5, 2), std::tuple(12, 0, 2), std::tuple(13, 0, 2)));
  // Officer 11 needs 5 days, so he fits a limit of 25 but not one of 4. Officer 12 marches in 0
  // days with his skill.
  EXPECT_THAT(marches(2, 4), ElementsAre(std::tuple(12, 0, 1), std::tuple(13, 0, 2)));
}

TEST_F(War, TheComputerLeavesTwoOfficersAtHome) {
  hero(11).soldier = hero(12).soldier = 4001;
  // Exactly 4000 soldiers are not enough: with officer 13 at 4000 nobody goes, at 4001 one of the
  // three does. Against the faction's own city 1 all three are available.
  Hire(13).soldier = 4000;
  EXPECT_EQ(CalcHeroCanWar(battle, group(1), city(2), 25, false).size(), 0u);
  hero(13).soldier = 4001;
  EXPECT_EQ(CalcHeroCanWar(battle, group(1), city(2), 25, false).size(), 1u);
  EXPECT_EQ(CalcHeroCanWar(battle, group(1), city(1), 25, false).size(), 3u);
}

TEST_F(War, AWinningAttackerLootsAndDamagesTheCity) {
  battle.m_win = true;
  battle.m_groupa_bingliang = 5;
  battle.m_groupa_init_shibing[0] = 20000;
  attacker->m_shangbing = 200;
  hero(12).shiqi = 7;
  group(2).gold = 1002;
  group(2).food = 902;
  city(2).shangye = 210;
  OnBattleEndRestoreShangbing(battle);
  OnBattleEndRestoreResource(battle);
  OnBattleEndReduceCityDev(battle);
  // The 200 wounded rejoin their officer, which gives 1200, and his morale of 7 falls to 0.
  EXPECT_EQ(std::pair(hero(12).soldier, hero(12).shiqi), std::pair(1200, 0));
  // The loser keeps half of his gold, 501 of 1002.
  EXPECT_EQ(std::tuple(group(2).gold, group(1).gold, group(1).food), std::tuple(501, 350, 320));
  EXPECT_EQ(city(2).shangye, 179);
}

TEST_F(War, TheDefenderStrikesFirstAndHarder) {
  hero(12).shiqi = hero(21).shiqi = 50;
  hero(21).xunlian = 100;
  AutoBattle war(battle);
  war.Exchange();
  EXPECT_EQ(std::pair(hero(12).soldier, hero(21).soldier), std::pair(500, 825));
  war.Exchange();
  EXPECT_TRUE(war.Decided() && attacker->m_dead && !battle.m_win);
}

TEST_F(War, AnAttackerWhoRunsOutOfDaysHasLost) {
  attacker->m_daystowar = 3;
  defender->m_daystowar = 7;
  AutoBattle war(battle);  // without morale nobody is hurt
  std::vector<int> days;
  // Each pass makes two exchanges and notes the days left before them. The 19 notes fit five steps
  // of two days, 23 to 15, and then single days from 14 down to 1, once both armies have arrived.
  for (; !war.Decided(); war.Exchange(), war.Exchange()) days.push_back(battle.m_remaintime);
  EXPECT_EQ(days.size(), 19u);
  EXPECT_THAT(std::vector(days.begin(), days.begin() + 6), ElementsAre(23, 21, 19, 17, 15, 14));
  EXPECT_FALSE(battle.m_win);
}

}  // namespace
}  // namespace quorvel
