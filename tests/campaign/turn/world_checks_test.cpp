/*
 * Breaks a small story in one place and expects the world checks to report that break. Untouched
 * stories must first give no finding, or a later match could come from something already wrong.
 * The table tests build a new copy of the story for each row, so one break cannot reach the next.
 * Findings are mostly matched by a fragment of their text, which ties these tests to the wording
 * and the numbers in the messages.
 */
#include "campaign/support/world_checks.h"

#include <gmock/gmock.h>

#include "campaign/rules/diplomacy.h"
#include "campaign/rules/offices.h"
#include "campaign/rules/small_realm.h"
#include "core/records/battle.h"

namespace quorvel {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
// The small story with a hermit and an unaffiliated officer in its empty city, an item, an office, a development
// post and an adviser.
class WorldChecks : public SmallRealm {
 protected:
  // The fixture's own story gets the same furnishing as the copies made in the table test below.
  WorldChecks() { Furnish(story); }

  // Static, so that it can furnish any activated story. It looks up officer 12, faction 1 and city
  // 1 and uses them unchecked, and it needs at least one office in the faction's list.
  static void Furnish(DataStory& world) {
    for (auto [id, state] : {std::pair{30, HEROSTATE::YINSHI}, {31, HEROSTATE::ZAIYE}}) {
      LinkHero(world, world.AddHero(MakeHero(id, state, 0, 3)));
    }
    DataHero& officer = *world.GetHero(12);
    DataGroup& faction = *world.GetGroup(1);
    // The item has to be in the world before the officer takes it, because taking it also writes
    // his id on the item. The checks compare both sides of that link.
    world.AddItem({.id = 5});
    officer.AddItem(5);
    SetGuanzhi(faction, faction.m_guanzhilist[0], &officer);
    world.GetCity(1)->SetDevNongye(&officer);
    faction.SetCanmou(&officer);
  }
};

TEST_F(WorldChecks, FindNothingInASoundWorld) {
  // This baseline gives the fragments below their meaning.
  EXPECT_THAT(CheckWorld(story), IsEmpty());
  EXPECT_THAT(CheckReloading(story, tables), IsEmpty());
}

// The changes are plain function pointers, so a lambda here cannot capture anything and has to
// find its records by id in the world it is given.
TEST_F(WorldChecks, FindEachBrokenLink) {
  using World = DataStory;
  const struct {
    const char* broken;
    void (*breaking)(World&);
    // A fragment of the expected message. Where it ends in a number, that is the broken value
    // itself: setting wu to 101 must give "wu is 101".
    const char* finding;
  } cases[] = {
      {"a hermit of an empty city missing from its list", [](World& w) { w.GetCity(3)->m_herolistYinshi.clear(); },
       "stands in 0 lists"},
      {"an unaffiliated officer also among the hermits",
       [](World& w) { w.GetCity(3)->m_herolistYinshi.push_back(w.GetHero(31)); }, "stands in 2 lists"},
      {"a dead officer still serving", [](World& w) { w.GetHero(21)->state = HEROSTATE::DEAD; },
       "stands in the wrong list"},
      {"an unaffiliated officer of a faction", [](World& w) { w.GetHero(31)->groupid = 1; },
       "belongs to a faction without serving"},
      {"a second lord", [](World& w) { w.GetHero(12)->state = HEROSTATE::JUNZHU; }, "has 2 lords"},
      {"an adviser of another faction", [](World& w) { w.GetGroup(1)->SetCanmou(w.GetHero(21)); }, "has adviser 21"},
      {"a city without its governor", [](World& w) { w.GetCity(2)->SetTaishou(nullptr); }, "wrong governor"},
      {"no relation between two living factions", [](World& w) { w.relations.Remove(DataRelation::GetCodedIdx(1, 2)); },
       "no relation"},
      {"a relation with a faction that is gone", [](World& w) { w.AddRelation({.groupa = 1, .groupb = 9}); },
       "factions 1 and 9"},
      {"an item whose holder does not list it", [](World& w) { w.AddItem({.id = 6, .heroid = 21}); }, "item 6 is held"},
      {"an officer listing an item held by another", [](World& w) { w.GetHero(21)->items.push_back(5); },
       "lists item 5"},
      {"an office that its holder does not know of", [](World& w) { w.GetHero(12)->guanzhiid = 0; }, "holds office 1"},
      {"an office nobody lists", [](World& w) { w.GetHero(21)->guanzhiid = 2; }, "with office 2 holds 0"},
      {"a development post held from another city", [](World& w) { w.GetCity(1)->m_citydev.m_shangye = w.GetHero(21); },
       "holds post DEV_SHANGYE"},
      {"an officer at a post that another holds", [](World& w) { w.GetHero(11)->dandang = HERO_DANDANG::DEV_NONGYE; },
       "without holding it"},
      {"gold below nothing", [](World& w) { w.GetGroup(2)->gold = -1; }, "gold is -1"},
      {"commerce beyond its city's limit", [](World& w) { w.GetCity(2)->shangye = w.GetCity(2)->ShangyeMax + 1; },
       "shangye is 1"},
      {"an ability beyond its range", [](World& w) { w.GetHero(21)->wu = 101; }, "wu is 101"},
  };
  for (const auto& each : cases) {
    const std::shared_ptr<DataStory> world = CopyForPlay(*SmallStory(), tables);
    // An assertion, since furnishing and breaking a story that failed to activate would say
    // nothing about the checks.
    ASSERT_TRUE(ActivateStory(*world, tables, false));
    Furnish(*world);
    // Proves that the finding below comes from the break and not from the furnishing.
    ASSERT_THAT(CheckWorld(*world), IsEmpty());
    each.breaking(*world);
    // One break may raise several findings, so the expected one need only be among them.
    EXPECT_THAT(CheckWorld(*world), Contains(HasSubstr(each.finding))) << each.broken;
  }
}

// Months are counted from January 190.
TEST_F(WorldChecks, FindAttacksThatNoComputerMayMake) {
  // January counts as 0, so July is month 6, while June in the first case below is reported as
  // month 5.
  story.player.month = 7;
  // Ten armies are the most that pass here; the case with eleven is reported. For the empty city 3
  // the limit lies between two and three.
  EXPECT_THAT(CheckAttack(group(1), city(2), 10), IsEmpty());
  EXPECT_THAT(CheckAttack(group(1), city(3), 2), IsEmpty());
  const struct {
    const char* wrong;
    void (*making)(DataStory&);
    // The id of the attacked city. The attacker is faction 1 in every case.
    int target;
    size_t armies;
    const char* finding;
  } cases[] = {
      {"before the sixth month", [](DataStory& w) { w.player.month = 6; }, 2, 1, "in month 5"},
      {"on an ally", [](DataStory& w) { w.GetRelation(1, 2)->jmm = 3; }, 2, 1, "of an ally"},
      {"on a city attacked already", [](DataStory& w) { w.GetCity(2)->hasbattle = true; }, 2, 1, "a second time"},
      {"on its own city", [](DataStory&) {}, 1, 1, "its own city"},
      {"with eleven armies", [](DataStory&) {}, 2, 11, "with 11 armies"},
      {"with three settlers", [](DataStory&) {}, 3, 3, "with 3 armies"},
  };
  for (const auto& each : cases) {
    const std::shared_ptr<DataStory> world = CopyForPlay(story, tables);
    ASSERT_TRUE(ActivateStory(*world, tables, false));
    each.making(*world);
    EXPECT_THAT(CheckAttack(*world->GetGroup(1), *world->GetCity(each.target), each.armies),
                Contains(HasSubstr(each.finding)))
        << each.wrong;
  }
}

TEST_F(WorldChecks, FindASideOfMoreThanTenArmies) {
  DataBattle war;
  // Officer 21 leads all the armies, which does not matter here: the check counts the entries of
  // the list.
  for (int count = 0; count < 10; ++count) war.m_allyb_armylist.push_back(war.NewArmy(hero(21)));
  EXPECT_THAT(CheckWarSides(war), IsEmpty());
  war.m_allyb_armylist.push_back(war.NewArmy(hero(21)));
  // Exactly one finding, so the repeated leader is not reported as well.
  EXPECT_THAT(CheckWarSides(war), testing::ElementsAre("the defender's ally brings 11 armies"));
}

// Linking drops an adviser who is nobody, so a save that names one is not what loading it gives.
TEST_F(WorldChecks, FindWhatLoadingWouldChange) {
  // Written straight to the stored id, because SetCanmou takes an officer and there is none to
  // pass for 99.
  group(2).canmouid = 99;
  EXPECT_THAT(CheckReloading(story, tables), testing::ElementsAre("loading changes /groups/2/canmouid"));
}

}  // namespace
}  // namespace quorvel
