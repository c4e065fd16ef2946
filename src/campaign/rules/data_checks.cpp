/*
 * Looks for contradictions between records that state the same fact twice, such as a city's list
 * of officers and an officer's own city. DbgDataCheck covers the state of a running story,
 * DBGCfgDataCheck the road links. Both only report: they log each finding and return them all, and
 * they repair nothing.
 */
#include "campaign/rules/data_checks.h"

#include "campaign/rules/city_graph.h"
#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

void CheckGroups(const DataStory& story, Findings& found) {
  // The count finds a summary too many, which the loop over the factions could not notice.
  if (story.groups.size() != story.MetaGroups.size()) found.push_back("group count err");
  for (const DataGroup* group : story.groups) {
    if (group->isdead) found.push_back("dead group need remove");
    if (!story.MetaGroups.Contains(group->id)) found.push_back(Format("metagroup miss:{0}", group->id));
  }
}

// The id, the faction pointer and the governor must be present together or absent together, and
// the governor's own flag must agree.
void CheckOwner(const DataCity& city, Findings& found) {
  const auto report = [&](const char* fault) { found.push_back(city.DebugName() + fault); };
  const bool owned = city.m_groupid != DataGroup::ID_INVALID;
  if (owned && !city.m_group) report("city group err 2");
  if (!owned && city.m_group) report("city group err 1");
  if (!owned && city.m_taishou) report("taishou err 2");
  if (owned && !city.m_taishou) report("taishou err 1");
  if (city.m_taishou && !city.m_taishou->taishou) report("taishou err 3");
}

void CheckServing(const DataCity& city, Findings& found) {
  int governors = 0;
  for (const DataHero* hero : city.m_herolist) {
    const auto report = [&](const std::string& fault) { found.push_back(hero->DebugName() + fault); };
    // Only flagged officers are counted, and each one after the first is reported.
    if (hero->taishou && ++governors > 1) report("taishou multip");
    if (hero->groupid == DataGroup::ID_INVALID || !hero->group) report("group conflict");
    if (!hero->isWork()) report("workstate confict:" + EnumName(hero->state));
    if (hero->groupid != city.m_groupid) report("conflict with city");
  }
}

void CheckUnattached(const std::vector<DataHero*>& list, HEROSTATE state, Findings& found) {
  for (const DataHero* hero : list) {
    // An officer out of service must have the state that fits the list, no faction in either form,
    // and a city.
    if (hero->state != state || hero->group || hero->groupid || !hero->city) found.push_back(hero->DebugName());
  }
}

void CheckPlace(const DataHero& hero, Findings& found) {
  const auto report = [&](const std::string& fault) { found.push_back(hero.DebugName() + fault); };
  // Stops here because the checks below read the city.
  if (!hero.city) return report(hero.isWork() ? " work city null" : " zaiye city err");
  if (hero.cityid != hero.city->id) report(Format(" cityerr city:{0}not equ datacity:{1}", hero.cityid, hero.city->id));
  if (std::ranges::count(hero.isWork() ? hero.city->m_herolist : hero.city->m_herolistWide, &hero) == 0) {
    report(hero.isWork() ? " work city err" : " zaiye city err");
  }
}

}  // namespace

Findings DbgDataCheck(const DataStory& story) {
  Findings found;
  CheckGroups(story, found);
  for (const DataCity* city : story.cities) {
    CheckOwner(*city, found);
    // The officer lists of an ownerless city are skipped, but its officers still pass through
    // CheckPlace below.
    if (city->m_groupid == DataGroup::ID_INVALID) continue;
    CheckServing(*city, found);
    CheckUnattached(city->m_herolistYinshi, HEROSTATE::YINSHI, found);
    CheckUnattached(city->m_herolistWide, HEROSTATE::ZAIYE, found);
  }
  for (const DataHero* hero : story.heros) {
    if (hero->isLive()) CheckPlace(*hero, found);
  }
  for (const std::string& finding : found) LogError(finding);
  return found;
}

Findings DBGCfgDataCheck(const DataStory& story) {
  Findings found;
  for (const DataCity* city : story.cities) {
    for (const DataCity* neighbour : city->m_citylink) {
      // Links are stored on each city separately and isNbs reads only one side, so a road missing
      // on the way back would give different answers by direction. A one-way road is found once,
      // from the city that has the link.
      if (isNbs(*neighbour, *city)) continue;
      // The text is stored first, and the stored copy is what gets logged, as a warning and not as
      // an error.
      LogWarning(found.emplace_back(city->DebugName() + " has no reserve link from " + neighbour->DebugName()));
    }
  }
  return found;
}

}  // namespace quorvel
