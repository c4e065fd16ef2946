#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>
#include "battle/rules/battle.h"

#include "engine/base/json.h"
#include "multiplayer/wire/protocol.h"

namespace quorvel::server {

// What the room's clients are told, in order: a battle push payload. A game over is completed per user.
struct BattlePush {
  Json payload;
  bool game_over = false;
  bool attacker_won = false;
};

// Turns what a battle shows into the atom records of the wire, and the turns, days and the end into pushes. It decides
// nothing and never waits. Nothing is recorded before the fighting begins, since the room information holds that.
class AtomPresenter : public Presenter {
 public:
  // How the turn record and the army records of a new day are made.
  struct Reporter {
    virtual ~Reporter() = default;
    virtual Json TurnRecord() const = 0;
    virtual Json ArmyRecords() const = 0;
    virtual int IdInTurn() const = 0;
  };

  explicit AtomPresenter(const Reporter& reporter) : reporter_(reporter) {}

  // Before the battle begins.
  void Watch(Battle& battle);
  Task<> Present(BattleEvent event) override;

  // The atoms since the last flush become one push.
  void Flush();
  // Atoms recorded from here on may be taken back.
  std::size_t Mark() const { return atoms_.size(); }
  void DropSince(std::size_t mark);

  std::vector<BattlePush> TakePushes() { return std::exchange(pushes_, {}); }
  bool Fighting() const { return fighting_; }

  // Roughly how long a client takes to show a push, in seconds.
  static double PlaybackSeconds(const Json& payload);

 private:
  void Follow(l2_ui_army& army);
  void OnArmyChanged(l2_ui_army& army, ArmyField field);
  void Add(Json atom);
  Json& Atom(AtomCmd cmd);
  void Handle(const battle_event::Melee& melee);
  void Handle(const battle_event::Charge& charge);
  void Handle(const battle_event::Volley& volley);
  void Handle(const battle_event::Effect& effect);
  void Handle(const battle_event::StratagemFailed& failure);
  void Handle(const battle_event::TurnBegins& turn);
  void Handle(const battle_event::BattleEnds& end);

  const Reporter& reporter_;
  Battle* battle_ = nullptr;
  bool fighting_ = false;
  std::vector<Json> atoms_;
  std::vector<BattlePush> pushes_;
  std::map<const l2_ui_army*, int> soldiers_shown_;  // before the last soldier change
  std::vector<Subscription> subscriptions_;
};

}  // namespace quorvel::server
