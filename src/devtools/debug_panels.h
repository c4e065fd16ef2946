#pragma once

#include "battle/scene/battle_scene.h"

namespace quorvel {

// The "win" button: passes the story and leaves for the start menu.
class CampaignDebugPanel : public Node {
 public:
  CampaignDebugPanel();
};

// Buttons that meddle with the running battle. They act on the army last touched and on the cell under the map's
// pointer, and do nothing where that makes no sense.
class BattleDebugPanel : public Node {
 public:
  explicit BattleDebugPanel(l2_battle_logic& scene);

  // F and G light a fire and put it out.
  void OnText(std::string_view text, bool composing) override;

 private:
  void Update() override;

  // Null unless it stands on the field.
  l2_ui_army* DebugArmy() const;
  void OnDebugWeather(WEATHER weather);
  void OnDebugMove(int dx, int dy);
  void OnDebugHunluan();
  void OnDebugFire(bool fire);
  void OnDebugPk();
  void OnAddSoldier(int add);
  void OnScreenShot();
  void ShowArmyIds(bool shown);

  l2_battle_logic& scene_;
  Node& army_ids_;
  std::vector<std::pair<GRIDXY, Text*>> id_labels_;
  TaskHandle duel_, capture_;
};

}  // namespace quorvel
