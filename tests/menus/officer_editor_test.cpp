/*
 * Checks the officer generator and the editor that changes and stores custom officers. The Editor
 * tests type and tap in the form and then compare three places: the fields on the screen, the
 * store in memory and the file, which OnDisk reads afresh. New officers get ids from 2000 up, in
 * the order in which they are saved. FullDisk makes writes fail for as long as it is in scope.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/storage/encoding.h"
#include "core/store/datacenter.h"
#include "core/support/full_disk.h"
#include "engine/base/engine_log.h"
#include "engine/canvas/input_field.h"
#include "menus/custom_officers.h"
#include "menus/support/menu_fixtures.h"

namespace quorvel {
namespace {

DataCustomHeros OnDisk() { return FromJson<DataCustomHeros>(GameDB::ReadDB(GameDB::GetCustomHeroPath(), true)); }

TEST(InventedOfficers, StayWithinTheEditorsRanges) {
  const GameTables tables = LoadPackagedTables();
  // The fixed seed makes the run repeatable. The range checks below need that, as they expect both
  // ends of a range to turn up among the 2000 officers.
  Random random(7);
  std::set<int> ages, abilities;
  std::set<SKILL> skills;
  for (int i = 0; i < 2000; ++i) {
    const DataHero hero = InventOfficer(2000, *tables.fix, random);
    ages.insert(hero.byear);
    // The four abilities share one set, so 5 and 99 need to appear in some ability, not in each of
    // them.
    abilities.insert({hero.wu, hero.zhi, hero.zheng, hero.mei});
    skills.insert(hero.skills.begin(), hero.skills.end());
    // A set drops duplicates, so a size of six means six different skills.
    ASSERT_EQ(std::set(hero.skills.begin(), hero.skills.end()).size(), 6u);
    ASSERT_EQ(hero.formatlist.size(), 2u);
    ASSERT_EQ(hero.format, hero.formatlist[1]);
    ASSERT_EQ(hero.state, HEROSTATE::DAIMING);
  }
  EXPECT_EQ(std::pair(*ages.begin(), *ages.rbegin()), std::pair(18, 40));
  EXPECT_EQ(std::pair(*abilities.begin(), *abilities.rbegin()), std::pair(5, 99));
  EXPECT_EQ(std::pair(*skills.begin(), *skills.rbegin()), std::pair(SKILL::HUOJI, SKILL::QINGGUO));
}

struct Editor : testing::Test {
  Editor() {
    EnterMenus(game);
    game.Tap("officer_editor").Tap("new_officer");
  }
  std::string Value(const std::string& field) { return game.Get<InputField>(field).Value(); }

  LogCapture log;
  GameDriver game;
};

TEST_F(Editor, FieldsAreCorrectedWhenTheyAreLeft) {
  // Names are cut to four characters, not bytes. Abilities are held within 1 to 99 and fall back
  // to 50 when there is no number, and a number too big for an int still ends at 99. Affinity
  // falls back to 75, and 400 is left as typed.
  const struct {
    const char *field, *typed, *shown;
  } cases[] = {{"name", "一二三四五", "一二三四"},
               {"wu", "150", "99"},
               {"zhi", "0", "1"},
               {"zheng", "", "50"},
               {"mei", "-", "50"},
               {"wu", "99999999999999", "99"},
               {"affinity", "", "75"},
               {"affinity", "-", "75"},
               {"affinity", "400", "400"}};
  for (const auto& [field, typed, shown] : cases) {
    game.Type(field, typed);
    EXPECT_EQ(Value(field), shown) << field << " " << typed;
  }
}

TEST_F(Editor, AnOfficerWithoutANameOrItsYearsCannotBeSaved) {
  const std::pair<const char*, const char*> faults[] = {{"name", ""}, {"name", "a b"}, {"name", "a?"},
                                                        {"age", ""},  {"age", "-"},    {"appear", ""}};
  for (const auto& [field, typed] : faults) {
    EXPECT_FALSE(game.Type(field, typed).Shown("ok")) << field << " " << typed;
    // Mending the same field must bring the button back, which also leaves the form sound for the
    // next fault.
    EXPECT_TRUE(game.Type(field, "12").Shown("ok"));
  }
}

TEST_F(Editor, EverythingChosenReachesTheFile) {
  EXPECT_FALSE(game.Shown("delete"));
  game.Type("age", "33").Type("appear", "4").Type("wu", "11").Type("zhi", "22").Type("zheng", "33").Type("mei", "44");
  // For these eight fields the option's number is the value that gets stored, so city option 47
  // becomes cityid 47.
  const std::pair<const char*, int> choices[] = {{"sex", 1},    {"city", 47},    {"courage", 15}, {"calm", 7},
                                                 {"honour", 9}, {"ambition", 5}, {"life", 6},     {"character", 3}};
  for (const auto& [choice, option] : choices) game.Tap(choice).Tap(Format("option_{0}", option));
  game.Tap("skills");
  for (const int row : {5, 0, 1, 2, 3, 9}) game.Tap(Format("row_{0}", row));
  game.Tap("picker/ok").Tap("formations").Tap("row_4").Tap("row_1").Tap("picker/ok").Tap("portrait").Tap("face_3");
  // Still typing when the officer is saved.
  game.Type("name", "").Tap("name").stage().input().Post({.kind = InputEvent::Kind::Text, .text = "諸葛小花兒"});
  game.Tap("ok");

  const DataCustomHeros stored = OnDisk();
  const DataHero& hero = *stored.heros.Find(2000);
  // Six characters were posted and the field was not left before OK, so saving has to take over
  // the open text and cut it to four.
  EXPECT_EQ(hero.Name(), "諸葛小花");
  EXPECT_EQ((std::vector{hero.byear, hero.ayear, hero.wu, hero.zhi, hero.zheng, hero.mei}),
            (std::vector{33, 4, 11, 22, 33, 44}));
  EXPECT_EQ((std::vector<int>{hero.female, hero.cityid, hero.yongmeng, hero.lenjing, hero.yiqi, hero.yexin, hero.life,
                              hero.kind}),
            (std::vector{1, 47, 15, 7, 9, 5, 6, 3}));
  using enum SKILL;
  EXPECT_EQ(hero.skills, (std::vector{MIEHUO, HUOJI, FUBING, HUNLUAN, NEIHONG, JILI}));
  // Row 4 is formation 5 and row 1 is formation 2, kept in the order of the taps; the one picked
  // last becomes the current format.
  EXPECT_EQ(hero.formatlist, (std::vector{5, 2}));
  EXPECT_EQ(hero.format, 2);
  // The prefix has six characters, so two more follow; which portrait face_3 stands for is left
  // open.
  EXPECT_TRUE(hero.faceid.starts_with("def:10") && hero.faceid.size() == 8) << hero.faceid;
}

TEST_F(Editor, DiscardingAndDeletingAskFirst) {
  game.Type("name", "A").Tap("ok").Tap("new_officer").Type("name", "B").Tap("ok");
  // The first Back in the question returns to the form with the edit intact; confirming it below
  // drops the edit, and the file still says A.
  game.Tap("edit_officer").Tap("row_0").Tap("officers/ok").Type("name", "C").Tap("editor/back").Tap("confirm/back");
  EXPECT_EQ(Value("name"), "C");
  game.Tap("editor/back").Tap("confirm/ok");
  EXPECT_EQ(OnDisk().heros.Find(2000)->Name(), "A");

  game.Tap("row_0").Tap("officers/ok").Tap("delete").Tap("confirm/back");
  EXPECT_EQ(OnDisk().heros.size(), 2u);
  // With A gone, B moves up to row 0 but keeps its id 2001.
  game.Tap("delete").Tap("confirm/ok").Tap("row_0").Tap("officers/ok").UntilShown("name");
  EXPECT_EQ(Value("name"), "B");
  EXPECT_EQ(OnDisk().heros.Ids(), std::vector{2001});
}

TEST_F(Editor, AFailedWriteIsToldAndLosesNeitherTheEditNorTheStore) {
  game.Type("name", "A").Tap("ok").Tap("edit_officer").Tap("row_0").Tap("officers/ok").Type("name", "B");
  {
    // Both the save and the delete fail in here. Afterwards the store must still have A, and the
    // form must still hold B, so that OK can write it once there is room.
    const FullDisk full;
    game.Tap("editor/ok").Tap("msgbox").Tap("delete").Tap("confirm/ok").Tap("msgbox");
  }
  EXPECT_EQ(Datacenter::Instance().m_customHeros.heros.Find(2000)->Name(), "A");
  game.Tap("editor/ok");
  EXPECT_EQ(OnDisk().heros.Find(2000)->Name(), "B");
}

TEST_F(Editor, TheChooserShowsAsManyPortraitsAsThereAre) {
  std::vector<DataResPack>& packs = Datacenter::Instance().m_respack_list;
  packs.front().faces = {};
  // A single portrait under key 7 fills the first cell: the cells are numbered by position, not by
  // the pack's key.
  packs.front().faces[7] = "";
  game.Tap("portrait").Tap("refresh");
  EXPECT_TRUE(game.Shown("face_1") && !game.Shown("face_2"));
  packs.clear();
  EXPECT_FALSE(game.Tap("refresh").Shown("face_1"));
  EXPECT_FALSE(game.Tap("portrait_chooser/back").Shown("portrait_chooser"));
}

}  // namespace
}  // namespace quorvel
