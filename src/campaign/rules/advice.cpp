/*
 * Works out what the adviser of a human faction says and proposes. Each hint function looks into
 * one matter and gives either a finished text or nothing, without changing the faction.
 * SeasonalHints puts seven of them to the faction and keeps one or two answers by chance, so a
 * hint that applies is not sure to be heard. ProposedDevelopment stands apart and gives cities
 * instead of text.
 */
#include "campaign/rules/advice.h"

#include "campaign/rules/city_graph.h"
#include "campaign/rules/development.h"
#include "campaign/rules/diplomacy.h"
#include "campaign/rules/levels.h"
#include "campaign/rules/military.h"
#include "campaign/rules/personnel.h"
#include "campaign/rules/ranking.h"
#include "core/records/data_helper.h"
#include "core/store/supplies.h"

namespace quorvel {
namespace {

// Loyalty up to and including this value counts as wavering.
constexpr int kWaveringLoyalty = 84;
constexpr int kPromisingRefusal = 64;
constexpr int kWitsForTwoHints = 96;

// Reads the story's summary of the faction instead of adding up its officers; a faction without a
// summary counts as having no soldiers.
int Soldiers(const DataGroup* group) {
  const MetaGroup* summary = group->story->MetaGroups.Find(group->id);
  return summary ? summary->m_shibing : 0;
}

const DataHero* AnyHero(const DataStory& story, const HeroFilter& filter) {
  const std::vector<DataHero*> heros = story.GetHeroByFilter(filter);
  return heros.empty() ? nullptr : DataHelper::randomOneInList(heros);
}

// Relies on Range leaving out its upper bound: with 5 entries the index must be 0 to 4. A list
// that is short enough stays as it is, and the survivors keep their order.
template <class Value>
void DropAtRandom(std::vector<Value>& list, size_t keep) {
  while (list.size() > keep) list.erase(list.begin() + GameRandom().Range(0, static_cast<int>(list.size())));
}

}  // namespace

// Tries 30, 60 and 90 days and names the first span that the food does not cover. With needs of
// 200, 400 and 600 and a store of 500 the answer is 3 months. A store that just equals the need
// still suffices.
Hint PlayerCanmouBingliangShort(const DataGroup& group) {
  if (group.food == 0) return LANG::str("TLK_ADV_OUT_OF_FOOD");
  for (int months = 1; months <= 3; ++months) {
    if (CalcBinliangNeedNormal(*group.story, &group, Soldiers(&group), 30 * months) > group.food) {
      return LANG::format("TLK_ADV_FOOD_WILL_EMPTY", months);
    }
  }
  return std::nullopt;
}

Hint PlayerCanmouMyHeroZhongLow(const DataGroup& group) {
  if (!group.Canmou()) return std::nullopt;
  // The ruler and the adviser himself are left out, so he never warns of his own disloyalty.
  const DataHero* wavering = AnyHero(*group.story, [&](const DataHero& hero) {
    return hero.isWork() && hero.group == &group && !hero.isMaster() && &hero != group.Canmou() &&
           hero.zhong <= kWaveringLoyalty;
  });
  if (!wavering) return std::nullopt;
  return LANG::format("TLK_ADV_HERO_WILL_RENEGADE", wavering->ToColorStr());
}

Hint PlayerCanmouDengyongAdv(const DataGroup& group) {
  const DataHero* willing = AnyHero(*group.story, [&](const DataHero& hero) {
    return hero.isWork() && hero.group != &group && !hero.isMaster() &&
           PreCalcDengyong(*group.Master(), hero, kDengyongPrice) <= kPromisingRefusal;
  });
  if (!willing) return std::nullopt;
  return LANG::format("TLK_ADV_RECOMMEND_HERO", willing->city->ToColorStr(), willing->ToColorStr());
}

// Speaks only to a faction without any ally. The strongest neighbour is worth courting from about
// 0.7 of the faction's own soldiers: with 10000 men, a neighbour of 8000 is named and one of 6000
// is not.
Hint PlayerCanmouJiemengAdv(const DataGroup& group) {
  if (!GetJiemengs(*group.story, group.id).empty()) return std::nullopt;
  const DataGroup* strongest = Highest(GetNeighborGroup(group), Soldiers);
  if (!strongest || Soldiers(&group) * 0.7f > Soldiers(strongest)) return std::nullopt;
  return LANG::format("TLK_ADV_ALLY_WITH_SB", strongest->Master()->ToColorStr());
}

Hint PlayerCanmouAttackAdv(const DataGroup& group) {
  constexpr size_t kOfficersPerCity = 4;
  const CityList targets = GetBestGeoNeighborCityToGet(group);
  // Asks for four officers per city before it urges an attack: a faction with 3 cities needs 12.
  if (targets.empty() || group.GetDataHeros().size() < kOfficersPerCity * group.GetCities().size()) return std::nullopt;
  return LANG::format("TLK_ADV_ATTACK_CITY", targets.front()->ToColorStr());
}

Hint PlayerCanmouXianrenAdv(const DataGroup& group) {
  // Only the last digit of Zhi counts: at 87 he speaks on a draw of 0 to 7, at 90 only on a draw
  // of 0.
  if (!group.Canmou() || GameRandom().Range(0, 20) > group.Canmou()->Zhi() % 10) return std::nullopt;
  // The text names the city, so a hermit without one cannot be recommended.
  const DataHero* hermit =
      AnyHero(*group.story, [](const DataHero& hero) { return hero.state == HEROSTATE::YINSHI && hero.city; });
  if (!hermit) return std::nullopt;
  return LANG::format("TLK_ADV_RECOMMEND_WILD_HERO", hermit->ToColorStr(), hermit->city->ToColorStr());
}

Hint PlayerCanmouItemAdv(const DataGroup& group) {
  const DataStory& story = *group.story;
  // Only items in the hands of officers who serve a computer faction are spoken of.
  const std::vector<int> coveted = story.GetItems([&](int, const DataItem& item) {
    const DataHero* holder = story.GetHero(item.heroid);
    return holder && holder->group && !holder->group->isplayer;
  });
  if (coveted.empty()) return std::nullopt;
  const DataItem& item = *story.GetItem(DataHelper::randomOneInList(coveted));
  const DataHero& holder = *story.GetHero(item.heroid);
  // Both texts name the same item; the first names its holder, the second the holder's ruler.
  if (DataHelper::isSucc(0.5f)) return LANG::format("TLK_ADV_ITEM_1", holder.ToColorStr(), item.Name());
  return LANG::format("TLK_ADV_ITEM_2", holder.group->Master()->ToColorStr(), item.Name());
}

// Takes the stored risk rates as they are, so they must be up to date when this is called.
Hint PlayerCanmouCityRisk(const DataGroup& group) {
  const DataCity* endangered = Highest(group.GetCities(), &DataCity::m_riskrate);
  if (!endangered) return std::nullopt;
  return LANG::format("TLK_ADV_CITY_NEED_STRONGER", endangered->ToColorStr());
}

std::vector<std::string> SeasonalHints(const DataGroup& group) {
  std::vector<std::string> hints;
  if (!group.isplayer || !group.Canmou()) return hints;
  // Brings the risk of every city of the faction up to date, even if no hint comes of it.
  for (DataCity* city : group.GetCities()) UpdateRisk(*city);
  for (const auto ask : {PlayerCanmouBingliangShort, PlayerCanmouMyHeroZhongLow, PlayerCanmouDengyongAdv,
                         PlayerCanmouJiemengAdv, PlayerCanmouAttackAdv, PlayerCanmouXianrenAdv, PlayerCanmouItemAdv}) {
    if (Hint hint = ask(group)) hints.push_back(std::move(*hint));
  }
  // Runs after all the questions, so each hint found has the same chance to stay.
  DropAtRandom(hints, group.Canmou()->Zhi() >= kWitsForTwoHints ? 2 : 1);
  return hints;
}

std::vector<DataCity*> ProposedDevelopment(const DataGroup& group) {
  // No command has been spent yet this turn.
  const bool untouched_turn = group.m_cmdnum == group.m_cmdnum_max;
  if (!group.isplayer || !group.Canmou() || !untouched_turn || !OpensSeason(group.story->Month())) return {};
  const size_t most = PerTechLevel<size_t>(group, TECH_ITEM::KAIFA_LV1, {0, 3, 9, 18});
  CityList cities = group.GetCities();
  std::erase_if(cities, [](const DataCity* city) { return isDevFull(*city); });
  // The allowance is 0 or at least 3, so after this check the random cut cannot leave fewer than
  // two cities.
  if (most == 0 || cities.size() < 2) return {};
  DropAtRandom(cities, most);
  // It is all or nothing: gold for only some of the chosen cities gives no proposal.
  return group.gold < kDevelopmentPrice * static_cast<int>(cities.size()) ? CityList() : cities;
}

}  // namespace quorvel
