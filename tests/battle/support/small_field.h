#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/rules/orders.h"
#include "core/store/game_tables.h"

namespace quorvel {

// A battle to reason about by hand, for the middle city of `SmallStory`. Faction 1 attacks from the west city and
// faction 2 defends; 3 and 4 are their allies. Nobody is human, the weather is fine and it is the attacker's turn.
//
// Every terrain is worth 16. A step costs 2, or 4 in a forest and 6 on a mountain. Every formation has mobility 7,
// bow range 2, all its other figures 8, strengths of 16, 8 and 4 by facing, and half of its losses wounded.
class SmallField : public Presenter, public Commander {
 public:
  static constexpr int kPlain = 1, kRush = 2, kHill = 3, kJoint = 4, kWater = 12;

  // The rows as they look, so the last is y = 0: . plain, T forest, ^ mountain, ~ water, " marsh, C castle, G pass,
  // X cliff. On plain: w the entry from the west, 6 to 9 defence points. K is a castle with the key post.
  explicit SmallField(const std::vector<std::string>& rows = {"......C", ".......", ".......", ".......", "......."});

  // An officer with all abilities 50 and formation 1, and 8000 soldiers of morale and training 50.
  DataArmy& Enlist(int faction, std::vector<SKILL> skills = {});
  // The same on a cell, facing down, with 100 qili.
  l2_ui_army& Put(int faction, GRIDXY cell, std::vector<SKILL> skills = {});
  void GiveItem(l2_ui_army& army, const std::string& attribute);

  bool Give(l2_ui_army& army, Order order) { return Execute(*battle, army, order).Result(); }
  bool Give(l2_ui_army& army, L2ARMYCMD cmd, GRIDXY target = GRIDXY::Invalid) { return Give(army, {cmd, target}); }

  template <class Event>
  std::vector<Event> Told() const {
    std::vector<Event> found;
    for (const BattleEvent& event : events) {
      if (const Event* each = std::get_if<Event>(&event)) found.push_back(*each);
    }
    return found;
  }
  // The keys of all that was said and shown, in order.
  std::vector<std::string> Keys() const;

  Task<> Present(BattleEvent event) override;
  Task<> GiveOrders(Battle& played) override;
  bool Deploys() const override { return deploys; }
  Task<WEATHER> ChooseWeather() override { co_return WEATHER::CLOUD; }
  bool WantsToFlee() override { return flees; }

  std::shared_ptr<DataStory> story;
  DataBattle war;
  Random random;
  std::unique_ptr<Battle> battle;
  std::vector<BattleEvent> events;
  std::function<void()> on_turn;  // before every faction ends its turn
  bool deploys = false;
  bool flees = false;

 private:
  int next_id_ = 100;
};

}  // namespace quorvel
