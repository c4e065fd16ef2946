/*
 * Scripts read and change the game's records through the Story object, and these tests compare
 * what a script sees with the records in C++. Begin starts a story with a main script, Value runs
 * some statements and then gives an expression as text, or `error` if the script fails, and
 * Printed gives what the script wrote to the console. The tests cover the bounds on writes, the
 * identity of script objects, what a save keeps, and which script files are loaded.
 */
#include "campaign/rules/faction_changes.h"
#include "core/store/run_mode.h"
#include "story/scripted_game.h"

namespace quorvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

using StoryObjects = ScriptedGame;
using StoryScripts = ScriptedGame;

TEST_F(StoryObjects, WritesReachTheRecordsWithinTheirBounds) {
  Begin(
      "var g = Story.GetGroup(1), h = Story.GetHero(g.masterid), c = Story.GetCity(h.cityid);"
      "var r = Story.GetRelation(2, 1);");
  // The records behind the script's variables. The script asks for the relation as 2 and 1 and
  // this line's block as 1 and 2, and both reach the same one.
  DataGroup& g = *story().GetGroup(1);
  DataHero& h = *g.Master();
  DataCity& c = *h.city;
  DataRelation& r = *story().GetRelation(1, 2);
  // `field` is a reference into the live record, so it shows the value after the write, while
  // `stored` is fixed when the table is built. The row for `h.id` thus expects the id to stay as
  // it was.
  const struct {
    std::string property, written;
    const int& field;
    int stored;
  } writes[] = {
      {"h.wu_base", "0", h.wu, 1},
      {"h.wu_base", "50.5", h.wu, 50},
      {"h.zhi_base", "51.5", h.zhi, 52},
      {"h.zheng_base", "'60'", h.zheng, 60},
      {"h.mei_base", "250", h.mei, 100},
      {"h.zhong", "300", h.zhong, 255},
      {"h.solider", "-5", h.soldier, 0},
      {"h.xunlian", "true", h.xunlian, 1},
      {"h.shiqi", "null", h.shiqi, 0},
      {"h.yongming", "12345", h.yongming, 10000},
      {"h.exp", "70000", h.exp, 60000},
      {"h.id", "99", h.id, h.id},
      {"c.shangye", "-10", c.shangye, -10},
      {"c.nongye", "99999", c.nongye, 99999},
      {"c.chengfang", "5000", c.chengfang, 5000},
      {"c.fangzai", "500", c.zhishui, 500},
      {"c.zhong", "150", c.minzhong, 100},
      {"c.yubei", "200000", c.yubei, 100000},
      {"g.shengwang_base", "5000", g.shengwangbase, 5000},
      {"g.gold", "2000000", g.gold, 1000000},
      {"g.food", "-1", g.food, 0},
      {"g.cmd", "77", g.m_cmdnum, 77},
      {"r.hate", "-3", r.hate, 0},
      {"r.month", "100", r.jmm, 60},
  };
  // First checks what the script reads back, then the record itself, so a value kept only on the
  // script's side would be noticed. Halves go to the even neighbour: 50.5 becomes 50 and 51.5
  // becomes 52.
  for (const auto& write : writes) {
    EXPECT_EQ(Value(write.property, write.property + " = " + write.written + ";"), std::to_string(write.stored));
    EXPECT_EQ(write.field, write.stored) << write.property;
  }
  // Text is taken only if it is a whole number, as '60' was above, and 3000000000 does not fit an
  // int, whose largest value is 2147483647.
  for (const std::string bad : {"'6.5'", "'abc'", "NaN", "{}", "3000000000"}) {
    EXPECT_EQ(Value("1", "h.wu_base = " + bad + ";"), "error") << bad;
  }
  // The value of the second row is still there, so a write that fails changes nothing.
  EXPECT_EQ(h.wu, 50);
  EXPECT_EQ(Value("h.name + ' ' + g.isplayer"), h.Name() + " True");
}

TEST_F(StoryObjects, LookupsListsAndConstructors) {
  Begin("Hero.prototype.kind = 'hero'; Relation.prototype.kind = 'relation'; Story.GetHero(1).note = 5;");
  // A note set on a hero is found again by a later lookup, so one record has one script object.
  // Relations compare equal in both directions but do not take what is added to their prototype.
  // Ids round half to even, a filter that is no function is ignored, and one that gives a number
  // drops the zeros: `g.id - 1` leaves out faction 1 only.
  const std::pair<std::string, std::string> cases[] = {
      {"Story.GetHero('1').note + Story.GetHero(1).kind", "5hero"},
      {"Story.GetRelation(1, 2).kind", ""},
      {"Story.GetRelation(1, 2) == Story.GetRelation(2, 1)", "True"},
      {"Story.GetCity(2.5).id + ' ' + Story.GetItem(3.5).id", "2 4"},
      {"Story.GetHero(99999) == null", "True"},
      {"Story.GetHero()", "error"},
      {"Story.GetHero(Story.GetHero(1))", "error"},
      {"Story.GetHeros(7).length", std::to_string(story().heros.size())},
      {"Story.GetCitys(c => c.groupid == 1).length", std::to_string(story().GetCitiesByGroup(1).size())},
      {"Story.GetGroups(g => g.id - 1).length", std::to_string(story().groups.size() - 1)},
      {"Story.HeroMove(99999, 1)", "0"},
      {"new Hero(1).id == null", "True"},
      {"new Hero()", "error"},
      {"new StoryConstructor(1, 2)", "error"},
      {"UI.Confirm('?') == null", "True"},
      {"UI.PlaySFX('x') == null", "True"},
  };
  for (const auto& [expression, value] : cases) EXPECT_EQ(Value(expression), value) << expression;
}

TEST_F(StoryObjects, LaterRecordsAreSeenAndAReusedIdIsANewFaction) {
  Begin("var ended = Story.GetGroup(2);");
  // Is added after the script has started, so the lookup has to go to the records and not to a
  // list made at the start.
  DataHero newcomer;
  newcomer.id = 2000;
  story().AddHero(newcomer);
  EXPECT_EQ(Value("Story.GetHeros(h => h.id == 2000)[0] == Story.GetHero(2000)"), "True");
  // The fallen faction is still found under its id and is the same object as before, until another
  // faction takes that id.
  GroupDead(*story().GetGroup(2));
  EXPECT_EQ(Value("Story.GetGroup(2) == ended"), "True");
  DataGroup successor;
  successor.id = 2;
  successor.gold = 77;
  // The script must now read 77 gold from the successor and not from the faction that had the id
  // before it.
  story().AddGroup(successor);
  story().AddRelation({.groupa = 1, .groupb = 2, .hate = 33});
  EXPECT_EQ(Value("Story.GetGroup(2).gold + ' ' + Story.GetRelation(1, 2).hate"), "77 33");
  EXPECT_EQ(Value("Story.GetGroups().length"), std::to_string(story().groups.size()));
}

TEST_F(StoryScripts, StorageTravelsInTheSaveUnlessItCannotBeWritten) {
  Begin("console.log(Story.storage.list);");
  Value("0", "Story.storage.list = [1, 'a\"b'];");
  SaveAndLoad();
  EXPECT_THAT(Printed(), ElementsAre("[1, a\"b]"));
  // Storage that contains itself cannot be written as JSON. One error is logged, the list of two
  // entries saved earlier stays, and the rest of the save, such as the gold, is still written.
  Value("0", "Story.storage.list = Story.storage; Story.GetGroup(1).gold = 4321;");
  SaveAndLoad();
  EXPECT_THAT(log.errors, ElementsAre(StartsWith("Error: ")));
  EXPECT_EQ(Value("Story.storage.list.length + ' ' + Story.GetGroup(1).gold"), "2 4321");
  // A script can overwrite its own globals. After loading they are back, and storage that was no
  // object has become an empty one.
  Value("0", "Story.storage = 5; Story = JSON = null;");
  SaveAndLoad();
  EXPECT_EQ(Value("JSON.stringify(Story.storage)"), "{}");
}

TEST_F(StoryScripts, TheStubRunsFirstAndScriptsLoadEachOther) {
  store().patch.res.Add(1, Script(1, "blocklystub.js", "console.log(Story.storage == null);"));
  // Loading without a name or with an unknown name passes silently. The damaged file logs an error
  // without stopping the script, so `lib.js` is still loaded after it.
  Begin("LoadScript(); LoadScript('none.js'); LoadScript('bad.js'); LoadScript('lib.js'); console.log(lib());",
        {Script(1, "lib.js", "function lib() { return 'lib'; }"), {2, "bad.js", ResType::SCRIPT, "short"}});
  // The stub prints True because storage is not there yet when it runs.
  EXPECT_THAT(Printed(), ElementsAre("True", "lib"));
  EXPECT_THAT(log.errors, ElementsAre("Error: bad.js is damaged"));
}

TEST_F(StoryScripts, DevelopmentOverridesStayInTheirFolder) {
  const Path folder = GameDB::GetPersistenPath(Format("story_{0}", kStory));
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(ReplaceFile(folder / "main.js", "console.log('override'); LoadScript('../outside.js');"));
  // The file does exist one level up, so the console would show `outside` if the path were
  // followed.
  ASSERT_TRUE(ReplaceFile(folder / "../outside.js", "console.log('outside');"));
  // The flag is shared by the whole program, and this order leaves it false after the test.
  for (const bool dev : {true, false}) {
    RunMode::dev = dev;
    Begin("console.log('own');");
    EXPECT_THAT(Printed(), ElementsAre(dev ? "override" : "own"));
  }
}

TEST_F(StoryScripts, OutsideTheCampaignDialogsAndDeathsDoNothing) {
  Begin(
      "function OnStoryStart() { UI.MsgBox('a'); UI.Talk(1, 'a'); UI.SysInfo('a', 9); UI.CamMoveToCityL1(999);"
      "console.log(UI.Confirm('?') == null); console.log(Story.HeroDead(Story.GetGroup(1).masterid)); }");
  // The hook is done at once, so no dialog is waited for. Even the unknown city 999 logs nothing
  // here, although the same call is an error during the campaign.
  EXPECT_TRUE(host().Handle_StoryStart().Done());
  EXPECT_THAT(Printed(), ElementsAre("True", "0"));
  EXPECT_THAT(log.errors, IsEmpty());
}

}  // namespace
}  // namespace quorvel
