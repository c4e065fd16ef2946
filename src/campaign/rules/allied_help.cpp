/*
 * Works out which allies would join a war, at what price, and enters an accepted one into the
 * battle record. CalcAlliedOffers fixes armies, refusal and price together, so the player is asked
 * about the same armies that AcceptAlliedOffer later puts in the field.
 */
#include "campaign/rules/allied_help.h"

#include "campaign/rules/diplomacy.h"
#include "campaign/rules/military.h"
#include "campaign/rules/war.h"

namespace quorvel {
namespace {

constexpr int kHatredThatRefuses = 30;
// An ally with 5000 soldiers to send refuses; one with 5001 may come.
constexpr int kFewestAlliedSoldiers = 5001;
constexpr int kSoldiersPerGold = 3;

// The first reason that holds is the one given, so hatred hides the other two.
AlliedOffer::Refusal RefusalOf(const DataGroup& ally, int soldiers, const DataGroup& asker, const DataGroup& enemy) {
  if (GetHate(ally, asker) >= kHatredThatRefuses) return AlliedOffer::Refusal::Hatred;
  if (isAllied(ally, enemy)) return AlliedOffer::Refusal::AlliedWithEnemy;
  return soldiers < kFewestAlliedSoldiers ? AlliedOffer::Refusal::TooFewSoldiers : AlliedOffer::Refusal::None;
}

}  // namespace

std::vector<AlliedOffer> CalcAlliedOffers(DataBattle& battle, const DataGroup& group) {
  const DataStory& story = *group.story;
  const DataGroup& enemy = *story.GetGroup(group.id == battle.m_groupa_id ? battle.m_groupb_id : battle.m_groupa_id);
  std::vector<AlliedOffer> offers;
  for (DataGroup* ally : GetJiemengs(story, group.id)) {
    const ArmyList armies = AICalcHeroToWarForAllies(battle, *ally, *battle.m_defend_city, kMostArmies);
    const int soldiers = CalcShibing(armies);
    // Refusing allies are listed too, so that they can be asked and give their reason. For 9000
    // soldiers the price is 3000 gold and 9000 food.
    offers.push_back({ally, armies, RefusalOf(*ally, soldiers, group, enemy), soldiers / kSoldiersPerGold, soldiers});
  }
  return offers;
}

void AcceptAlliedOffer(DataBattle& battle, const AlliedOffer& offer, bool attacker) {
  // The armies were raised without regard to the side, so each is told here which one it fights
  // for.
  for (DataArmy* army : offer.armies) army->m_attacker = attacker;
  (attacker ? battle.m_allya_armylist : battle.m_allyb_armylist) = offer.armies;
  (attacker ? battle.m_groupa_id_ally : battle.m_groupb_id_ally) = offer.ally->id;
  (attacker ? battle.m_alliesa_need_gold : battle.m_alliesb_need_gold) = offer.gold;
  (attacker ? battle.m_alliesa_need_liang : battle.m_alliesb_need_liang) = offer.food;
}

}  // namespace quorvel
