/*
 * Pins down the text form in which stories, tuning values and save times are stored. One test
 * compares a whole story with its exact JSON and reads it back; the next ones show what a reader
 * tolerates and what makes it throw. Because the expected text is complete, renaming, moving or
 * adding a stored member breaks the comparison, which warns that existing saves are affected. The
 * last tests cover tuning files laid over built-in defaults and the tick count used for save
 * times.
 */
#include <gmock/gmock.h>

#include "core/records/record_json.h"
#include "core/records/save_time.h"
#include "core/records/server_records.h"
#include "core/records/story.h"
#include "core/records/tuning.h"

namespace quorvel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(StoredForm, EveryRecordOfAStoryHasItsMembersInOrder) {
  DataStory story;
  // 0.1 cannot be held exactly in a float, and must still be written as 0.1 and not with its
  // rounding digits.
  story.map = std::make_shared<DataMap>(DataMap{.l1map = MapData{.scale_min = 0.1f}});
  story.map->l2maps[4].texturedata[0] = "res:1";
  // The largest unsigned 32-bit value, which a signed member would write as -1.
  story.AddGroup({.id = 1, .color = 0xFFFFFFFF});
  // The key of a relation packs both factions: 3 * 65536 + 7 = 196615.
  story.AddRelation({.groupa = 3, .groupb = 7});
  // The quote and the line break must be escaped, while the Chinese characters are written as they
  // are.
  story.AddCity({.id = 2, .name = "洛\"陽\n"});
  // The languages keep the order in which they were added, so "zh" stays before "en".
  story.AddHero({.id = 3, .names = {{"zh", "甲"}, {"en", "A"}}});
  story.AddItem({.id = 4, .pkview = ItemPKView()});
  story.res.Add(5, {.id = 5});
  DataFix& patch = story.patch.emplace();
  // The key is 1 but the record's own id stays 0, so neither may be derived from the other when
  // writing.
  patch.formats.Add(1);
  // Tables keyed by an enumeration use its name as the key, here SHANQIU, whereas the member
  // inside is written as a number.
  patch.formattypes[ZHENXING_TYPE::SHANQIU].type = ZHENXING_TYPE::SHANQIU;
  patch.skills[SKILL::XINGYUN].skillid = SKILL::XINGYUN;
  patch.guanzhis.Add(1);
  patch.bgm[BGM::BATTLE_1].bgmid = BGM::BATTLE_1;

  // Unset texts and many unset lists are written as null, but some lists as [], and the text keeps
  // that difference.
  const std::string expected =
      R"({"sid":0,"info":{"title":null,"year":0,"month":0,"content":null,"masterlist":null,"custory":false,)"
      R"("dbversion":0,"reqminver":0,"version":0,"patchlist":null,"enableCustomGuanzhi":false,)"
      R"("enableCustomFormat":false},"map":{"version":0,"l1map":{"width":0,"height":0,"scale_min":0.1,"data":null,)"
      R"("texturedata":null},"l2maps":{"4":{"width":0,"height":0,"scale_min":1.0,"data":null,)"
      R"("texturedata":{"0":"res:1"}}}},"player":{"groupid":0,"year":0,"month":0,"cmdnum":0,"playerque":null,)"
      R"("datetime":null,"storycfg":{"life_dead":true,"battle_dead":true,"family_rel":true,"like_rel":true,)"
      R"("cuheroen":false,"difficult":2,"zoc":false,"grow":true,"guanzhi":true}},"groups":{"1":{"id":1,"guohao":null,)"
      R"("masterid":0,"canmouid":0,"isdead":false,"shengwangbase":0,"gold":0,"food":0,"color":4294967295,)"
      R"("techdata":{"tv":[],"tc":0,"tum":0},"isplayer":false,"selectable":true,"premasters":[]}},)"
      R"("relations":{"196615":{"groupa":3,"groupb":7,"hate":0,"jmm":0}},"cities":{"2":{"id":2,"name":"洛\"陽\n",)"
      R"("yubei":0,"shangye":0,"ShangyeMax":0,"nongye":0,"NongyeMax":0,"renkou":0,"minzhong":0,"zhishui":0,)"
      R"("chengfang":0,"hasbattle":false,"nbs":null,"px":0,"py":0}},"heros":{"3":{"id":3,"names":{"zh":"甲","en":"A"},)"
      R"("legends":null,"groupid":0,"ayear":0,"byear":0,"life":0,"parentid":0,"family":0,"female":false,"grow":0,)"
      R"("like":0,"kind":0,"wu":0,"zhi":0,"zheng":0,"mei":0,"zhong":0,"yiqi":0,"yexin":0,"yongmeng":0,"lenjing":0,)"
      R"("bshaoshuminzu":false,"exp":0,"yongming":0,"cityid":0,"dandang":5,"format":0,"formatlist":[],"soldier":0,)"
      R"("shiqi":0,"xunlian":0,"state":7,"skills":[],"skill_valid":0,"acted":false,"taishou":false,"panluan":false,)"
      R"("faceid":"def:0","guanzhiid":0,"followid":0}},"items":{"4":{"id":4,"names":null,"contents":null,"heroid":0,)"
      R"("cityid":0,"type":0,"pkview":{},"attrs":null,"textureid":null}},"res":{"5":{"id":5,"filename":null,"type":0,)"
      R"("data":null}},"patch":{"items":null,"formats":{"1":{"id":0,"type":0,"bitmap":null,"names":null,"jd1":0,)"
      R"("jd2":0,"gj1":0,"gj2":0,"fy1":0,"fy2":0,"sc1":0,"sc2":0,"gg1":0,"gg2":0,"gf1":0,"gf2":0,"needwp":0,)"
      R"("kdir":null,"arate":0,"contents":null,"attrs":null,"learn":false}},"formattypes":{"SHANQIU":{"type":1,)"
      R"("movecost":null,"attackvalue":null}},"skills":{"XINGYUN":{"skillid":42,"names":null,"contents":null}},)"
      R"("guanzhis":{"1":{"id":0,"names":null,"maxsb":0,"ym":0,"pay":0}},"colors":[],)"
      R"("bgm":{"BATTLE_1":{"bgmid":4,"data":null}}},"updatelog":[],"storearea":null})";
  EXPECT_EQ(ToJson(story), expected);

  DataStory read;
  ReadJson(expected, read);
  // Writing the story again compares every stored member at once, without an equality operator on
  // the records.
  EXPECT_EQ(ToJson(read), expected);
}

TEST(StoredForm, ReadingKeepsTableOrderAndDefaultsAndTakesNullAsEmpty) {
  DataStory story;
  ReadJson(R"({"unknown":[1],"heros":{"9":{"wu":7,"id":9,"skills":null,"names":null},"2":{},"5":null},"cities":null,
              "info":null,"player":{"storycfg":{"zoc":true}},"patch":{"formattypes":{"2":{},"PINGDI":{}}}})",
           story);
  // The order of the text is kept and not sorted. The null under "5" adds no officer, whereas the
  // empty object under "2" adds one with default values.
  EXPECT_THAT(story.heros.Ids(), ElementsAre(9, 2));
  EXPECT_EQ(story.GetHero(9)->wu, 7);
  EXPECT_EQ(story.GetHero(9)->id, 9);
  EXPECT_EQ(story.GetHero(2)->faceid, "def:0");
  // Only zoc was given, so grow keeps its default of true.
  EXPECT_TRUE(story.Config().zoc && story.Config().grow);
  // A key may be the number or the name of the enumerator: "2" is read as SHUISHANG.
  EXPECT_THAT(story.patch->formattypes.Keys(), ElementsAre(ZHENXING_TYPE::SHUISHANG, ZHENXING_TYPE::PINGDI));

  const auto reply = FromJson<KARVResponse>(R"({"rc":"5","info":12})");
  // Numbers in quotes are accepted for a number, and a bare number is accepted for a text.
  EXPECT_EQ(reply.rc, 5);
  EXPECT_EQ(reply.info, "12");
}

TEST(StoredForm, WhatDoesNotFitFailsTheWholeRead) {
  // Several values lie just past a limit: 2147483648 is one more than a signed 32-bit integer
  // holds, 4294967296 one more than a colour holds, and 1e99 is too large for a float. Nothing is
  // clamped or rounded.
  for (const char* text :
       {"", "null", "[]", R"({"sid":2147483648})", R"({"sid":1.5})", R"({"sid":null})", R"({"sid":"nan"})",
        R"({"sid":18446744073709551615})", R"({"heros":{"x":{}}})", R"({"heros":[1]})", R"({"updatelog":{}})",
        R"({"groups":{"1":{"color":4294967296}}})", R"({"groups":{"1":{"color":-1}}})",
        R"({"patch":{"skills":{"NO_SUCH":{}}}})", R"({"map":{"l1map":{"scale_min":1e99}}})"}) {
    DataStory story;
    EXPECT_THROW(ReadJson(text, story), JsonError) << text;
  }
  // The message names the path to the member, so that a bad file can be traced.
  EXPECT_THAT([] { FromJson<DataFix>(R"({"formats":{"1":{"kdir":3}}})"); },
              testing::ThrowsMessage<JsonError>(HasSubstr("formats: kdir:")));
}

TEST(Tuning, AFileOverridesSingleValuesAndTheWeightsFollowTheArmy) {
  // The position in the list selects the army: 1 is the attacker, 2 his ally, 3 the defender and 4
  // the defender's ally.
  auto cfg = FromJson<DataCfg>(
      R"({"qili_jili":1,"metriclist":[{},{"kill":1,"outof_archrange":9},{"kill":2},{"kill":3},{"kill":4}]})");
  EXPECT_EQ(cfg.qili_jili, 1);
  EXPECT_EQ(cfg.qili_guwu, 25);
  // The file gives 9 for this one, but it keeps its built-in 200.
  EXPECT_EQ(cfg.metriclist[1].outof_archrange, 200);
  for (const auto& [attacker, ally, kill] :
       {std::tuple{true, false, 1}, {true, true, 2}, {false, false, 3}, {false, true, 4}}) {
    cfg.SetMetricScene(attacker, ally);
    EXPECT_EQ(cfg.cur_metric.kill, kill);
  }
  // Only positions 0 and 1 are left, so the defender's ally has no entry and gets the built-in
  // weights. The 4 from the loop must not remain.
  cfg.metriclist.resize(2);
  cfg.SetMetricScene(false, true);
  EXPECT_EQ(cfg.cur_metric.kill, 1100);
}

TEST(SaveTime, IsTheTicksSinceTheYearOneWithTheTopBitSet) {
  // One second after 1970 is 10000000 ticks of 100 nanoseconds, which accounts for the 10000000 at
  // the end of the sum below.
  const auto time = std::chrono::system_clock::time_point(std::chrono::seconds(1));
  // 621355968010000000 - 2^63
  EXPECT_EQ(WriteSaveTime(time), "-8602016068844775808");
  EXPECT_EQ(ReadSaveTime("-8602016068844775808"), time);
  EXPECT_FALSE(ReadSaveTime("yesterday"));
  // Zero is a well-formed number and is still not accepted as a time.
  EXPECT_FALSE(ReadSaveTime("0"));
}

}  // namespace
}  // namespace quorvel
