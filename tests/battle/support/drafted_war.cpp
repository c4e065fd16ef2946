/*
 * Drafts a playable war from a seed: it copies the story, picks a city, fills four army lists from
 * shared pools of factions and officers, and links the result. Everything but the city is drawn
 * from one generator, so the order of the draws is part of what a seed means. Adding or moving a
 * draw changes the wars that existing seeds give.
 */
#include "battle/support/drafted_war.h"

#include <stdexcept>

namespace quorvel {
namespace {

// Anyone may serve anywhere, and may have any skill and formation, so that a few battles meet every rule.
void Equip(DataHero& hero, DataGroup& group, Random& random) {
  const std::vector<int> formations = hero.story->fix->GetSysFormatList();
  hero.group = &group;
  hero.groupid = group.id;
  hero.SetShibing(random.Range(2000, 15000));
  hero.SetShiqi(random.Range(40, 101));
  hero.SetXunlian(random.Range(40, 101));
  hero.SetZhenxingAvalid(random.Pick(formations));
  hero.skills.insert(hero.skills.begin(), SKILL{random.Range(1, static_cast<int>(SKILL::SKILL_MAX))});
  hero.skill_valid = random.Range(1, kSkillLevels + 1);
}

}  // namespace

DraftedWar::DraftedWar(const PackagedWorld& world, uint64_t seed, int armies)
    : random(seed), story(CopyForPlay(*world.source, world.tables)) {
  if (!story || !ActivateStory(*story, world.tables, /*isNew=*/true)) throw std::runtime_error("unplayable story");
  story->Config().zoc = random.Range(0, 2) == 0;
  story->Config().difficult = StoryDifficult{random.Range(1, 4)};
  // The city comes from the seed itself, not the generator: with 40 cities, seeds 1 and 41 both
  // defend the city at index 1.
  DataCity& city = *story->GetCitys()[seed % story->cities.size()];
  war.m_defend_city = &city;

  const bool ragged = armies == 0;
  std::vector<DataHero*> officers = story->GetHeroByFilter(&DataHero::isWork);
  std::vector<DataGroup*> factions = story->Groups();
  // Swaps a random entry to the end and pops it, so no faction or officer is drafted twice.
  const auto take_any = [&](auto& list) {
    std::swap(random.Pick(list), list.back());
    auto* taken = list.back();
    list.pop_back();
    return taken;
  };
  // Takes a faction even when the count is 0, but then returns the invalid id, which leaves that
  // ally out.
  const auto draft = [&](ArmyList& list, int count, bool garrison) {
    DataGroup& group = *take_any(factions);
    for (int index = 0; index < count; ++index) {
      DataArmy& army = *list.emplace_back(war.NewArmy(*take_any(officers)));
      Equip(*army.m_hero, group, random);
      // The first army is never late, so a side with any armies has one present from the start.
      // Late defenders set out from a neighbouring city, as attackers do.
      const bool late = ragged && index > 0 && random.Range(0, 4) == 0;
      army.m_daystowar = late ? random.Range(1, 10) : 0;
      army.m_citytowar = garrison && !late ? &city : random.Pick(city.m_citylink);
    }
    return count > 0 ? group.id : DataGroup::ID_INVALID;
  };
  war.m_groupa_id = draft(war.m_groupa_armylist, ragged ? random.Range(3, 16) : armies, /*garrison=*/false);
  war.m_groupb_id = draft(war.m_groupb_armylist, ragged ? random.Range(1, 16) : armies, /*garrison=*/true);
  war.m_groupa_id_ally = draft(war.m_allya_armylist, ragged ? random.Range(0, 6) : 0, /*garrison=*/false);
  war.m_groupb_id_ally = draft(war.m_allyb_armylist, ragged ? random.Range(0, 6) : 0, /*garrison=*/false);
  war.m_groupa_bingliang = ragged ? random.Range(4000, 40000) : DataGroup::MAX_LIANG;
  war.m_groupb_bingliang = ragged ? random.Range(2000, 40000) : DataGroup::MAX_LIANG;
  // Only ids, lists and supplies are filled in above, so linking has to wait until all of them are
  // set.
  war.linkBattle(*story);
}

}  // namespace quorvel
