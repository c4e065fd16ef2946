/*
 * Gives each test its own linked copy of the small story, seeded with 1 so that random results
 * repeat. Tests change officers, cities and factions through references into that copy, and the
 * destructor fails a test that has logged an error.
 */
#pragma once

#include <gmock/gmock.h>

#include "campaign/rules/data_checks.h"
#include "core/store/story_linking.h"
#include "core/support/small_story.h"
#include "engine/base/engine_log.h"
#include "engine/base/random.h"

namespace quorvel {

// The small story in play, with both factions the computer's. No test may log an error by accident.
class SmallRealm : public testing::Test {
 protected:
  SmallRealm() {
    Translate::Instance().SetLang(Translate::LANGUAGE::ENG);
    GameRandom().Seed(1);
    EXPECT_TRUE(ActivateStory(story, tables, false));
  }
  ~SmallRealm() override { EXPECT_THAT(log.errors, testing::IsEmpty()); }

  DataHero& hero(int id) { return *story.GetHero(id); }
  DataCity& city(int id) { return *story.GetCity(id); }
  DataGroup& group(int id) { return *story.GetGroup(id); }
  DataHero& Hire(int id, HEROSTATE state = HEROSTATE::YIBAN, int groupid = 1, int cityid = 1) {
    // The officer is stored first and then linked, so `LinkHero` works on the story's own record
    // and callers may change it through the returned reference.
    DataHero& added = story.AddHero(MakeHero(id, state, groupid, cityid));
    LinkHero(story, added);
    return added;
  }
  bool Consistent() { return DbgDataCheck(story).empty(); }

  // Members are built in this order: the log already captures while the tables and the story are
  // made, and `story` refers to what `owned` keeps alive.
  LogCapture log;
  GameTables tables = SmallTables();
  std::shared_ptr<DataStory> owned = CopyForPlay(*SmallStory(), tables);
  DataStory& story = *owned;
};

}  // namespace quorvel
