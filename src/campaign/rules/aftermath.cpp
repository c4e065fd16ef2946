/*
 * Settles a finished war on the officers, the two factions' stores and the city that was attacked.
 * The three steps read the same battle record, in which `m_win` means that the attackers won. They
 * clear nothing in it, so running one twice would pay out or damage twice.
 */
#include "campaign/rules/aftermath.h"

#include "campaign/rules/development.h"
#include "campaign/rules/economy.h"
#include "engine/base/engine_log.h"
#include "engine/base/numbers.h"

namespace quorvel {
namespace {

constexpr float kLootCarriedOff = 0.7f;
constexpr int kDamagingSoldiers = 20000;

// Gives what the winner gains.
int Loot(int& from, int& to, int shares) {
  // From 1000 gold in 5 shares the loser gives up 200 and the winner gets 140; the remaining 60
  // are lost to both.
  const int lost = from / shares;
  const int gained = ToInt(lost * kLootCarriedOff);
  from -= lost;
  to += gained;
  return gained;
}

}  // namespace

void OnBattleEndRestoreShangbing(DataBattle& battle) {
  // A lost attack wears the attackers out twice as much as a won one. The defenders below only get
  // their wounded back.
  const int wear = battle.m_win ? 10 : 20;
  for (const DataArmy* army : battle.m_groupa_armylist) {
    army->m_hero->soldier += army->m_shangbing;
    Spend(army->m_hero->shiqi, wear);
    Spend(army->m_hero->xunlian, wear);
  }
  for (const DataArmy* army : battle.m_groupb_armylist) army->m_hero->soldier += army->m_shangbing;
}

void OnBattleEndRestoreResource(DataBattle& battle) {
  const DataStory& story = *battle.m_defend_city->story;
  DataGroup& attacker = *story.GetGroup(battle.m_groupa_id);
  DataGroup& defender = *story.GetGroup(battle.m_groupb_id);
  (battle.m_win ? attacker : defender).food += battle.m_groupa_bingliang + battle.m_groupb_bingliang;
  // A defender who holds the city gains the food in the field but loots nothing.
  if (!battle.m_win) return;
  // The added share keeps the divisor above zero even for a faction left without cities.
  const int shares = static_cast<int>(defender.GetCities().size()) + 1;
  const int gold = Loot(defender.gold, attacker.gold, shares);
  const int food = Loot(defender.food, attacker.food, shares);
  LogInfo(Format("battleend:win group get jin:{0},liang:{1}", gold, food));
}

void OnBattleEndReduceCityDev(DataBattle& battle) {
  float share = 0;
  // Measured by the soldiers at the outset, not by the survivors. With fewer than 20000 the share
  // stays 0.
  if (battle.m_groupa_init_shibing[0] >= kDamagingSoldiers) share = battle.m_win ? 0.15f : 0.05f;
  std::vector<int> losses;
  for (const DevelopmentField& field : kDevelopmentFields) {
    int& value = battle.m_defend_city->*field.value;
    // Takes off the loss and notes it in one go: at a share of 0.15 a value of 400 falls by 60.
    // Zeros are noted too, because the log line reads four entries.
    value -= losses.emplace_back(std::max(0, ToInt(share * value)));
  }
  LogInfo(
      Format("battleend:shangye-{0},nongye-{1},fangzai-{2},chengfang-{3}", losses[0], losses[1], losses[2], losses[3]));
}

}  // namespace quorvel
