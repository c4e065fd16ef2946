/*
 * Builds a three-city story in memory, bends some of its records and checks what activation makes
 * of them: links between officers, cities, offices and items, values brought into range, or a
 * refusal with its reason in the log. Linking owns the story, the tables and the captured log, and
 * NewGame adds custom officers. Activate fills the pointers and lists, so records are changed
 * before it and links are read after it. The custom faction is founded before activation, while
 * later arrivals join a story that is already linked.
 */
#include <gmock/gmock.h>

#include <limits>

#include "core/storage/encoding.h"
#include "core/store/new_game.h"
#include "core/store/story_checks.h"
#include "core/store/supplies.h"
#include "core/support/small_story.h"
#include "engine/base/engine_log.h"
#include "engine/base/random.h"

namespace quorvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Linking : public testing::Test {
 protected:
  bool Activate(bool is_new = false) { return ActivateStory(*story, tables, is_new); }
  DataHero* Hero(int id) { return story->GetHero(id); }

  // Declared first, so it listens while the tables and the story are built, and outlives them.
  LogCapture log;
  GameTables tables = SmallTables();
  std::unique_ptr<DataStory> story = SmallStory();
};

TEST_F(Linking, OfficersCitiesOfficesAndItemsFindEachOther) {
  // Officers 12 and 13 claim the same office; 12 comes first and is expected to keep it.
  story->AddHero(MakeHero(13)).guanzhiid = Hero(12)->guanzhiid = 2;
  Hero(13)->dandang = HERO_DANDANG::DEV_FANGZAI;
  Hero(13)->exp = 2600;
  // Four officers without a faction in city 3, each linked differently: ZAIYE and YINSHI have
  // their own lists, DAIMING gets the city pointer but is in neither list, and DEAD gets no city.
  for (const auto& [id, state] :
       {std::pair{31, HEROSTATE::ZAIYE}, {32, HEROSTATE::YINSHI}, {33, HEROSTATE::DAIMING}, {34, HEROSTATE::DEAD}}) {
    story->AddHero(MakeHero(id, state, 0, 3));
  }
  // The holders are a serving officer, a dead one and an id that no officer has. Only item 12
  // counts as appeared and reaches its holder.
  for (int holder : {12, 34, 99}) story->AddItem({.id = holder, .heroid = holder});
  story->GetGroup(1)->canmouid = 99;
  story->GetCity(1)->m_gold_in = 70;
  ASSERT_TRUE(Activate());
  ASSERT_TRUE(Activate());  // again changes nothing
  EXPECT_THAT(log.errors, IsEmpty());

  const DataCity &west = *story->GetCity(1), &east = *story->GetCity(3);
  const DataGroup& faction = *story->GetGroup(1);
  EXPECT_THAT(west.m_herolist, ElementsAre(Hero(11), Hero(12), Hero(13)));
  EXPECT_EQ(std::tuple(west.m_group, west.Taishou(), west.DevFangzai()), std::tuple(&faction, Hero(11), Hero(13)));
  EXPECT_THAT(story->GetCity(2)->m_citylink, ElementsAre(&east, &west));
  EXPECT_THAT(east.m_herolistWide, ElementsAre(Hero(31)));
  EXPECT_THAT(east.m_herolistYinshi, ElementsAre(Hero(32)));
  EXPECT_EQ(std::tuple(east.m_group, Hero(33)->city, Hero(34)->city), std::tuple(nullptr, &east, nullptr));
  EXPECT_EQ(Hero(13)->skill_valid, 3);
  EXPECT_EQ(std::pair(faction.m_master, faction.canmouid), std::pair(Hero(11), 0));
  ASSERT_EQ(faction.m_guanzhilist.size(), 2u);
  EXPECT_EQ(faction.m_guanzhilist[0].hero, nullptr);
  EXPECT_EQ(faction.m_guanzhilist[1].hero, Hero(12));
  EXPECT_THAT(story->GetItems([](int, const DataItem& item) { return item.isAppear(); }), ElementsAre(12));
  EXPECT_THAT(Hero(12)->items, ElementsAre(12));

  // 3500 soldiers are the reserve of 500 plus 1000 with each of three officers; the 30000 people
  // are those of city 1, the faction's one city.
  const MetaGroup& meta = *story->MetaGroups.Find(1);
  EXPECT_EQ(std::tuple(meta.m_shibing, meta.m_heronum, meta.m_renkou, meta.m_shengwang, meta.m_gold_in),
            std::tuple(3500, 3, 30000, 75, 70));
}

TEST_F(Linking, LesserFaultsAreLoggedAndTheFirstValueWins) {
  // Officer 13 claims faction 2 while standing in a city of faction 1. The city wins, so his group
  // becomes 1.
  DataHero& rival = story->AddHero(MakeHero(13, HEROSTATE::YIBAN, 2, 1));
  rival.taishou = true;
  rival.dandang = Hero(12)->dandang = HERO_DANDANG::DEV_SHANGYE;
  rival.names = {};
  rival.grow = 99;
  rival.format = 77;
  // Formation 77 does not exist. Once it is dropped, 2 is what remains of the list and becomes the
  // chosen formation.
  rival.formatlist = {77, 2};
  story->AddHero(MakeHero(0));
  // A missing city is tolerated here because officer 14 has no faction; the same id 99 makes the
  // story unplayable when a serving officer has it.
  story->AddHero(MakeHero(14, HEROSTATE::ZAIYE, 0, 99));
  story->AddGroup({.id = 3, .isdead = true});
  ASSERT_TRUE(Activate(/*is_new=*/true));

  for (const char* line : {"city group1 != hero group2", "conflect taishou-id with:city taishou=officer 11, heroid=13",
                           "dev shangye err", "heroid:13 has no name", "grow err:99", "to city:99 err"}) {
    EXPECT_TRUE(log.Contains(line)) << line;
  }
  EXPECT_EQ(std::tuple(rival.group->id, rival.grow, rival.format, rival.Name()), std::tuple(1, 15, 2, "[無名氏]"));
  EXPECT_EQ(story->GetCity(1)->DevShangye(), Hero(12));
  EXPECT_EQ(Hero(0), nullptr);
}

// A downloaded story reaches the rules, where the largest of its figures overflowed and a road to itself failed.
TEST_F(Linking, WhatADownloadedStoryHoldsIsBroughtWithinWhatTheRulesHandle) {
  // Fits a 32-bit int, but arithmetic on it does not: life * 5 would be 10000000000.
  constexpr int kHuge = 2000000000;
  DataHero& hero = *Hero(12);
  std::tie(hero.yexin, hero.kind, hero.life, hero.byear, hero.yiqi, hero.wu, hero.soldier) =
      std::tuple(kHuge, -5, kHuge, -kHuge, -3, 0, kHuge);
  DataCity& city = *story->GetCity(1);
  std::tie(city.renkou, city.nongye, city.yubei) = std::tuple(kHuge, -1, 199000);
  city.nbs.push_back(city.id);
  DataGroup& faction = *story->GetGroup(1);
  std::tie(faction.gold, faction.food) = std::tuple(-100, kHuge);
  story->GetRelation(1, 2)->hate = kHuge;
  ASSERT_TRUE(Activate());

  EXPECT_EQ(std::tuple(hero.yexin, hero.kind, hero.yiqi, hero.wu, hero.soldier), std::tuple(15, 0, 0, 1, 20000));
  EXPECT_LE(hero.life * 5 + 40, 10000);
  EXPECT_LT(story->GetHeroAge(hero), 1000000);
  // A reserve that play raised past its setter's ceiling is kept.
  EXPECT_EQ(std::tuple(city.renkou, city.nongye, city.yubei), std::tuple(DataCity::MaxRenkou, 0, 199000));
  EXPECT_THAT(city.m_citylink, testing::Not(testing::Contains(&city)));
  EXPECT_EQ(faction.gold, 0);
  EXPECT_LT(faction.food, kHuge / 10);
  EXPECT_EQ(story->GetRelation(1, 2)->hate, DataRelation::HateMax);
}
TEST_F(Linking, AStoryThatCannotBePlayedIsRefusedWithItsReason) {
  // Static, so the lambdas below can use it without a capture; with one they would not convert to
  // the plain function pointers in the table.
  static const auto own_formation = [](DataStory& s, FormatInfo formation) {
    s.info.enableCustomFormat = true;
    formation.id = 1;
    s.patch.emplace().formats.Add(1, formation);
  };
  // Each row spoils one thing. With INT_MAX for both sides the cell count is far beyond an int, so
  // the size check must not overflow. A 2 x 2 battle map needs 8 bytes, four terrains and four
  // attributes, so the 7 bytes of "1234567" are one short.
  const std::pair<const char*, void (*)(DataStory&)> cases[] = {
      {"master link err:99", [](DataStory& s) { s.GetGroup(1)->masterid = 99; }},
      {"err city id99", [](DataStory& s) { s.GetCity(1)->nbs.push_back(99); }},
      {"to city:99 err", [](DataStory& s) { s.GetHero(12)->cityid = 99; }},
      {"campaign map is missing", [](DataStory& s) { s.map->l1map.reset(); }},
      {"campaign map is short", [](DataStory& s) { s.map->l1map->width = s.map->l1map->height = INT_MAX; }},
      {"battle map 2 is short", [](DataStory& s) { s.map->l2maps[2].data = Base64encode("1234567"); }},
      {"battle map 2 is short", [](DataStory& s) { s.map->l2maps[2].data = "not Base64 at all!"; }},
      {"table is empty", [](DataStory& s) { s.info.enableCustomFormat = true; }},
      {"formation 1",
       [](DataStory& s) {
         own_formation(s, {.kdir = {1, 2}});
       }},
      {"formation 1",
       [](DataStory& s) {
         own_formation(s, {.type = ZHENXING_TYPE{9}, .kdir = {1, 2, 3}});
       }},
      {"formation 1", [](DataStory& s) {
         own_formation(s, {.bitmap = {{1, 1}, {1}}, .kdir = {1, 2, 3}});
       }}};
  for (const auto& [reason, spoil] : cases) {
    // Every case gets a fresh story and a fresh map, since spoil writes into both; using the
    // fixture's own map would carry the damage into the next case.
    story = SmallStory();
    story->map = SmallTables().map0;
    spoil(*story);
    log.Clear();
    EXPECT_EQ(CopyForPlay(*story, tables), nullptr) << reason;
    EXPECT_FALSE(Activate()) << reason;
    EXPECT_TRUE(log.Contains(reason)) << reason;
  }
}

TEST_F(Linking, AStoryMayBringItsOwnOfficesAndFormations) {
  story->info.enableCustomFormat = story->info.enableCustomGuanzhi = true;
  story->patch.emplace().formats.Add(1, {.id = 1, .gj1 = 33, .kdir = {1, 2, 3}, .attrs = {"rush"}});
  story->patch->guanzhis.Add(8, {.id = 8});
  ASSERT_TRUE(Activate());
  const FormatInfo& formation = *story->GetZhenxingInfo(1);
  EXPECT_TRUE(formation.gj1 == 33 && formation.hasAttr("rush") && formation.ztd);
  // The story's offices replace 1 and 2 of the tables instead of adding to them.
  EXPECT_THAT(story->GetGuanzhiList(), ElementsAre(8));
}

TEST_F(Linking, MapsAreDecodedWithTheBottomRowFirst) {
  ASSERT_TRUE(Activate());
  EXPECT_EQ(story->map, tables.map0);
  const auto tile = [](const MapData& map, int x, int y) {
    return std::pair(static_cast<int>(map.Tile(x, y).terrain), map.Tile(x, y).attr);
  };
  // Campaign data has one byte per cell, read as terrain and as attribute. The bytes 1 2 3 are the
  // top row, y = 1, so x = 2 gives 3; the bottom row starts with 4.
  EXPECT_EQ(tile(*story->map->l1map, 2, 1), std::pair(3, 3));
  EXPECT_EQ(tile(*story->map->l1map, 0, 0), std::pair(4, 4));
  // Battle data holds the terrains 1 2 9 4 and then the attributes 10 20 30 255. Cell (0, 1) is
  // the first of each, 1 and 10, and cell (1, 0) the last, 4 and 255.
  EXPECT_EQ(tile(story->map->l2maps[1], 0, 1), std::pair(1, 10));
  EXPECT_EQ(tile(story->map->l2maps[1], 1, 0), std::pair(4, 255));
  EXPECT_EQ(tile(story->map->l2maps[1], 0, 0), std::pair(0, 30));  // terrain 9 does not exist
}

TEST_F(Linking, ACityWithoutABattleMapGetsAPlayableOneOfItsOwn) {
  story->AddCity({.id = 4});
  ASSERT_TRUE(Activate());
  // The generated map must not end up in the map that other stories share.
  EXPECT_FALSE(tables.map0->l2maps.contains(4));
  const auto reloaded = CopyForPlay(*story, tables);
  const std::vector<DataMapTile>& tiles = reloaded->map->l2maps.at(4).tiles;
  EXPECT_EQ(std::ranges::count(tiles, TERRAIN::CHENG, &DataMapTile::terrain), 1);
  for (int entry = 0; entry < 6; ++entry) EXPECT_EQ(std::ranges::count(tiles, entry, &DataMapTile::attr), 9);
  EXPECT_EQ(std::ranges::count_if(tiles, [](DataMapTile t) { return t.attr > 5 && t.attr < 255; }), 25);
}

TEST_F(Linking, TheFoodNeedFollowsDifficultyTimeAndTechnology) {
  DataGroup computer{.techdata = {.m_item_valid = {TECH_ITEM::TUNTIAN_LV1}}};
  DataGroup human{.techdata = {.m_item_valid = {TECH_ITEM::TUNTIAN_LV1, TECH_ITEM::TUNTIAN_LV3}}, .isplayer = true};
  const struct {
    int difficulty, months;
    const DataGroup* group;
    int food;
  } cases[] = {{1, 0, nullptr, 90},    {1, 0, &computer, 30}, {2, 0, &human, 30},
               {3, 240, nullptr, 480}, {3, 6, nullptr, 165},  {0, 18, nullptr, 330}};
  for (const auto& [difficulty, months, group, food] : cases) {
    story->Config().difficult = StoryDifficult{difficulty};
    // The year stays at 190, so the month alone carries the time passed: 240 months give month
    // 241.
    story->player.month = 1 + months;
    EXPECT_EQ(CalcBinliangNeedNormal(*story, group, 10000, 30), food) << difficulty << " " << months;
  }
}

class NewGame : public Linking {
 protected:
  // In a custom record byear is an age and ayear a delay in years: 30 and 2 become birth in 160
  // and appearance in 192 when the story starts in 190.
  DataHero& Custom(int id) {
    DataHero& hero = custom.heros.Add(id, MakeHero(id, HEROSTATE::DAIMING, 0, 0));
    hero.byear = 30;
    hero.ayear = 2;
    return hero;
  }

  DataCustomHeros custom;
};

TEST_F(NewGame, FactionsStartWithFundsFromTheirRulerAndTheirWisestStrategist) {
  Hero(11)->zhi = Hero(11)->wu = 100;
  Hero(11)->lenjing = Hero(11)->yongmeng = 5;
  story->GetCity(2)->yubei = 199000;
  // 14 and 15 tie at 95, above the 90 of 13, and the first of them becomes strategist.
  for (int id : {13, 14, 15}) story->AddHero(MakeHero(id, HEROSTATE::JUNSHI)).zhi = id == 13 ? 90 : 95;
  ASSERT_TRUE(Activate(/*is_new=*/true));
  const DataGroup& faction = *story->GetGroup(1);
  EXPECT_EQ(std::tuple(faction.gold, faction.food, faction.canmouid), std::tuple(6000, 17500, 14));
  EXPECT_EQ(story->GetGroup(2)->food, 4 * 20 * 300);
}

TEST_F(NewGame, TheCustomFactionIsFoundedInItsCity) {
  story->info.custory = true;
  Custom(2000);
  Custom(2001).zhi = 90;
  Custom(2002).zhi = 89;
  Custom(12);
  for (DataHero* hero : custom.heros) hero->zheng = 80;
  story->Config().m_masterid = 2000;
  story->Config().m_start_city = 3;
  story->Config().m_cusheroid = {2001};
  // The ruler 2000 is not among the chosen officers, so nothing is founded and two factions
  // remain.
  EXPECT_FALSE(FixCusGroup(*story, custom));
  EXPECT_EQ(story->groups.size(), 2u);

  // 2999 does not exist and 12 is already in the story. Both are logged and skipped, and the
  // founding goes on with the other three.
  story->Config().m_cusheroid = {2000, 2999, 2001, 2002, 12};
  ASSERT_TRUE(FixCusGroup(*story, custom));
  ASSERT_TRUE(Activate(/*is_new=*/true));
  EXPECT_TRUE(log.Contains("custom hero not exist:2999") && log.Contains("custom hero repeat:12"));
  EXPECT_THAT(story->GetGroup(1000)->GetDataHeros(), ElementsAre(Hero(2000), Hero(2001), Hero(2002)));
  EXPECT_EQ(story->GetCity(3)->Taishou(), Hero(2000));
  // Age 30 gives birth year 160, but the delay of 2 years is dropped, since founders are present
  // from 190 on.
  EXPECT_EQ(std::tuple(Hero(2000)->soldier, Hero(2000)->byear, Hero(2000)->ayear), std::tuple(8000, 160, 190));
  EXPECT_EQ(std::pair(Hero(2001)->state, Hero(2002)->state), std::pair(HEROSTATE::JUNSHI, HEROSTATE::YIBAN));
  EXPECT_EQ(story->GetRelation(2, 1000)->hate, 10);
  EXPECT_EQ(story->MetaGroups.Find(1000)->m_shibing, 16000);
  // A downloaded story keeps the funds of its own factions.
  EXPECT_EQ(std::pair(story->GetGroup(1)->gold, story->GetGroup(1000)->gold), std::pair(0, 4000));
}

TEST_F(NewGame, OtherCustomOfficersWaitInTheirCityOrARandomOne) {
  ASSERT_TRUE(Activate());
  Custom(2000).cityid = 2;
  Custom(2001).cityid = 99;
  Custom(2002);
  Custom(12);
  story->Config().m_cusgroup_enable = true;
  story->Config().m_cusheroid = {2002};
  // The scripted draw serves 2001, whose city 99 does not exist: 2 is a zero-based pick among
  // cities 1, 2 and 3, which gives 3.
  GameRandom().ScriptIntegers({2});
  FixCustomHero(*story, custom);
  EXPECT_THAT(story->heros.Ids(), ElementsAre(11, 12, 21, 2000, 2001));
  EXPECT_EQ(std::tuple(Hero(2000)->city->id, Hero(2000)->byear, Hero(2000)->ayear), std::tuple(2, 160, 192));
  EXPECT_EQ(Hero(2001)->city->id, 3);
  EXPECT_EQ(Hero(12)->state, HEROSTATE::YIBAN);
}

TEST_F(NewGame, PlayerMadeOfficersAppearNowOrLater) {
  ASSERT_TRUE(Activate());
  // Here ayear is the officer's age, so 25 gives birth year 165 whatever byear says.
  for (int id : {3000, 3001, 3002, 11}) Custom(id).ayear = 25;
  Custom(3003).ayear = std::numeric_limits<int>::min();  // from the server, which the game does not control
  // Each new officer takes two integers, a delay and a zero-based city. 0 and 7 bring in 3000 and
  // 3001 at once, in cities 1 and 2, while 49 makes 3002 wait until 190 + 49 = 239. The scripted
  // values 0.4 and 0.5 then decide between ZAIYE and YINSHI.
  GameRandom().ScriptIntegers({0, 0, 7, 1, 49, 2, 3, 2});
  GameRandom().ScriptValues({0.4f, 0.5f});
  FixPlayerHero(*story, {.heros = std::move(custom.heros)});
  EXPECT_LE(std::abs(story->GetHeroAge(*Hero(3003))), 2 * kYearLimit);
  EXPECT_THAT(story->GetCity(1)->m_herolistWide, ElementsAre(Hero(3000)));
  EXPECT_THAT(story->GetCity(2)->m_herolistYinshi, ElementsAre(Hero(3001)));
  EXPECT_EQ(std::tuple(Hero(3002)->state, Hero(3002)->byear, Hero(3002)->ayear),
            std::tuple(HEROSTATE::DAIMING, 165, 239));
  EXPECT_TRUE(Hero(11)->isMaster());
}

TEST_F(NewGame, FactionsFoundedInPlayTakeFreeIdsAndColoursWhileTheyLast) {
  ASSERT_TRUE(Activate());
  const DataGroup& rebels = *GenNewGroupRuntime(*story, story->GetGroup(2));
  EXPECT_EQ(std::tuple(rebels.id, rebels.color, rebels.shengwangbase), std::tuple(3, 0x0000FFFFu, 500));
  EXPECT_EQ(std::pair(story->GetRelation(3, 2)->hate, story->GetRelation(3, 1)->hate), std::pair(80, 10));
  EXPECT_TRUE(story->MetaGroups.Contains(3));
  // The first two factions and the rebels use up all three colours, so this one gets the fallback.
  EXPECT_EQ(GenNewGroupRuntime(*story, &rebels)->m_color32, (Color32{255, 235, 4, 255}));

  // Ids 3 and 4 went to the two new factions. Filling 5 to 127 leaves none, and the next founding
  // must return null without adding a faction.
  for (int id = 5; id <= 127; ++id) story->AddGroup({.id = id});
  EXPECT_EQ(GenNewGroupRuntime(*story, &rebels), nullptr);
  EXPECT_EQ(story->groups.size(), 127u);
  EXPECT_TRUE(log.Contains("no free group id"));
}

}  // namespace
}  // namespace quorvel
