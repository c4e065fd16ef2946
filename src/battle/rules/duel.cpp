/*
 * Plays out a duel between two officers, from the challenge to the fate of the loser's army. DoPk
 * trades strikes until one officer's tili is 0 or the player flees. DoYiji then reads the outcome
 * from tili alone, so after a flight, with both above 0, nothing is settled. SettleDuel marks the
 * loser as taken or dead before it calls DoKill, which reads those marks.
 */
#include "battle/rules/duel.h"

#include <algorithm>

#include "battle/rules/defeat.h"
#include "battle/rules/formulas.h"
#include "campaign/rules/experience.h"
#include "engine/base/numbers.h"

namespace quorvel {
namespace {

using l2_helper::PK_RESULT;

constexpr int kSharedStrikes = 10;
constexpr int kDuelMerit = 100;
constexpr int kHardestStrike = 3;
constexpr PK_EFFECT kStrikeSounds[kHardestStrike] = {PK_EFFECT::ATTACK1, PK_EFFECT::ATTACK2, PK_EFFECT::ATTACK3};

float Squared(const DataHero& hero) { return static_cast<float>(hero.WU_PK()) * hero.WU_PK(); }
float Cubed(const DataHero& hero) { return Squared(hero) * hero.WU_PK(); }

// Only a player who faces the computer may flee, and only with a horse that lets him.
l2_ui_army* WhoMayFlee(l2_ui_army& first, l2_ui_army& second) {
  if (first.IsHuman() == second.IsHuman()) return nullptr;
  l2_ui_army& player = first.IsHuman() ? first : second;
  return player.Hero().HasItemAttr(ITEM_ATTR_PREFIX::ADD_PKFALLBACK) ? &player : nullptr;
}

Task<bool> TryToFlee(Battle& battle, l2_ui_army& army) {
  // The draw runs from 0 to 100, so an officer with a wu of 70 gets away in 70 cases out of 101.
  const bool escaped = battle.random.Range(0, 101) < army.Hero().wu;
  co_await battle.show.Tell<battle_event::DuelFlight>(&army.Hero(), escaped);
  const char* words = escaped ? "{0}敗陣..." : "{0}撤退失敗";
  co_await battle.show.Announce(2, words, army);
  if (escaped) AddYongming(army.Hero(), -kDuelMerit);
  co_return escaped;
}

Task<> Strike(Battle& battle, DataHero& attacker, DataHero& defender) {
  int level = battle.random.Range(1, kHardestStrike + 1);
  const int critical = attacker.GetItemAttrValueInt(ITEM_ATTR_PREFIX::ADD_CRITICAL);
  // A critical strike is one level harder but stays within 3, which also keeps the index into
  // kStrikeSounds valid.
  if (critical > 0 && battle.Roll(critical / 100.0f)) level = std::min(level + 1, kHardestStrike);
  // Strength 90 against 80 at level 2 gives 18 + 10 = 28. A stronger defender does not lessen the
  // blow.
  float strike = attacker.WU_PK() * 0.1f * level + std::max(attacker.WU_PK() - defender.WU_PK(), 0);
  // The chance to block is the defender's share of the two squares: 80 against 90 blocks 6400 in
  // 14500, about 44%, and turns 28 into 14.
  const bool blocked = battle.random.Range(0.0f, Squared(attacker) + Squared(defender)) < Squared(defender);
  if (blocked) strike *= 0.5f;
  // Stamina stops at exactly 0. The clamp needs it not to be negative beforehand, which the loop
  // in DoPk ensures.
  defender.tili -= std::clamp(ToInt(strike), 0, defender.tili);
  co_await battle.show.Tell<battle_event::DuelStrike>(&attacker, &defender, level, kStrikeSounds[level - 1], blocked,
                                                      defender.tili);
}

Task<> SettleDuel(Battle& battle, l2_ui_army& winner, l2_ui_army& loser) {
  PK_RESULT result = l2_helper::CalcPKRs(battle, winner.Hero(), loser.Hero());
  // An ally's officer is neither killed nor taken, whatever the duel gave.
  if (loser.Record().m_assis) result = PK_RESULT::NONE;
  if (result == PK_RESULT::UNDERREST) loser.Record().m_underarrest = true;
  if (result == PK_RESULT::KILL) {
    loser.Hero().state = HEROSTATE::DEAD;
    co_await battle.show.Announce(2, "TIPS_SB_KILLED_SB", winner, loser);
  }
  // The 0 matters: a negative rate would make TryCapture work out a chance from the officers'
  // strength.
  co_await DoKill(battle, winner, loser, result == PK_RESULT::UNDERREST ? 1 : 0);
  // The army is lost with its officer's duel, however many soldiers it still has.
  doArmyDead(battle, loser);
}

}  // namespace

std::deque<DataHero*> GenPkQue(DataHero& first, DataHero& second, Random& random) {
  // Officers of equal strength get five strikes each.
  const int share =
      std::clamp(ToInt(Cubed(first) / (Cubed(first) + Cubed(second)) * kSharedStrikes), 0, kSharedStrikes);
  std::deque<DataHero*> strikers(share, &first);
  for (int count = share; count < kSharedStrikes; ++count) {
    strikers.insert(strikers.begin() + random.Range(0, count), &second);
  }
  const auto haste = [](const DataHero& hero) { return hero.GetItemAttrValueInt(ITEM_ATTR_PREFIX::ADD_PKFIRST); };
  // The opening strike comes on top of the ten, and a tie in haste gives it to the first officer.
  strikers.push_front(haste(second) > haste(first) ? &second : &first);
  return strikers;
}

Task<> DoPk(Battle& battle, l2_ui_army& source, l2_ui_army& target) {
  DataHero& first = source.Hero();
  DataHero& second = target.Hero();
  l2_ui_army* player = WhoMayFlee(source, target);
  const DataHero* may_flee = player ? &player->Hero() : nullptr;
  co_await battle.show.Tell<battle_event::DuelBegins>(&first, &second, may_flee);
  std::deque<DataHero*> strikers;
  while (first.tili > 0 && second.tili > 0) {
    // Asked before each strike. A failed attempt does not end the duel, and the next strike
    // follows.
    if (player && battle.ForceOf(*player).commander->WantsToFlee()) {
      const bool escaped = co_await TryToFlee(battle, *player);
      if (escaped) break;
    }
    // Once all eleven strikes are used up, a new order is drawn, with an opening strike of its
    // own.
    if (strikers.empty()) strikers = GenPkQue(first, second, battle.random);
    DataHero& attacker = *strikers.front();
    DataHero& defender = &attacker == &first ? second : first;
    strikers.pop_front();
    co_await Strike(battle, attacker, defender);
  }
  co_await battle.show.Tell<battle_event::DuelEnds>();
}

Task<> DoYiji(Battle& battle, l2_ui_army& source, l2_ui_army& target) {
  co_await battle.show.Say(source, "TLK_PK_WITH_ME_1");
  if (!l2_helper::CalcAcceptYiji(battle, source, target)) co_return co_await battle.show.Say(target, "TLK_PK_REJECT_1");
  co_await DoPk(battle, source, target);
  if (source.Hero().tili <= 0) {
    co_await SettleDuel(battle, target, source);
  } else if (target.Hero().tili <= 0) {
    // Only a challenger who wins earns this merit; a winning target gets just what SettleDuel
    // brings.
    AddYongming(source.Hero(), kDuelMerit);
    co_await SettleDuel(battle, source, target);
  }
}

}  // namespace quorvel
