/*
 * Counts and marks the armies of a war. linkBattle runs once both sides are complete and records
 * who fights where and with how many troops; the queries then filter by the state of each army,
 * and CalcStatics takes the closing figures. Troop counts are read from the officers' live
 * records, so a query gives the strength at the moment of the call.
 */
#include "core/records/battle.h"

#include "core/records/story.h"
#include "engine/base/format.h"

namespace quorvel {
namespace {

std::string NameOf(const DataCity* city) { return city ? city->DebugName() : ""; }

// Takes the troop count as it stands, so linking again after losses would overwrite the starting
// figure.
void MarkSide(const ArmyList& armies, bool attacker, bool ally) {
  for (DataArmy* army : armies) {
    army->m_attacker = attacker;
    army->m_assis = ally;
    army->m_init_shibing = army->m_hero->soldier;
  }
}

int Soldiers(const ArmyList& armies) {
  int total = 0;
  for (const DataArmy* army : armies) total += army->m_hero->soldier;
  return total;
}

int Wounded(const ArmyList& armies) {
  int total = 0;
  for (const DataArmy* army : armies) total += army->m_shangbing;
  return total;
}

// The ally's share is the difference of two counts: 8000 with allies and 5000 without give {5000,
// 3000}.
DataBattle::Totals StartingTroops(const DataBattle& battle, bool attacker) {
  const int own = battle.GetShibing(attacker, true, true, false);
  return {own, battle.GetShibing(attacker, true, true, true) - own};
}

std::string DumpAll(const ArmyList& armies) {
  std::string text;
  for (const DataArmy* army : armies) text += army->Dump() + "\n";
  return text;
}

}  // namespace

std::string DataArmy::Dump() const {
  return Format("{0},{1},{2},{3},{4},{5},{6},{7},{8},{9},{10},{11},{12},{13},{14}\n", m_hero->DebugName(),
                m_hero->soldier, NameOf(m_hero->city), NameOf(m_citytowar), m_daystowar, m_dead, m_hunluan, m_sugong,
                m_acted, m_moved, m_gridxy.ToString(), m_underarrest, EnumName(m_zhanfustate), m_leave,
                EnumName(m_hero->state));
}

// Works on a copy of the list, so m_armys keeps its destroyed armies. An army that has left still
// counts here.
int DataMultiPlayer::GetShibing(bool with_wounded) const {
  ArmyList living = m_armys;
  std::erase_if(living, [](const DataArmy* army) { return army->m_dead; });
  return Soldiers(living) + (with_wounded ? Wounded(living) : 0);
}

void DataBattle::linkBattle(const DataStory& story) {
  m_groupa = story.GetGroup(m_groupa_id);
  m_groupb = story.GetGroup(m_groupb_id);
  m_groupa_ally = story.GetGroup(m_groupa_id_ally);
  m_groupb_ally = story.GetGroup(m_groupb_id_ally);
  MarkSide(m_groupa_armylist, /*attacker=*/true, /*ally=*/false);
  MarkSide(m_allya_armylist, /*attacker=*/true, /*ally=*/true);
  MarkSide(m_groupb_armylist, /*attacker=*/false, /*ally=*/false);
  MarkSide(m_allyb_armylist, /*attacker=*/false, /*ally=*/true);
  // Must follow the marking of ids and lists above only in that both sides are complete; arrived
  // and marching armies both count, whatever their distance.
  m_groupa_init_shibing = StartingTroops(*this, /*attacker=*/true);
  m_groupb_init_shibing = StartingTroops(*this, /*attacker=*/false);
}

ArmyList DataBattle::GetArmies(bool attacker, bool arrived, bool marching, bool with_allies) const {
  ArmyList armies = attacker ? m_groupa_armylist : m_groupb_armylist;
  if (with_allies && (attacker ? m_groupa_id_ally : m_groupb_id_ally) != DataGroup::ID_INVALID) {
    const ArmyList& allies = attacker ? m_allya_armylist : m_allyb_armylist;
    armies.insert(armies.end(), allies.begin(), allies.end());
  }
  // An army passes by the flag for its own state. With 28 of the 30 days remaining, an army of 2
  // days' march has arrived and one of 3 is still marching; with both flags false the result is
  // empty.
  std::erase_if(armies, [&](const DataArmy* army) {
    return army->m_dead || army->m_leave || !(HasArrived(*army) ? arrived : marching);
  });
  return armies;
}

int DataBattle::GetShibing(bool attacker, bool arrived, bool marching, bool with_allies) const {
  return Soldiers(GetArmies(attacker, arrived, marching, with_allies));
}

int DataBattle::GetArmyCount(bool attacker, bool arrived, bool marching) const {
  return static_cast<int>(GetArmies(attacker, arrived, marching, /*with_allies=*/true).size());
}

// Reads the lists directly instead of through GetArmies, so destroyed and departed armies are
// included, and an ally's list counts even without an ally id.
void DataBattle::CalcStatics() {
  m_groupa_final_shibing = {Soldiers(m_groupa_armylist), Soldiers(m_allya_armylist)};
  m_groupb_final_shibing = {Soldiers(m_groupb_armylist), Soldiers(m_allyb_armylist)};
  m_groupa_shangbing = {Wounded(m_groupa_armylist), Wounded(m_allya_armylist)};
  m_groupb_shangbing = {Wounded(m_groupb_armylist), Wounded(m_allyb_armylist)};
}

// The allies' armies are not listed.
std::string DataBattle::Dump() const {
  return Format("{0}\n{1}\n{2}\n{3}\n{4},{5}\ngroupa:\n{6}groupb:\n{7}", NameOf(m_defend_city), m_win,
                EnumName(m_battletype), m_remaintime, m_groupa_bingliang, m_groupb_bingliang,
                DumpAll(m_groupa_armylist), DumpAll(m_groupb_armylist));
}

}  // namespace quorvel
