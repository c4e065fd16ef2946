/*
 * Checks that the packaged stories and tables can be played and agree with one another. Most tests
 * get a story from Play, which copies and activates it without using the store, and then examine
 * officers, factions, cities and maps. One test takes the full way through the store instead:
 * install, select, activate, save and reload. The developer cases pin the ids that the developer
 * scenes rely on.
 */
#include <gmock/gmock.h>

#include <set>

#include "core/records/record_json.h"
#include "core/storage/install.h"
#include "core/support/scratch_data_folder.h"
#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

using testing::IsEmpty;

// Loaded at the first call and then shared by the tests in the process, so tests must treat the
// tables as read-only.
const GameTables& Tables() {
  static const GameTables tables = LoadPackagedTables();
  return tables;
}

std::shared_ptr<DataStory> Play(int sid) {
  // Capturing starts before the story is loaded, so errors from loading, copying and activating
  // are counted.
  const LogCapture log;
  auto story = CopyForPlay(*LoadPackagedStory(sid), Tables());
  // Throws because gtest's ASSERT macros cannot be used in a function that returns a value.
  // Callers can therefore use the story without a null check.
  if (!story || !ActivateStory(*story, Tables(), true)) throw std::runtime_error("the story cannot be played");
  EXPECT_THAT(log.errors, IsEmpty());
  return story;
}

// Looks from a to b alone, and a link listed twice does not count as linked.
bool Linked(const DataStory& story, int a, int b) { return std::ranges::count(story.GetCity(a)->nbs, b) == 1; }

void ExpectRivalCities(const DataStory& story, std::initializer_list<std::pair<int, int>> pairs) {
  for (const auto& [a, b] : pairs) {
    SCOPED_TRACE(testing::Message() << "cities " << a << " and " << b);
    EXPECT_NE(story.GetCity(a)->m_groupid, story.GetCity(b)->m_groupid);
    EXPECT_GT(story.GetCity(a)->GetShibing(false), 1000);
    EXPECT_GT(story.GetCity(b)->GetShibing(false), 1000);
  }
}

class EveryStory : public testing::TestWithParam<int> {};
// Range leaves out its end, hence the + 1 to include the last story.
INSTANTIATE_TEST_SUITE_P(BuiltIn, EveryStory, testing::Range(1, kBuiltInStories + 1));

TEST(PackagedWorld, EveryStoryInstallsLinksSavesAndReloadsWithoutComplaint) {
  LogCapture log;
  const ScratchDataFolder folder;
  // The databases must be set up in the scratch folder before the store is initialized and reads
  // its global data.
  ASSERT_TRUE(InitStoryDB() && InitSysDB());
  Datacenter::Initialize();
  Datacenter& store = Datacenter::Instance();
  store.RetrieveGlobal();
  ASSERT_EQ(store.m_storylist.size(), 11u);
  int last_year = 0;
  for (int sid = 1; sid <= kBuiltInStories; ++sid) {
    ASSERT_TRUE(store.SelectStory(sid, true) && store.ActiveStory(true)) << sid;
    // Story numbers must follow the calendar, each beginning in a later year than the one before.
    EXPECT_GT(CurrentStory().Year(), last_year);
    last_year = CurrentStory().Year();
    CurrentStory().curGroup = CurrentStory().GetGroup(1);
    ASSERT_TRUE(store.Save(1));
    // The text is taken after saving, with curGroup already set, so it describes the state that
    // the reload has to reproduce.
    const std::string saved = ToJson(CurrentStory());
    store.ReloadAllSaves();
    // With false, 1 is the save's number and not a story's, so each round overwrites and reloads
    // the same save.
    ASSERT_TRUE(store.SelectStory(1, false) && store.ActiveStory(false)) << sid;
    // Comparing inside EXPECT_TRUE keeps a failure down to the story's number instead of printing
    // two whole stories.
    EXPECT_TRUE(ToJson(CurrentStory()) == saved) << sid;
  }
  EXPECT_THAT(log.errors, IsEmpty());
  EXPECT_GE(store.m_personalinfo.legends.size(), 100u);
  for (const char* domain : {"l1", "l2", "pk"}) EXPECT_NE(store.GetARandomGametips(domain), "") << domain;
}

TEST_P(EveryStory, OfficersAreReadyToPlay) {
  const auto story = Play(GetParam());
  EXPECT_GE(story->heros.size(), 400u);
  std::set<HEROSTATE> states;
  std::set<SKILL> skills;
  for (const DataHero* hero : story->heros) {
    SCOPED_TRACE(hero->DebugName());
    states.insert(hero->state);
    // These equalities work both ways: an officer works exactly when he has a faction, and exactly
    // when he has more than 4000 soldiers. Likewise he is DAIMING exactly while ayear lies ahead
    // of the story's year.
    EXPECT_EQ(hero->groupid != 0, hero->isWork());
    EXPECT_EQ(hero->soldier > 4000, hero->isWork());
    EXPECT_EQ(hero->state == HEROSTATE::DAIMING, hero->ayear > story->Year());
    EXPECT_TRUE(hero->id < 493 || hero->id > 499 || hero->state == HEROSTATE::YINSHI);  // the immortals
    EXPECT_TRUE(hero->CheckZhenxingAvalid(hero->format));
    EXPECT_GE(hero->skill_valid, 2);
    // The set drops repeats, so this asks for six different skills.
    EXPECT_EQ(std::set(hero->skills.begin(), hero->skills.end()).size(), 6u);
    // The dead keep the checks above but need no city or remaining years, and their skills do not
    // count towards the 40 below.
    if (hero->Dead()) continue;
    EXPECT_NE(hero->city, nullptr);
    // Each point of life adds five years to a base of forty. With byear 150 and life 6 the sum is
    // 220, so a story of 219 passes and one of 220 fails.
    EXPECT_GT(hero->byear + 40 + 5 * hero->life, story->Year()) << "would die in the first months";
    skills.insert(hero->skills.begin(), hero->skills.end());
  }
  EXPECT_THAT(states, testing::IsSupersetOf({HEROSTATE::ZAIYE, HEROSTATE::YINSHI, HEROSTATE::DAIMING}));
  EXPECT_EQ(skills.size(), 40u);
}

TEST_P(EveryStory, FactionsAndCitiesAreInOrder) {
  const auto story = Play(GetParam());
  EXPECT_EQ(story->MonthGone(), 0);
  EXPECT_THAT(story->GetEmptyCity(), testing::Not(IsEmpty()));
  for (const DataCity* city : story->cities) {
    // A held city has exactly one taishou among its officers, and a city without a faction has
    // none.
    EXPECT_EQ(std::ranges::count(city->m_herolist, true, &DataHero::taishou), city->m_group ? 1 : 0) << city->id;
  }
  for (const DataGroup* group : story->groups) {
    EXPECT_EQ(group->m_master->state, HEROSTATE::JUNZHU) << group->id;
    EXPECT_TRUE(group->m_master->taishou) << group->id;
    EXPECT_GE(group->GetDataHeros().size(), 3u) << group->id;
    // Both orders of each pair are visited, so the relation must exist whichever faction is named
    // first.
    for (const DataGroup* other : story->groups) {
      if (other == group) continue;
      ASSERT_NE(story->GetRelation(group->id, other->id), nullptr);
      EXPECT_GT(story->GetRelation(group->id, other->id)->hate, 0);
    }
  }
  // At least one item must have no holder, which heroid 0 expresses.
  EXPECT_THAT(story->items.All(), testing::Contains(testing::Pointee(testing::Field(&DataItem::heroid, 0))));
}

TEST(PackagedWorld, AnOfficersLifeFollowsTheYears) {
  // Looks the officer up by his English name, so the test does not depend on his id. at(0) throws
  // if nobody matches, and the state is copied out before the story is released.
  const auto zhuge_liang = [](int sid) {
    const auto story = Play(sid);
    return story->GetHeroByFilter([](const DataHero& hero) { return *hero.names.Find("en") == "Zhuge Liang"; })
        .at(0)
        ->state;
  };
  EXPECT_EQ(zhuge_liang(2), HEROSTATE::DAIMING);
  EXPECT_EQ(zhuge_liang(8), HEROSTATE::YINSHI);
  EXPECT_EQ(zhuge_liang(9), HEROSTATE::JUNSHI);

  // Red Hare carries Lü Bu in 190 and Guan Yu in 211; by 228 both are dead.
  EXPECT_EQ(Play(2)->GetItem(1)->heroid, 2);
  EXPECT_EQ(Play(10)->GetItem(1)->heroid, 1);
  // Kept in a variable because the records belong to the story. The calls above may use a
  // temporary, since it lives until the end of their statement.
  const auto last = Play(11);
  EXPECT_EQ(last->GetItem(1)->heroid, 0);
  EXPECT_TRUE(last->GetHero(1)->Dead() && last->GetHero(2)->Dead());
}

TEST(PackagedWorld, CitiesStandOnTheirTilesAndEntriesFaceTheirNeighbours) {
  const auto story = Play(1);
  const MapData& china = *story->map->l1map;
  for (const DataCity* city : story->cities) {
    // py runs against the rows of the decoded grid: with a height of 10, py 0 is row 9.
    EXPECT_EQ(china.Tile(city->px, china.height - 1 - city->py).terrain, TERRAIN::CHENG) << city->id;
  }
  // Xiabian's first link is Tianshui, due north, which is the top of the decoded grid.
  ASSERT_EQ(story->GetCity(39)->nbs.at(0), 15);
  const MapData& xiabian = story->map->l2maps.at(39);
  int entries = 0;
  for (int y = 18; y < 21; ++y) {
    // attr holds the index of the link that an entry belongs to, so 0 means Tianshui, the first in
    // nbs. The three northern rows have 63 cells, of which at least 20 must be such entries.
    for (int x = 0; x < 21; ++x) entries += xiabian.Tile(x, y).attr == 0;
  }
  EXPECT_GE(entries, 20);
}

TEST(PackagedWorld, TechnologiesRaiseWhatTheirDescriptionsPromise) {
  for (const FormatInfo* format : Tables().fix->formats) {
    if (format->id == FormatInfo::FORMAT_NONE) continue;
    const std::string promise = TechData::GetContext(format->needwp);
    const auto promised = [&](const std::string& word) {
      // The brackets are part of the search, so a word inside a longer bracketed term does not
      // match.
      return promise.find("【" + word + "】") != std::string::npos;
    };
    SCOPED_TRACE(promise);
    EXPECT_TRUE(promised(*format->names.Find("zh")));
    // Each line compares two truths, so a value that rises without being promised fails just like
    // a promise without a rise.
    EXPECT_EQ(format->jd2 > format->jd1, promised("機動力"));
    EXPECT_EQ(format->gj2 > format->gj1, promised("攻擊"));
    EXPECT_EQ(format->fy2 > format->fy1, promised("防禦"));
    EXPECT_EQ(format->sc2 > format->sc1, promised("射程"));
    EXPECT_EQ(format->gg2 > format->gg1, promised("弓攻"));
    EXPECT_EQ(format->gf2 > format->gf1, promised("弓防"));
  }
}

// The developer scenes name cities, factions and officers of three stories by id.
TEST(DeveloperCases, TheYellowTurbans) {
  const auto story = Play(1);
  ASSERT_NE(story->GetGroup(2), nullptr);
  EXPECT_NE(story->GetCity(2)->m_groupid, 2);
  // These pairs need different holders and more than 1000 soldiers on each side, but no link
  // between them is required.
  ExpectRivalCities(*story, {{2, 5}, {2, 6}, {2, 10}, {2, 11}});
  EXPECT_TRUE(story->GetHero(251)->isWork());
  EXPECT_EQ(story->GetHero(251)->cityid, 10);
  // The adviser must exist before his city is read, and he must be in city 11 itself.
  ASSERT_NE(story->GetCity(11)->m_group->m_canmou, nullptr);
  EXPECT_EQ(story->GetCity(11)->m_group->m_canmou->cityid, 11);
}

TEST(DeveloperCases, TheCoalition) {
  const auto story = Play(2);
  // Here each pair must be linked as well as hostile, with the link read from the first city.
  for (const auto& [a, b] : {std::pair{1, 2}, {5, 6}, {6, 7}, {6, 9}, {7, 10}, {13, 38}, {23, 24}, {33, 34}}) {
    EXPECT_TRUE(Linked(*story, a, b)) << a << " " << b;
    ExpectRivalCities(*story, {{a, b}});
  }
  EXPECT_TRUE(story->GetGroup(1) && story->GetGroup(16));
  EXPECT_EQ(story->GetCity(6)->m_groupid, 2);
  for (int neighbour : story->GetCity(9)->nbs) ExpectRivalCities(*story, {{9, neighbour}});
  EXPECT_GE(story->GetCity(7)->m_herolist.size(), 4u);
  EXPECT_EQ(story->GetHero(1)->groupid, 2);
  EXPECT_EQ(story->GetHero(50)->groupid, 2);
  // Officer 2 must serve some faction, as 0 means none, but not the one that officers 1 and 50
  // belong to.
  EXPECT_THAT(story->GetHero(2)->groupid, testing::Not(testing::AnyOf(0, 2)));
}

TEST(DeveloperCases, TongPass) {
  const auto story = Play(10);
  EXPECT_TRUE(story->GetGroup(1) && story->GetGroup(8) && story->GetItem(27));
  // Of these pairs just 38 and 40 must also be neighbours, which the next check covers from the
  // side of 38.
  ExpectRivalCities(*story, {{1, 2}, {13, 38}, {23, 24}, {40, 13}, {40, 38}});
  EXPECT_TRUE(Linked(*story, 38, 40));
  EXPECT_EQ(story->GetCity(40)->m_groupid, 5);
  EXPECT_GE(story->GetCity(40)->m_herolist.size(), 3u);
}

}  // namespace
}  // namespace quorvel
