/*
 * Tests the store that holds the stories, the saves and the game in progress. Each test starts
 * from a folder with one small story and calls Restart to see what the files alone bring back. A
 * game begins with SelectStory and then ActiveStory, and Save writes it to a numbered slot. Other
 * tests damage files, fill the disk or kill a writing process, and check what is left.
 */
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/records/save_time.h"
#include "core/storage/encoding.h"
#include "core/storage/install.h"
#include "core/support/full_disk.h"
#include "core/support/scratch_data_folder.h"
#include "core/support/small_story.h"
#include "engine/base/engine_log.h"
#include "engine/base/resources.h"

namespace quorvel {
namespace {

using testing::IsEmpty;

class Store : public testing::Test {
 protected:
  Store() { folder.Write("story_1.dat", EncodeRecord(*SmallStory())); }
  // The factory is static and would otherwise hand a test's own host type to later tests.
  ~Store() override { Datacenter::CreateContent = nullptr; }

  // Shuts the store down first, so that whatever a test finds afterwards was read from the folder.
  static Datacenter& Restart() {
    Datacenter::Shutdown();
    Datacenter::Initialize();
    Datacenter::Instance().RetrieveGlobal();
    return Datacenter::Instance();
  }

  static Datacenter& StartGame() {
    Datacenter& store = Restart();
    EXPECT_TRUE(store.SelectStory(1, true) && store.ActiveStory(true));
    return store;
  }

  LogCapture log;
  ScratchDataFolder folder;
};

TEST_F(Store, AGameIsAPrivateCopyThatSurvivesSavingAndARestart) {
  Datacenter& store = StartGame();
  DataStory& game = CurrentStory();
  game.GetHero(12)->soldier = 4321;
  game.curGroup = game.GetGroup(1);
  game.curGroup->gold = 77;
  game.curGroup->m_cmdnum = 3;
  ASSERT_TRUE(store.Save(3));
  game.GetHero(12)->soldier = 1;
  // Slot 3 is at index 2. It keeps 4321 although the game has moved on to 1, and the story in the
  // list still has its 1000, so all three are separate copies.
  EXPECT_EQ(store.m_saves[2]->GetHero(12)->soldier, 4321);
  EXPECT_EQ(store.m_storylist.at(1)->GetHero(12)->soldier, 1000);
  EXPECT_TRUE(store.m_saves[2]->map && !store.m_storylist.at(1)->map);

  Datacenter& restarted = Restart();
  EXPECT_FALSE(restarted.SelectStory(2, false) || restarted.SelectStory(9, false) || restarted.SelectStory(3, true));
  // The failed selections above leave no story selected, so there is nothing to activate or save.
  EXPECT_FALSE(restarted.ActiveStory(false) || restarted.Save(1));
  ASSERT_TRUE(restarted.SelectStory(3, false) && restarted.ActiveStory(false));
  EXPECT_EQ(CurrentStory().GetCity(1)->GetShibing(false), 5321);
  EXPECT_EQ(std::pair(CurrentStory().GetGroup(1)->gold, CurrentStory().player.cmdnum), std::pair(77, 3));
  EXPECT_TRUE(ReadSaveTime(CurrentStory().player.datetime));
}

TEST_F(Store, EveryBuiltInStoryLinksWithoutAnError) {
  ASSERT_TRUE(InitStoryDB());
  Datacenter& store = Restart();
  ASSERT_EQ(store.m_storylist.size(), 11u);
  for (int sid = 1; sid <= 11; ++sid) EXPECT_TRUE(store.SelectStory(sid, true) && store.ActiveStory(true)) << sid;
  EXPECT_THAT(log.errors, IsEmpty());
  EXPECT_EQ(folder.Read("gamecfg.dat"), ReadResource("database/gamecfg"));
}

TEST_F(Store, TheHostStoresItsDataInSavesAndGoesWithItsStory) {
  static int living = 0;
  struct Host : StoryHost {
    Host() { ++living; }
    ~Host() override { --living; }
    void Init(DataStory& owner) override { story = &owner; }
    void Save() override { story->storearea = "{\"x\":1}"; }
    DataStory* story = nullptr;
  };
  Datacenter::CreateContent = [] { return std::make_unique<Host>(); };
  Datacenter& store = StartGame();
  ASSERT_TRUE(store.Save(1));
  EXPECT_EQ(store.m_saves[0]->storearea, "{\"x\":1}");
  // The copy kept in the save slot has no host of its own, so the game's host is the only one
  // living.
  EXPECT_EQ(living, 1);
  ASSERT_TRUE(store.SelectStory(1, false));
  EXPECT_EQ(living, 0);
}

TEST_F(Store, AFullDiskLeavesTheOldSave) {
  Datacenter& store = StartGame();
  ASSERT_TRUE(store.Save(1));
  const std::string before = folder.Read("save_1.dat");
  CurrentStory().player.year = 200;
  bool saved = true;
  {
    // Room for half of the old save makes the write fail midway. The checks wait until the limit
    // is lifted at the end of this block.
    const FullDisk full(before.size() / 2);
    saved = store.Save(1);
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(folder.Read("save_1.dat"), before);
  EXPECT_EQ(store.m_saves[0]->player.year, 190);
}

TEST_F(Store, AGameKilledWhileSavingLeavesAWholeSave) {
  Datacenter& store = StartGame();
  ASSERT_TRUE(store.Save(1));
  const std::string document = EncodeRecord(CurrentStory());
  for (int round = 0; round < 30; ++round) {
    const pid_t game = fork();
    // Must stop the test before kill is reached, as a process id of -1 would signal every process
    // it may.
    ASSERT_GE(game, 0);
    // Nothing but writes, so that the kill is likely to meet one.
    while (game == 0) {
      // The child must never return into the test framework. It writes until it is killed, or
      // leaves by _exit, which skips the exit handlers inherited from the parent.
      if (!GameDB::WriteDB(GameDB::GetSavePath(1), document)) _exit(1);
    }
    usleep(500 + 170 * round);
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
    ASSERT_EQ(GameDB::ReadTextFile(GameDB::GetSavePath(1)), document);
  }
}

TEST_F(Store, TheFileNamedAfterAStoryWinsAndDeletingRemovesTheLoadedFile) {
  const auto story = [](int sid, const char* title) {
    const auto made = SmallStory();
    made->sid = sid;
    made->info.title = title;
    return EncodeRecord(*made);
  };
  // Three files claim story 5, and the one whose name has that number wins whether it is read
  // before or after the others. Story 6 was loaded from story_7.dat, so deleting it must remove
  // that file and not story_6.dat.
  folder.Write("story_2.dat", story(5, "earlier"));
  folder.Write("story_5.dat", story(5, "named"));
  folder.Write("story_6.dat", story(5, "later"));
  folder.Write("story_7.dat", story(6, "misfiled"));
  Datacenter& store = Restart();
  EXPECT_EQ(store.m_storylist.at(5)->info.title, "named");
  EXPECT_TRUE(log.Contains("story_2.dat damaged") && log.Contains("story_6.dat damaged"));

  ASSERT_TRUE(store.DeleteStory(6));
  EXPECT_TRUE(folder.Has("story_6.dat"));
  EXPECT_FALSE(folder.Has("story_7.dat") || store.m_storylist.contains(6));
}

TEST_F(Store, VictoriesAreRememberedOnceEach) {
  Datacenter& store = Restart();
  for (int sid : {4, 2, 4, 9}) store.SetPassed(sid);
  EXPECT_EQ(folder.Read("info"), "\xEF\xBB\xBF{\"passed\":[4,2,9]}");
  EXPECT_EQ(Restart().GetUnlockedNum(), 10);
  // In the last entry one wrong element makes the whole list invalid, including the 1.
  for (const char* junk : {"[1]", "{}", R"({"passed":7})", R"({"passed":[1,"x"]})"}) {
    folder.Write("info", junk);
    EXPECT_THAT(Restart().StoryPassedList, IsEmpty()) << junk;
  }
}

TEST_F(Store, DamagedCustomOfficersAreMovedAsideAndNeverOverwritten) {
  for (const char* junk : {"first", "second"}) {
    // The second round finds the name .damaged taken and has to use .damaged2. The saved officers
    // are 2000, 2001 and 2003, so the next free id is the gap at 2002.
    folder.Write("custhero.dat", junk);
    Datacenter& store = Restart();
    for (int id : {2000, 2001, 2003}) store.m_customHeros.heros.Add(id, MakeHero(id));
    ASSERT_TRUE(store.SaveCustomHero());
  }
  EXPECT_EQ(folder.Read("custhero.dat.damaged"), "first");
  EXPECT_EQ(folder.Read("custhero.dat.damaged2"), "second");
  EXPECT_EQ(Restart().GenNewHeroID(), 2002);
}

TEST_F(Store, UnusableGlobalTablesAreReinstalled) {
  folder.Write("nuqsys.dat", encode("{}"));
  EXPECT_FALSE(Restart().fix->formats.empty());
  EXPECT_EQ(folder.Read("nuqsys.dat"), ReadResource("database/nuqsys"));
}

TEST_F(Store, ABiographyIsTheOfficersOwnOrThePackagedOneInTheBestLanguage) {
  Datacenter& store = Restart();
  Translate::Instance().SetLang(Translate::LANGUAGE::ENG);
  // The language counts before the source: the packaged cn beats the officer's own zh, and en
  // beats both. Within one language the officer's own text wins, but an empty one is passed over.
  DataHero hero{.id = 5000, .legends = {{"en", ""}, {"zh", "own zh"}}};
  EXPECT_EQ(store.GetPersonal(hero), "own zh");
  store.m_personalinfo.legends[5000]["cn"] = "packaged cn";
  EXPECT_EQ(store.GetPersonal(hero), "packaged cn");
  store.m_personalinfo.legends[5000]["en"] = "packaged en";
  EXPECT_EQ(store.GetPersonal(hero), "packaged en");
  hero.legends["en"] = "own en";
  EXPECT_EQ(store.GetPersonal(hero), "own en");

  EXPECT_NE(store.GetARandomGametips("l2"), "");
  EXPECT_EQ(store.GetARandomGametips("nowhere"), "");
}

}  // namespace
}  // namespace quorvel
