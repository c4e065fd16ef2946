#pragma once

#include "core/records/battle.h"

// A war between two computer factions: the armies trade blows, day by day, without a battlefield.
namespace quorvel {

// One strike; `coe` weighs it.
void DoAttack(DataArmy& source, DataArmy& dest, float coe);

// Plays the war one exchange at a time, writing everything into the record and its officers.
class AutoBattle {
 public:
  // The clock starts when both sides have arrived.
  explicit AutoBattle(DataBattle& battle);

  bool Decided() const { return decided_; }
  // One army strikes and is struck back. Gives its officer when he has learned `LearnedFormation` by it.
  DataHero* Exchange();
  int LearnedFormation() const { return learned_; }

 private:
  void BeginDay();
  void Strike(DataArmy& source, DataArmy& dest);
  bool LearnFormation(DataHero& victor, int formation);
  void NextTurn();

  DataBattle& battle_;
  ArmyList attackers_, defenders_;  // alive and on the field, in the order of arrival
  bool defenders_turn_ = true;
  size_t turn_ = 0;
  bool decided_ = false;
  int learned_ = 0;
};

}  // namespace quorvel
