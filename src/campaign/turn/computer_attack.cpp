/*
 * Carries out a computer faction's attack on one city. AIProcAttack picks the armies and then
 * takes one of four ways: move into an unowned city, capture one that cannot resist, simulate the
 * war against another computer faction, or prepare a battle for the human defender. The first
 * three are settled before it returns; the last hands the battle off and leaves the result to be
 * applied after it. The helpers rely on the story's current war already being this record.
 */
#include "campaign/ai/attack_plans.h"
#include "campaign/rules/data_checks.h"
#include "campaign/rules/diplomacy.h"
#include "campaign/turn/auto_battle_panel.h"
#include "campaign/turn/battle_outcome.h"
#include "campaign/turn/computer_turn.h"

namespace quorvel {
namespace {

constexpr int kSettlers = 2;
constexpr int kHateOfComputerWar = 5;

// The defender's side is completed and paid for before the war is linked, simulated and applied.
Task<> FightComputer(l1_logic& logic, DataBattle& battle, DataGroup& attacker, ArmyList defenders) {
  const DataGroup& owner = *battle.m_defend_city->m_group;
  battle.m_groupb_armylist = defenders;
  battle.m_groupb_bingliang = CalcWarFood(owner, defenders, false);
  PayForWar(battle, false);
  AddHate(attacker, owner, kHateOfComputerWar);
  // The panel reads the faction pointers of the record, while up to here AIProcAttack has filled
  // in just their ids.
  battle.linkBattle(logic.story());
  logic.war_joined.Raise(battle);
  co_await logic.m_uisimwar.SimWar(battle);
  co_await ProcBattleResult(logic);
}

Task<> ChallengeHuman(l1_logic& logic, DataBattle& battle, DataGroup& attacker, ArmyList candidates) {
  const DataCity& city = *battle.m_defend_city;
  battle.m_battletype = BATTLETYPE::DEFEND;
  co_await logic.Announce(LANG::format("MSG_ATTACK_CITY", LordName(attacker), city.ToColorStr()), 2);
  AICallAlly(battle);
  co_await logic.Announce(LANG::str("MSG_PLEASE_AGAINST"), 2);
  co_await logic.m_l1_cmd->PrepareDefence(battle, candidates);
  // Side b has its armies, ally and food only once PrepareDefence is over, so paying earlier would
  // miss them.
  PayForWar(battle, false);
  AddHate(attacker, *city.m_group, kHateOfWar);
  logic.war_joined.Raise(battle);
  logic.HandOffBattle(L1_INTERRUPT::BATTLE_AI);
}

Task<> TakeUndefended(l1_logic& logic, DataBattle& battle) {
  const DataCity& city = *battle.m_defend_city;
  if (city.m_group->isplayer) co_await logic.Message(LANG::format("MSG_NO_TROOP_TO_DEFEND", city.ToColorStr()));
  SurrenderCity(battle);
  co_await ProcBattleResult(logic);
}

}  // namespace

// True means that a battle now waits for the player and the computer's turn must stop. False
// covers both an attack that found no armies and one already settled.
Task<bool> l1_ai::AIProcAttack(l1_logic& logic, DataGroup& group, DataCity& dest) {
  // The record owns the armies and is shared with the story if a war follows; for an unowned city
  // it ends with this call.
  const auto battle = std::make_shared<DataBattle>();
  const DataGroup* owner = dest.m_group;
  const ArmyList attackers = AICalcHeroToWar(*battle, group, dest, kAttackMarchDays, owner ? kMostArmies : kSettlers);
  if (attackers.empty()) co_return false;
  logic.attack_sent.Raise(group, dest, attackers);
  // Marked once armies are certain; GetNeighborCanAttack leaves out a city with this flag.
  dest.hasbattle = true;
  logic.MoveCamToCity(dest.id);
  if (!owner) {
    co_await ProcBattleOccputEmpty(logic, group, dest, attackers);
    co_return false;
  }

  co_await logic.m_l1_map.PlayArmyAttack(*attackers.front()->m_citytowar, dest, true);
  logic.story().m_battle = battle;
  battle->m_defend_city = &dest;
  battle->m_groupa_id = group.id;
  battle->m_groupb_id = owner->id;
  battle->m_groupa_armylist = attackers;
  battle->m_groupa_bingliang = CalcWarFood(group, attackers, true);
  // PayForWar finds the factions through the city and the ids, so those fields are set above it.
  PayForWar(*battle, true);
  // A human owner gets every army that can arrive within 25 days to choose from, a computer owner
  // its best ten.
  const ArmyList defenders = owner->isplayer ? CalcHeroCanWar(*battle, *owner, dest, kLongestMarchDays, false)
                                             : AICalcHeroToWar(*battle, *owner, dest, kLongestMarchDays, kMostArmies);
  if (!CanResist(*battle, defenders)) {
    co_await TakeUndefended(logic, *battle);
    co_return false;
  }
  if (!owner->isplayer) {
    co_await FightComputer(logic, *battle, group, defenders);
    co_return false;
  }
  co_await ChallengeHuman(logic, *battle, group, defenders);
  co_return true;
}

// The soldiers given exceed the 4001 a computer officer needs, but two officers still stay at
// home, so an attack from the source city takes at least three who are free.
Task<> l1_ai::AITestAttack(l1_logic& logic) {
  DataCity* source = logic.story().GetCity(7);
  DataCity* target = logic.story().GetCity(10);
  if (!source || !target || !source->m_group || source->m_group == target->m_group) co_return;
  source->m_group->food = 1000000;
  for (DataHero* hero : source->m_herolist) hero->soldier = 10000;
  co_await AIProcAttack(logic, *source->m_group, *target);
  DbgDataCheck(logic.story());
}

}  // namespace quorvel
