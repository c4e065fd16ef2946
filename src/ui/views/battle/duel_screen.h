#pragma once

#include "battle/rules/events.h"
#include "ui/toolkit/record_pictures.h"

namespace quorvel {

// A mounted officer, facing left, drawn from the packaged layers of his clip.
class PKHeroView : public Node {
 public:
  static constexpr float kPoseSeconds = 0.1f;

  PKHeroView();

  void InitWithHero(const DataHero& hero);
  void ResetPose() { Play("basepose"); }
  // "idle", "run" and "walk_forward" loop, "dead" and "basepose" hold their last frame, and the rest return to "idle".
  void Play(std::string clip);
  void ShowFrame(int frame);
  int FrameCount() const { return frame_count_; }
  void Draw(Painter& painter, Vec2 own_size) override;

  const DataHero* m_hero = nullptr;

 private:
  void NextPose();

  std::vector<std::pair<std::string, Color>> layers_;
  std::string clip_;
  int frame_ = 0, frame_count_ = 0;
};

// The duel: two riders on a landscape, with their stamina above. It shows what the rules decide.
class ui_pk : public Image {
 public:
  ui_pk();

  Task<> Begin(battle_event::DuelBegins duel);
  Task<> Strike(battle_event::DuelStrike strike);
  void Flee(const battle_event::DuelFlight& flight);
  Task<> End();
  void Close();
  // How far above its bottom edge a tip may rise without covering the flee button.
  float TipLine();

  // Stays set for the rest of the duel.
  bool m_btn_fallback_clicked = false;

 private:
  struct Duellist {
    PKHeroView* figure;
    ui_headimg* head;
    Text *name, *might;
    Bar* stamina;
    float start, end;  // of his charge
  };

  Duellist AddDuellist(Node& cards, bool left);
  Duellist& Of(const DataHero* hero) { return duellists_[duellists_[0].figure->m_hero == hero ? 0 : 1]; }
  Duellist& Facing(const Duellist& one) { return duellists_[&one == &duellists_[0] ? 1 : 0]; }
  void Update() override;
  void Ride(Duellist& rider, float to);
  void MoveCam(float x, bool animated);
  Task<> Challenge(Duellist& rider, std::string clip);
  Task<> BehindBlinds(bool shown);

  Node& view_;
  Node& world_;
  Image& city_bg;
  Button* m_btn_fallback;
  std::array<Duellist, 2> duellists_;
  Vec2 camera_;
};

}  // namespace quorvel
