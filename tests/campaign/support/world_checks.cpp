/*
 * Looks through a story for broken links and impossible figures and returns a sentence for each
 * one found. `CheckWorld` passes one `Report` through a row of checks, which test links from both
 * ends: from a list to the officer and from the officer to the list, and likewise for governors,
 * posts, items and offices. The attack and war checks look at a single event instead.
 * `CheckReloading` and `SavedDocument` compare whole stories as JSON, after setting apart the
 * values that loading works out anew.
 */
#include "campaign/support/world_checks.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "campaign/rules/diplomacy.h"
#include "core/records/battle.h"
#include "core/records/record_json.h"
#include "core/records/reference_tables.h"
#include "engine/base/format.h"

namespace quorvel {
namespace {

constexpr int kMonthsOfPeace = 6;
constexpr size_t kMostArmies = 10;
// The limit for an attack on a city without a faction.
constexpr size_t kMostSettlers = 2;
constexpr int kLastKind = 3, kLastAmbition = 15;

// Holds a reference to the caller's findings, so the checks all append to one list and can take
// the report as const. The findings must outlive it.
struct Report {
  Findings& found;
  void operator()(const std::string& finding) const { found.push_back(finding); }
};

// Serving is wider than working: an officer in `XIUXING` belongs to a faction and may govern a
// city, but the checks of posts, offices and advisers ask for `isWork()` itself.
bool InService(const DataHero& hero) { return hero.isWork() || hero.state == HEROSTATE::XIUXING; }

// The list of his city in which an officer of this state stands; null for the states that stand in none.
const std::vector<DataHero*>* ListOf(const DataCity& city, HEROSTATE state) {
  switch (state) {
    case HEROSTATE::JUNZHU:
    case HEROSTATE::JUNSHI:
    case HEROSTATE::YIBAN:
    case HEROSTATE::XIUXING:
      return &city.m_herolist;
    case HEROSTATE::ZAIYE:
      return &city.m_herolistWide;
    case HEROSTATE::YINSHI:
      return &city.m_herolistYinshi;
    default:
      return nullptr;
  }
}

void CheckOfficerLists(const DataStory& story, const Report& report) {
  // Counts how often each officer appears in the lists of all cities. Looking up an officer who
  // was never counted gives 0.
  std::map<const DataHero*, int> listed;
  for (const DataCity* city : story.cities) {
    for (const auto* list : {&city->m_herolist, &city->m_herolistWide, &city->m_herolistYinshi}) {
      for (const DataHero* hero : *list) {
        ++listed[hero];
        if (ListOf(*city, hero->state) != list)
          report(hero->DebugName() + " stands in the wrong list of " + city->DebugName());
        if (hero->city != city || hero->cityid != city->id)
          report(hero->DebugName() + " is listed in " + city->DebugName());
      }
    }
  }
  for (const DataHero* hero : story.heros) {
    // The city is tested first because `ListOf` needs one. An officer without a city, or in a
    // state that stands in no list, is expected in 0 lists.
    const bool listable = hero->city && ListOf(*hero->city, hero->state);
    // An officer left behind in his old city after a move counts 2 against an expected 1, and one
    // who was dropped counts 0.
    if (listed[hero] != (listable ? 1 : 0)) {
      report(Format("{0} stands in {1} lists", hero->DebugName(), listed[hero]));
    }
    if (hero->state != HEROSTATE::DEAD && hero->state != HEROSTATE::DAIMING && !hero->city) {
      report(hero->DebugName() + " is in no city");
    }
    if (InService(*hero)) {
      if (!hero->group || hero->group != story.GetGroup(hero->groupid) || hero->group != hero->city->m_group) {
        report(hero->DebugName() + " serves another faction than his city's");
      }
    } else if (hero->group || hero->groupid != DataGroup::ID_INVALID) {
      report(hero->DebugName() + " belongs to a faction without serving");
    }
    // The way back from the flag to the city; `CheckCities` follows the link from the city to its
    // governor.
    if (hero->taishou && !(hero->city && hero->city->m_taishou == hero)) {
      report(hero->DebugName() + " is marked a governor of no city");
    }
  }
}

void CheckCities(const DataStory& story, const Report& report) {
  for (const DataCity* city : story.cities) {
    // Ownership is judged by who stands in the city: serving officers make it owned, and a city
    // without them must have no faction.
    const bool owned = !city->m_herolist.empty();
    // The last condition is needed for an owned city whose faction id finds nobody: both sides of
    // the comparison are then null and would pass as equal.
    if (city->m_group != (owned ? story.GetGroup(city->m_groupid) : nullptr) || (owned && !city->m_group)) {
      report(city->DebugName() + " has the wrong owner");
    }
    const DataHero* governor = city->m_taishou;
    // An owned city needs a governor who is there, serves and bears the flag; a city without
    // officers must have none.
    if (owned ? !governor || governor->city != city || !InService(*governor) || !governor->taishou
              : governor != nullptr) {
      report(city->DebugName() + " has the wrong governor");
    }
    const std::pair<const DataHero*, HERO_DANDANG> posts[] = {{city->DevShangye(), HERO_DANDANG::DEV_SHANGYE},
                                                              {city->DevNongye(), HERO_DANDANG::DEV_NONGYE},
                                                              {city->DevFangzai(), HERO_DANDANG::DEV_FANGZAI},
                                                              {city->DevChengfang(), HERO_DANDANG::DEV_CHENGFANG}};
    for (const auto& [holder, post] : posts) {
      // An empty post is allowed, but a holder must work in this very city and name the same post
      // himself.
      if (holder && (holder->city != city || !holder->isWork() || holder->dandang != post)) {
        report(Format("{0} holds post {1} of {2}", holder->DebugName(), EnumName(post), city->DebugName()));
      }
    }
    for (const DataHero* hero : city->m_herolist) {
      // The opposite direction: an officer whose duty is one of the four posts must be its holder.
      // Other duties find no entry and pass, so two officers cannot both claim one post.
      const auto held = std::ranges::find(posts, hero->dandang, [](const auto& post) { return post.second; });
      if (held != std::end(posts) && held->first != hero) {
        report(Format("{0} works at post {1} without holding it", hero->DebugName(), EnumName(hero->dandang)));
      }
    }
  }
}

void CheckRulers(const DataStory& story, const Report& report) {
  // Counts lords by the faction id that they carry, whether or not that faction exists.
  std::map<int, int> lords;
  for (const DataHero* hero : story.heros) {
    if (hero->state == HEROSTATE::JUNZHU) ++lords[hero->groupid];
  }
  for (const DataGroup* group : story.groups) {
    const DataHero* lord = group->Master();
    // The lookup gives 0 for a faction without a lord, so none and two are both reported. The one
    // lord must also be the one whom the faction's own id and link name.
    if (lords[group->id] != 1 || !lord || lord->state != HEROSTATE::JUNZHU || lord->group != group ||
        group->masterid != lord->id) {
      report(Format("{0} has {1} lords", group->DebugName(), lords[group->id]));
    }
    // Factions in play are taken out, so what is left belongs to none. With factions 1 and 2 in
    // play and lords counted under 1, 2 and 5, only 5 remains and is reported.
    lords.erase(group->id);
    const DataHero* adviser = group->Canmou();
    // Without an adviser the stored id must be the invalid one, so an id that leads to nobody is a
    // finding too.
    if (adviser ? adviser->group != group || !adviser->isWork() || group->canmouid != adviser->id
                : group->canmouid != DataHero::ID_INVALID) {
      report(Format("{0} has adviser {1}", group->DebugName(), group->canmouid));
    }
  }
  for (const auto& [groupid, count] : lords) report(Format("{0} lords of no faction {1}", count, groupid));
}

void CheckRelations(const DataStory& story, const Report& report) {
  const std::vector<int>& ids = story.groups.Ids();
  for (size_t a = 0; a < ids.size(); ++a) {
    // Starting at `a + 1` visits each pair once and never pairs a faction with itself: four
    // factions give six pairs.
    for (size_t b = a + 1; b < ids.size(); ++b) {
      if (!story.GetRelation(ids[a], ids[b])) report(Format("factions {0} and {1} have no relation", ids[a], ids[b]));
    }
  }
  for (int key : story.relations.Ids()) {
    const DataRelation& relation = *story.relations.Find(key);
    // Catches relations stored under a wrong key, of a faction with itself, or left over from a
    // faction that is gone.
    if (key != relation.Idx() || relation.groupa == relation.groupb || !story.groups.Contains(relation.groupa) ||
        !story.groups.Contains(relation.groupb)) {
      report(Format("relation {0} of factions {1} and {2}", key, relation.groupa, relation.groupb));
    }
  }
}

// The dead keep the ids of the items that their death freed, as the rule has it; only the living hold items.
void CheckItems(const DataStory& story, const Report& report) {
  for (const DataItem* item : story.items) {
    if (item->heroid == DataHero::ID_INVALID) continue;
    const DataHero* holder = story.GetHero(item->heroid);
    // The count must be exactly 1: 0 means that the holder does not know of the item, and 2 that
    // he lists it twice.
    if (!holder || holder->Dead() || std::ranges::count(holder->items, item->id) != 1) {
      report(Format("item {0} is held by {1}", item->id, holder ? holder->DebugName() : std::to_string(item->heroid)));
    }
  }
  for (const DataHero* hero : story.heros) {
    if (hero->Dead()) continue;
    // The other direction, from the list to the item, which finds an item that is still listed
    // after it went to somebody else.
    for (int id : hero->items) {
      const DataItem* item = story.items.Find(id);
      if (!item || item->heroid != hero->id) report(Format("{0} lists item {1}", hero->DebugName(), id));
    }
  }
}

void CheckOffices(const DataStory& story, const Report& report) {
  // Counts across all factions, so an officer with an office in two of them shows up as holding 2.
  std::map<const DataHero*, int> offices;
  for (const DataGroup* group : story.groups) {
    std::set<int> listed;
    for (const DataGuanzhi& office : group->m_guanzhilist) {
      // An entry without office data counts under the invalid id, so a second such entry in a
      // faction is reported as listed twice.
      const int id = office.guanzhiinfo ? office.guanzhiinfo->id : GuanzhiInfo::ID_INVALID;
      if (!listed.insert(id).second) report(Format("{0} lists office {1} twice", group->DebugName(), id));
      const DataHero* holder = office.hero;
      if (!holder) continue;
      ++offices[holder];
      if (holder->guanzhiid != id || holder->group != group || !holder->isWork()) {
        report(Format("{0} holds office {1} of {2}", holder->DebugName(), id, group->DebugName()));
      }
    }
  }
  for (const DataHero* hero : story.heros) {
    const int held = offices[hero];
    // An officer with an office id must hold exactly one office, and one without must hold none.
    // The second comparison alone would miss an officer without an id who holds two, since neither
    // side of it is true; `held > 1` catches him.
    if (held > 1 || (hero->guanzhiid != GuanzhiInfo::ID_INVALID) != (held == 1)) {
      report(Format("{0} with office {1} holds {2}", hero->DebugName(), hero->guanzhiid, held));
    }
  }
}

// Both bounds belong to the range, so a value equal to `lowest` or `highest` passes.
struct Range {
  const char* figure;
  int value, lowest, highest;
};

void Within(const Report& report, const std::string& owner, std::initializer_list<Range> ranges) {
  for (const auto& [figure, value, lowest, highest] : ranges) {
    if (value < lowest || value > highest) {
      report(Format("{0} {1} is {2}, outside {3}..{4}", owner, figure, value, lowest, highest));
    }
  }
}

void CheckFigures(const DataStory& story, const Report& report) {
  // Officers of all states are measured, the dead included. `grow` stops one short of
  // `kGrowClasses`, while `skill_valid` may reach `kSkillLevels` itself.
  for (const DataHero* hero : story.heros) {
    Within(report, hero->DebugName(),
           {{"wu", hero->wu, 1, DataHero::kAbilityMax},
            {"zhi", hero->zhi, 1, DataHero::kAbilityMax},
            {"zheng", hero->zheng, 1, DataHero::kAbilityMax},
            {"mei", hero->mei, 1, DataHero::kAbilityMax},
            {"zhong", hero->zhong, 0, DataHero::kZhongLimit},
            {"kind", hero->kind, 0, kLastKind},
            {"yexin", hero->yexin, 0, kLastAmbition},
            {"grow", hero->grow, 0, kGrowClasses - 1},
            {"soldier", hero->soldier, 0, DataHero::ShibingMax},
            {"shiqi", hero->shiqi, 0, DataHero::ShiqiMax},
            {"xunlian", hero->xunlian, 0, DataHero::XunlianMax},
            {"exp", hero->exp, 0, DataHero::ExpMax},
            {"yongming", hero->yongming, 0, DataHero::YongmingMax},
            {"skill_valid", hero->skill_valid, 0, kSkillLevels}});
  }
  for (const DataGroup* group : story.groups) {
    Within(report, group->DebugName(),
           {{"gold", group->gold, 0, DataGroup::MAX_JIN},
            {"food", group->food, 0, DataGroup::MAX_LIANG},
            {"shengwangbase", group->shengwangbase, 0, DataGroup::kShengwangMax},
            {"shengwang_total", group->shengwang_total, 0, DataGroup::kShengwangMax}});
  }
  for (const DataRelation* relation : story.relations) {
    Within(
        report, Format("relation {0}-{1}", relation->groupa, relation->groupb),
        {{"hate", relation->hate, 0, DataRelation::HateMax}, {"jmm", relation->jmm, 0, DataRelation::JieMengMonthMax}});
  }
  for (const DataCity* city : story.cities) {
    // Trade and farming are measured against the city's own maxima, the other figures against
    // limits common to all cities.
    Within(report, city->DebugName(),
           {{"minzhong", city->minzhong, 0, DataCity::MaxMinzhong},
            {"yubei", city->yubei, 0, DataCity::MaxYubei},
            {"renkou", city->renkou, 0, DataCity::MaxRenkou},
            {"zhishui", city->zhishui, 0, DataCity::MaxZhishui},
            {"chengfang", city->chengfang, 0, DataCity::MaxChengfang},
            {"shangye", city->shangye, 0, city->ShangyeMax},
            {"nongye", city->nongye, 0, city->NongyeMax}});
  }
}

void CheckArmies(const Report& report, const char* side, const ArmyList& armies) {
  if (armies.size() > kMostArmies) report(Format("{0} brings {1} armies", side, armies.size()));
}

}  // namespace

// A finding does not stop the later checks, so one broken link may be reported from several sides.
Findings CheckWorld(const DataStory& story) {
  Findings found;
  const Report report{found};
  CheckOfficerLists(story, report);
  CheckCities(story, report);
  CheckRulers(story, report);
  CheckRelations(story, report);
  CheckItems(story, report);
  CheckOffices(story, report);
  CheckFigures(story, report);
  return found;
}

Findings CheckAttack(const DataGroup& attacker, const DataCity& target, size_t armies) {
  Findings found;
  const Report report{found};
  const std::string attack = attacker.DebugName() + " attacks " + target.DebugName();
  // Month counts start at 0: an attack with 5 months gone is reported, one with 6 gone is not.
  if (attacker.story->MonthGone() < kMonthsOfPeace)
    report(attack + " in month " + std::to_string(attacker.story->MonthGone()));
  if (target.m_group == &attacker) report(attack + ", its own city");
  if (target.m_group && isAllied(attacker, *target.m_group)) report(attack + " of an ally");
  // This must run before the attack marks its target, or the first attack of a month would already
  // look like a second.
  if (target.hasbattle) report(attack + " a second time this month");
  // The limit depends on the target: 3 armies may attack a city with a faction, but are one too
  // many for a city without.
  if (armies > (target.m_group ? kMostArmies : kMostSettlers)) report(Format("{0} with {1} armies", attack, armies));
  return found;
}

Findings CheckWarSides(const DataBattle& war) {
  Findings found;
  const Report report{found};
  CheckArmies(report, "the attacker", war.m_groupa_armylist);
  CheckArmies(report, "the defender", war.m_groupb_armylist);
  CheckArmies(report, "the attacker's ally", war.m_allya_armylist);
  CheckArmies(report, "the defender's ally", war.m_allyb_armylist);
  return found;
}

// What loading renews: `player.datetime`, the time of saving, and each officer's `skill_valid`, which linking works out
// from his experience again. An officer who comes of age has the experience of his third skill but two skills, so a
// loaded game gives him the third a little before his next experience would.
void ForgetWhatLoadingRenews(DataStory& story) {
  story.player.datetime.clear();
  // Zero stands for every officer alike, so the two documents cannot differ in this figure.
  for (DataHero* hero : story.heros) hero->skill_valid = 0;
}

// Carries the original values into the copy, so that the comparison in `CheckReloading` passes
// over them while the original stays untouched.
void TakeWhatLoadingRenews(const DataStory& from, DataStory& story) {
  story.player.datetime = from.player.datetime;
  for (DataHero* hero : story.heros) {
    // An officer unknown to the original is left as he is; the comparison shows him anyway.
    if (const DataHero* before = from.GetHero(hero->id)) hero->skill_valid = before->skill_valid;
  }
}

std::string SavedDocument(const DataStory& story) {
  // Forgetting changes the story, so it is done on a clone and the game in play keeps its values.
  const std::unique_ptr<DataStory> copy = CloneStory(story);
  ForgetWhatLoadingRenews(*copy);
  return ToJson(*copy);
}

Findings CheckReloading(const DataStory& story, const GameTables& tables) {
  const std::shared_ptr<DataStory> copy = CopyForPlay(story, tables);
  // The copy is activated as a loaded game is, which links it anew. A failure on either step ends
  // the check, as there is nothing to compare.
  if (!copy || !ActivateStory(*copy, tables, false)) return {"the story cannot be loaded again"};
  // Must follow the activation, whose linking would otherwise work out `skill_valid` again and
  // overwrite the values.
  TakeWhatLoadingRenews(story, *copy);
  const std::string loaded = ToJson(*copy);
  const std::string before = ToJson(story);
  // Comparing the texts first spares the parsing and the diff in the usual case of no change.
  if (loaded == before) return {};
  Findings found;
  // The diff is a JSON patch that turns the first document into the second; each step names the
  // place of a change in `path`.
  for (const Json& change : Json::diff(Json::parse(before), Json::parse(loaded))) {
    found.push_back("loading changes " + change.value("path", std::string()));
    // Five places are enough to see what went wrong, since one lost link can change a great many.
    if (found.size() == 5) break;
  }
  return found;
}

}  // namespace quorvel
