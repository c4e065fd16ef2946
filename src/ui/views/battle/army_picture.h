#pragma once

#include "battle/rules/army.h"
#include "ui/toolkit/animations.h"

namespace quorvel {

inline constexpr float kCellSize = 24;

// The centre of a cell, from the battlefield's bottom left corner.
constexpr Vec2 CellCentre(GRIDXY cell) { return Vec2{cell.x + 0.5f, cell.y + 0.5f} * kCellSize; }

Color SideColour(const DataArmy& army);

// An army on the battlefield: its ranks in formation on a plate of its side's colour, a wedge for its facing and its
// soldiers in hundreds. It follows the unit, which must outlive its last frame.
class ArmyPicture : public Node {
 public:
  explicit ArmyPicture(l2_ui_army& unit);

  // Walks the picture along a path; the unit itself is moved by the rules afterwards.
  Task<> PlayMove(std::vector<GRIDXY> path);
  void EnableShibing(bool shown) { m_shibing.SetActive(shown); }
  // Switched off, taps reach the cell below.
  void EnableTouch(bool enabled);
  void Draw(Painter& painter, Vec2 own_size) override;

  l2_ui_army& army;
  std::function<void(l2_ui_army&)> OnClickEvent;
  std::function<void(l2_ui_army&, bool pressed)> OnTouchStateEvent;

 private:
  void Refresh();
  void Face(DIR dir);
  void DrawRanks(Painter& painter, int rank) const;

  Image& wedge_;
  Text& m_shibing;
  ui_anim_frames& m_ui_hunluan;
  Subscription changed_;
  DIR facing_ = DIR::DOWN;
  Sprite soldier_, soldier_detail_, leader_;
};

}  // namespace quorvel
