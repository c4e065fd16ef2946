#pragma once

#include <memory>

#include "battle/ai/computer.h"
#include "battle/scene/player.h"
#include "battle/scene/screen_presenter.h"

namespace quorvel {

// The scene in which the current war of the game in play is fought. It returns to the campaign when that is over.
class l2_battle_logic : public WarScreen {
 public:
  static constexpr const char* kScene = "l2map";

  // Throws when there is no war.
  l2_battle_logic();
  ~l2_battle_logic() override;

  // Null outside the scene.
  static l2_battle_logic* Instance() { return m_instance; }

  Battle& battle() { return battle_; }
  const Player& player() const { return player_; }
  // The army last touched, if any.
  l2_ui_army* TouchedArmy() const { return m_doubleclick_army; }

  l2_ai m_ai;

 private:
  static inline l2_battle_logic* m_instance = nullptr;

  void Start() override;
  void Update() override;
  Task<> Fight();
  void OnArmyTouchState(l2_ui_army& army, bool pressed);
  void OnMapClick(GRIDXY cell, l2_ui_map::Touch touch);
  void ShowBoards(std::optional<GRIDXY> cell);

  std::shared_ptr<DataStory> story_;
  std::shared_ptr<DataBattle> m_battle;
  ScreenPresenter presenter_;
  Player player_;
  Battle battle_;
  l2_ui_army* m_doubleclick_army = nullptr;
  double m_doubleclick_lasttick = 0;
  std::optional<GRIDXY> pointer_before_press_;  // while the map is pressed
};

}  // namespace quorvel
