/*
 * Removes a finished faction's records, or splits a city off under its governor. In the split the
 * officers first leave, the city is emptied, and only then do they return under the new faction;
 * its lord, stores and technologies follow.
 */
#include "campaign/rules/faction_changes.h"

#include "campaign/rules/diplomacy.h"
#include "campaign/rules/officer_changes.h"
#include "core/storage/log.h"
#include "core/store/new_game.h"
#include "core/store/supplies.h"

namespace quorvel {
namespace {

// A poor faction's stores are not worth dividing.
constexpr int kGoldWorthSharing = 1000;
constexpr int kFoodWorthSharing = 2000;

// The count of cities is from before the split, so the rebels take one city's share: 9000 gold
// over 3 cities gives 3000, plus half of their initial sum.
void ShareStores(DataGroup& origin, DataGroup& rebels, int cities) {
  const int gold = origin.gold > kGoldWorthSharing ? origin.gold / cities : 0;
  const int food = origin.food > kFoodWorthSharing ? origin.food / cities : 0;
  if (gold > 0) origin.SetJin(origin.gold - gold);
  if (food > 0) origin.SetLiang(origin.food - food);
  rebels.SetJin(gold + CalcInitGold(rebels) / 2);
  rebels.SetLiang(food + CalcInitFood(rebels) / 2);
}

}  // namespace

void GroupDead(DataGroup& group) {
  Log::Run(group.DebugName() + " dead");
  DataStory& story = *group.story;
  for (const DataRelation* relation : GetRelations(story, group.id)) story.relations.Remove(relation->Idx());
  story.MetaGroups.Remove(group.id);
  story.groups.Remove(group.id);
}

DataGroup* CityIndepentent(DataCity& city) {
  DataGroup& origin = *city.m_group;
  // Governor, city count and officer list are taken before the steps below break up what they are
  // read from.
  DataHero* governor = city.Taishou();
  const int cities = static_cast<int>(origin.GetCities().size());
  const std::vector<DataHero*> officers = city.m_herolist;
  DataGroup* rebels = GenNewGroupRuntime(*city.story, &origin);
  if (!rebels) return nullptr;

  for (DataHero* officer : officers) HeroLeave(*officer, true);
  EmptyCity(city);
  for (DataHero* officer : officers) {
    // The new allegiance is set before the move back into the city.
    officer->group = rebels;
    officer->groupid = rebels->id;
    HeroMove(*officer, city);
  }
  rebels->SetMaster(governor);
  ShareStores(origin, *rebels, cities);
  rebels->techdata.m_item_valid = origin.techdata.m_item_valid;
  return rebels;
}

}  // namespace quorvel
