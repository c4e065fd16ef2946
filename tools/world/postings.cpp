/*
 * Completes a story's factions by giving their cities the officers whom the source leaves
 * unplaced. PostOfficers works on a copy of the factions and sends out the followers of a house
 * one at a time, ablest first. Each goes to the city that is then shortest of its share, so one
 * posting affects the next.
 */
#include "world/postings.h"

#include <tuple>

namespace quorvel::world {
namespace {

// Shares of a faction's officers.
constexpr int kCapitalShare = 6;
constexpr int kBorderShare = 3;
constexpr int kInlandShare = 1;

// wu counts double: 80 in wu with 60, 50 and 40 in the others gives 160 + 150 = 310.
int Standing(const Officer* officer) {
  const DataHero& hero = officer->record;
  return 2 * hero.wu + hero.zhi + hero.zheng + hero.mei;
}

// The ablest first.
std::vector<const Officer*> UnplacedFollowers(const House* house, const StorySource& story, const Roster& roster) {
  std::vector<const Officer*> followers;
  for (const Officer& officer : roster.all()) {
    if (officer.career.In(story.year) == house && officer.died >= story.year && !story.Places(officer)) {
      followers.push_back(&officer);
    }
  }
  // Stable, so that officers of equal standing stay in the order of their ids.
  std::ranges::stable_sort(followers, std::greater(), Standing);
  return followers;
}

bool BordersRival(const Holding& holding, const FactionSource& owner, const StorySource& story) {
  for (const FactionSource& faction : story.factions) {
    // Houses are compared, as the owner is an element of PostOfficers' copy and not of
    // story.factions.
    if (faction.house == owner.house) continue;
    for (const Holding& other : faction.holdings) {
      if (Holds(holding.city->record.nbs, other.city->record.id)) return true;
    }
  }
  return false;
}

Holding& NeediestHolding(FactionSource& faction, const Officer& officer, const StorySource& story) {
  return *std::ranges::min_element(faction.holdings, std::less(), [&](const Holding& holding) {
    int share = BordersRival(holding, faction, story) ? kBorderShare : kInlandShare;
    if (&holding == &faction.holdings.front()) share = kCapitalShare;
    const bool is_home = holding.city->record.id == officer.record.cityid;
    // The load is officers x 6 / share, so 6 in the capital, 3 on a border and 1 inland weigh the
    // same. An empty city weighs 0 and is served first; ties go to his home, then to the larger
    // share.
    return std::tuple(std::ssize(holding.officers) * kCapitalShare / share, !is_home, -share);
  });
}

}  // namespace

std::vector<FactionSource> PostOfficers(const StorySource& story, const Roster& roster) {
  std::vector<FactionSource> factions = story.factions;
  for (FactionSource& faction : factions) {
    for (const Officer* officer : UnplacedFollowers(faction.house, story, roster)) {
      NeediestHolding(faction, *officer, story).officers.push_back(officer);
    }
    for (const Holding& holding : faction.holdings) {
      holding.line.Require(!holding.officers.empty(), "no officer is left to govern " + holding.city->key);
    }
  }
  std::ranges::sort(factions, std::less(), [](const FactionSource& faction) { return faction.house->id; });
  return factions;
}

}  // namespace quorvel::world
