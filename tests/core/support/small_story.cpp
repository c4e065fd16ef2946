/*
 * Builds in code the tables and the three-city story that tests then modify. SmallTables gives the
 * shared half: formations, offices, colours and maps. SmallStory gives the records, with officers
 * from MakeHero, and leaves linking to the caller. The two belong together, since each officer
 * uses formation 1 of the tables.
 */
#include "core/support/small_story.h"

#include "core/storage/encoding.h"
#include "core/store/story_checks.h"

namespace quorvel {

GameTables SmallTables() {
  auto fix = std::make_shared<DataFix>();
  fix->formattypes[ZHENXING_TYPE::PINGDI] = {.movecost = std::vector(kTerrainKinds, 1),
                                             .attackvalue = std::vector(kTerrainKinds, 10)};
  for (int id : {1, 2}) {
    fix->formats.Add(id, {.id = id, .bitmap = {{1}}, .kdir = {10, 8, 6}});
    fix->guanzhis.Add(id, {.id = id});
  }
  fix->colors = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF};
  // Comes after the types and the formations are filled in, because it joins the two.
  LinkFormats(fix->formats, *fix);

  auto maps = std::make_shared<DataMap>();
  maps->l1map = MapData{.width = 3, .height = 2, .data = Base64encode("\1\2\3\4\5\6")};
  for (int city : {1, 2, 3}) {
    // A battle map has two bytes per cell against one for the campaign map: four terrains, then
    // four attributes.
    maps->l2maps[city] = {.width = 2, .height = 2, .data = Base64encode("\1\2\x09\4\x0a\x14\x1e\xff")};
  }
  return {fix, maps};
}

DataHero MakeHero(int id, HEROSTATE state, int groupid, int cityid) {
  DataHero hero{.id = id, .names = {{"zh", "officer " + std::to_string(id)}}, .groupid = groupid};
  hero.wu = hero.zhi = hero.zheng = hero.mei = 50;
  hero.cityid = cityid;
  hero.state = state;
  // A lord also governs his city, so cities 1 and 2 have a governor from the start.
  hero.taishou = state == HEROSTATE::JUNZHU;
  hero.soldier = 1000;
  hero.format = 1;
  hero.formatlist = {1};
  return hero;
}

std::unique_ptr<DataStory> SmallStory() {
  auto story = std::make_unique<DataStory>();
  story->sid = 1;
  // Start and present date agree, so no time has passed yet.
  story->info.year = story->player.year = 190;
  story->info.month = story->player.month = 1;
  story->AddCity({.id = 1, .name = "west", .yubei = 500, .renkou = 30000, .minzhong = 80, .nbs = {2}});
  story->AddCity({.id = 2, .name = "middle", .renkou = 20000, .minzhong = 60, .nbs = {3, 1}});
  story->AddCity({.id = 3, .name = "east", .renkou = 10000, .nbs = {2}});
  story->AddGroup({.id = 1, .masterid = 11, .shengwangbase = 100, .color = 0xFF0000FF});
  story->AddGroup({.id = 2, .masterid = 21, .shengwangbase = 200, .color = 0x00FF00FF});
  story->AddRelation({.groupa = 1, .groupb = 2, .hate = 30});
  story->AddHero(MakeHero(11, HEROSTATE::JUNZHU));
  story->AddHero(MakeHero(12));
  story->AddHero(MakeHero(21, HEROSTATE::JUNZHU, 2, 2));
  return story;
}

}  // namespace quorvel
