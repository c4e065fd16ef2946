/*
 * Checks the rules that the records keep for themselves: links between officers, cities, items and
 * factions, derived figures such as abilities and fame, and the limits on stored values. Most
 * tests share a fixture that activates a small story and holds references to a few of its records.
 * They change one record and then look at the other side of the link, or at the captured error
 * log. The last two tests need no story and cover cell codes and weighted choice.
 */
#include <gmock/gmock.h>

#include "core/records/battle.h"
#include "core/records/data_helper.h"
#include "core/support/small_story.h"
#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

using testing::ElementsAre;

class Records : public testing::Test {
 protected:
  // The references below are bound before this runs, so activation has to link the records where
  // they stand. It is done here and not in a constructor because a fatal assertion needs a
  // function returning void.
  void SetUp() override { ASSERT_TRUE(ActivateStory(*story, tables, /*isNew=*/false)); }

  // Ids follow the number of items in the story, so the first gift is item 1 and the fourth is
  // item 4, the ids that the expected errors name.
  int Give(DataHero& holder, std::vector<std::string> attrs) {
    const int id = static_cast<int>(story->items.size()) + 1;
    story->AddItem({.id = id, .attrs = std::move(attrs)});
    holder.AddItem(id);
    return id;
  }

  // Declared first, so that it already listens while the tables and the story are built.
  LogCapture log;
  GameTables tables = SmallTables();
  // Must stay above the references, which are initialised from it in order of declaration.
  std::unique_ptr<DataStory> story = SmallStory();
  DataHero& lord = *story->GetHero(11);
  DataHero& officer = *story->GetHero(12);
  DataCity& city = *story->GetCity(1);
  DataGroup& faction = *story->GetGroup(1);
};

TEST_F(Records, ARemovedRecordStaysReadableAndItsIdCanBeUsedAgain) {
  story->groups.Remove(1);
  DataGroup& successor = story->AddGroup({.id = 1, .masterid = 12});
  // The reference still reads the removed record, with its old master 11, although id 1 now
  // belongs to the successor.
  EXPECT_EQ(faction.masterid, 11);
  // The reused id does not take back its old place: the successor comes after faction 2.
  EXPECT_THAT(story->Groups(), ElementsAre(story->GetGroup(2), &successor));
}

// Grades do not add up. From 70, grade C gives 76, B gives 78 and A gives 80, each replacing the
// lower one. An explicit number goes before any grade even when it is smaller, so "add_zhi:5"
// brings the value down to 75.
TEST_F(Records, ItemsRaiseAbilitiesByTheFirstRuleThatApplies) {
  officer.zhi = officer.zheng = 70;
  officer.mei = 95;
  Give(officer, {"add_zhi_C", "add_zheng_C"});
  EXPECT_EQ(officer.Zhi(), 76);
  Give(officer, {"add_zhi_B", "add_wu:45", "add_mei:10"});
  EXPECT_EQ(officer.Zhi(), 78);
  Give(officer, {"add_zhi_A"});
  EXPECT_EQ(officer.Zhi(), 80);
  const int last = Give(officer, {"add_zhi:5:ignored", "add_wu:9"});
  EXPECT_EQ(officer.Zhi(), 75);
  EXPECT_EQ(officer.Zheng(), 76);
  EXPECT_EQ(officer.WU(), 95);
  // 95 and 10 would make 105; the text stops at 100.
  EXPECT_EQ(officer.MEI_UI(), "<color=#00ffffff>100</color>");

  EXPECT_EQ(story->GetItem(last)->heroid, 12);
  officer.RemoveItem(last);
  EXPECT_EQ(story->GetItem(last)->heroid, 0);
  // Taking away an item that he no longer holds logs an error and changes nothing else expected
  // here, as does adding item 1, which he already has.
  officer.RemoveItem(last);
  officer.AddItem(1);
  EXPECT_THAT(log.errors, ElementsAre("remove item err:4", "add item err:1"));
}

TEST(Officer, AbilityTextsDuelValueAndLoyalty) {
  DataHero hero{.id = 2, .wu = 90, .zhi = 89, .yongmeng = 5};
  // The colour changes between 89 and 90.
  EXPECT_EQ(hero.WU_UI(), "<color=#ffb900ff>90</color>");
  EXPECT_EQ(hero.ZHI_UI(), "<color=#ffffffff>89</color>");
  EXPECT_EQ(hero.WU_PK(), 127);
  hero.SetZhong(300);
  // Loyalty is stored up to 255, but its text for that value is 100, so the text cannot stand in
  // for the number.
  EXPECT_EQ(hero.zhong, 255);
  EXPECT_EQ(hero.Zhong_UI(), "100");
}

TEST_F(Records, OnlyTheFirstSixUnlockedSkillsCountUnlessAnItemGivesOne) {
  // The order matters, because skill_valid counts from the front of this list.
  for (int skill = 1; skill <= 8; ++skill) officer.skills.push_back(SKILL{skill});
  officer.skill_valid = 2;
  EXPECT_TRUE(officer.isSkill(SKILL{2}));
  EXPECT_FALSE(officer.isSkill(SKILL{3}));
  officer.skill_valid = 8;
  EXPECT_TRUE(officer.isSkill(SKILL{6}));
  // Eight are unlocked, yet the seventh in the list does not count until an item grants it.
  EXPECT_FALSE(officer.isSkill(SKILL{7}));
  Give(officer, {"skill", "skill:7"});
  // The bare "skill" names no number and adds nothing.
  EXPECT_THAT(story->GetItem(1)->skills, ElementsAre(SKILL{7}));
  EXPECT_TRUE(officer.isSkill(SKILL{7}));

  EXPECT_EQ(CalcSkillValid(699, 0), 0);
  EXPECT_EQ(CalcSkillValid(2600, 0), 3);
  EXPECT_EQ(CalcSkillValid(60000, 15), 6);
}

TEST_F(Records, CopyingAnOfficerLeavesHisOfficeModelAndLinks) {
  // The two officers get different values, so that a field copied by mistake would show.
  lord.guanzhiid = lord.followid = 1;
  officer.guanzhiid = officer.followid = 2;
  officer.legends = {{"zh", "own"}};
  officer.CopyFrom(lord);
  EXPECT_EQ(officer.DebugName(), "11:officer 11:1:1:JUNZHU");
  EXPECT_EQ(std::tuple(officer.guanzhiid, officer.followid, officer.legends.Text()), std::tuple(2, 2, "own"));
  EXPECT_EQ(officer.city, &city);
  // A clone has no link to a city until something links it.
  EXPECT_EQ(lord.Clone().city, nullptr);
}

TEST_F(Records, PostsKeepTheOfficersOwnFlagsInStep) {
  city.SetDevNongye(&lord);
  city.SetDevNongye(&officer);
  // Appointing a successor also resets the post of the officer he displaces, so no two officers
  // claim it.
  EXPECT_EQ(lord.dandang, HERO_DANDANG::NEIZHENG);
  EXPECT_EQ(officer.dandang, HERO_DANDANG::DEV_NONGYE);

  faction.SetMaster(&officer);
  // The old lord loses his rank and his governorship in the same call that gives both to the new
  // one.
  EXPECT_EQ(std::tuple(lord.state, lord.taishou), std::tuple(HEROSTATE::YIBAN, false));
  EXPECT_EQ(std::tuple(officer.state, officer.taishou, faction.masterid), std::tuple(HEROSTATE::JUNZHU, true, 12));
  EXPECT_TRUE(officer.isMaster());
}

TEST_F(Records, FameComesFromTheBaseTheCitiesAndTheRulersItems) {
  faction.SetShengwangBase(2000);
  // The base of 2000 counts as 1050, and the cities bring the total to 1055. The item's 600 is
  // added after that limit, which makes 1655.
  EXPECT_EQ(faction.Shengwang(), 1050 + 20 - 15);
  Give(lord, {"add_shengwang:600"});
  EXPECT_EQ(faction.Shengwang(), 1655);
}

TEST_F(Records, TheCalendarAndTheCommandCount) {
  story->player.year = 192;
  for (const auto& [month, season] :
       {std::pair{3, SEASON::SPRING}, {4, SEASON::SUMMER}, {9, SEASON::AUTURM}, {10, SEASON::WINTER}}) {
    story->player.month = month;
    EXPECT_EQ(story->Season(), season);
  }
  // The loop leaves the month at 10: two full years since 190 are 24 months, and nine more make
  // 33.
  EXPECT_EQ(story->MonthGone(), 33);
  // The limit on commands is taken from the current faction, so it has to be set before the count.
  // Nine is then cut to five.
  story->curGroup = &faction;
  faction.m_cmdnum_max = 5;
  story->SetCmdNum(9);
  EXPECT_EQ(std::pair(story->CmdNum(), story->player.cmdnum), std::pair(5, 5));
}

TEST_F(Records, TechnologiesUpgradeFormationsAndReportMissingFigures) {
  // The second figure replaces the first once the faction has the technology in needwp; without a
  // faction the first one holds.
  const FormatInfo formation{.gj1 = 10, .gj2 = 14, .needwp = TECH_ITEM::LIANLU};
  EXPECT_EQ(formation.Gongji(&faction), 10);
  faction.techdata.m_item_valid = {TECH_ITEM::QIANGQI, TECH_ITEM::LIANLU};
  EXPECT_EQ(formation.UIGongji(&faction), "<color=#00ffffff>14</color>");
  EXPECT_EQ(formation.Gongji(nullptr), 10);
  EXPECT_EQ(TechData::GetTechListUI(faction.techdata), "強騎兵,連弩");
  EXPECT_EQ(TechData::GetNeedItem(TECH_ITEM::TUNTIAN_LV3), TECH_ITEM::TUNTIAN_LV2);
  EXPECT_EQ(TechData::GetNeedItem(TECH_ITEM::KAIFA_LV3), TECH_ITEM::NONE);
  EXPECT_EQ(TechData::GetNeedType(TECH_ITEM::MULIU), TechData::NeedType::SHENGWANG);
  // This technology asks for fame instead of months, so the answer is 0 and an error is logged.
  EXPECT_EQ(TechData::GetMonthNeed(TECH_ITEM::MULIU), 0);
  EXPECT_EQ(TechData::GetItemName(TECH_ITEM::HUOYAO_LV1), "");
  EXPECT_THAT(log.errors, ElementsAre("err item:MULIU", "err item:HUOYAO_LV1"));
}

TEST_F(Records, AWarCountsItsArmiesByArrivalAndSide) {
  DataBattle battle;
  // The soldier counts use different digits, so each sum below shows which armies went into it.
  const auto army = [&](int id, int soldiers, int days) {
    DataHero& hero = story->AddHero(MakeHero(id));
    hero.soldier = soldiers;
    DataArmy* made = battle.NewArmy(hero);
    made->m_daystowar = days;
    return made;
  };
  battle.m_groupa_id = 1;
  battle.m_groupa_id_ally = 2;
  battle.m_groupa_armylist = {army(31, 1, 3), army(32, 20, 4)};
  battle.m_allya_armylist = {army(33, 300, 0)};
  battle.m_groupb_armylist = {army(34, 4000, 0)};
  battle.m_allyb_armylist = {army(35, 5000, 0)};  // without an ally id
  battle.linkBattle(*story);
  EXPECT_THAT(battle.m_groupa_init_shibing, ElementsAre(21, 300));
  // The 5000 soldiers of the ally's army are left out, because the defender has no ally id.
  EXPECT_THAT(battle.m_groupb_init_shibing, ElementsAre(4000, 0));
  EXPECT_TRUE(battle.m_allya_armylist[0]->m_assis && !battle.m_groupb_armylist[0]->m_attacker);

  // With 27 left, the army three days away has arrived and the one four days away is still
  // marching, which gives 1 and 20 below.
  battle.m_remaintime = 27;
  EXPECT_EQ(battle.GetShibing(true, true, false, false), 1);
  EXPECT_EQ(battle.GetShibing(true, false, true, true), 20);
  battle.m_groupa_armylist[0]->m_dead = true;
  battle.m_groupa_armylist[0]->m_shangbing = 7;
  // The dead army drops out of the count, while the marching one and the ally's remain.
  EXPECT_EQ(battle.GetArmyCount(true, true, true), 2);
  battle.CalcStatics();
  // The dead army's single soldier is still part of the 21.
  EXPECT_THAT(battle.m_groupa_final_shibing, ElementsAre(21, 300));
  EXPECT_THAT(battle.m_groupa_shangbing, ElementsAre(7, 0));
}

TEST(Cell, PacksIntoOneCode) {
  EXPECT_EQ(GRIDXY(3, 5).Code(), 3 * 65536 + 5);
  // The first coordinate fills the upper 16 bits and the second the lower 16, so -1, with every
  // bit set, reads as 65535 twice.
  EXPECT_EQ(GRIDXY(3 * 65536 + 5), GRIDXY(3, 5));
  EXPECT_EQ(GRIDXY::Invalid.Code(), -1);
  EXPECT_EQ(GRIDXY(-1).ToString(), "[65535,65535]");
}

// The weights add up to 0.2, 0.4 and 0.5. A draw of 0.1 falls in the first share and 0.3 in the
// second; 0.9 lies past the total and goes to the last index. Without weights there is no index,
// hence -1.
TEST(Ring, TheLastIndexTakesWhatTheWeightsLeave) {
  Random random;
  random.ScriptValues({0.1f, 0.3f, 0.9f});
  const float weights[] = {0.2f, 0.2f, 0.1f};
  for (int expected : {0, 1, 2}) EXPECT_EQ(RandomInRing(weights, random), expected);
  EXPECT_EQ(RandomInRing({}, random), -1);
}

}  // namespace
}  // namespace quorvel
