#pragma once

#include <map>

#include "battle/rules/events.h"
#include "ui/toolkit/effects.h"
#include "ui/views/battle/army_picture.h"
#include "ui/views/tile_map/map_scroll.h"
#include "ui/views/tile_map/tile_map.h"

namespace quorvel {

// A battlefield with all that lies on it: armies ("army_<id>"), range cells ("cell_<x>_<y>"), target marks
// ("target_<x>_<y>"), fires, flags, effects and the weather. It holds no rule.
class l2_ui_map : public MapScroll {
 public:
  enum class RangeType { Move = 0, Health = 1, Attack = 2 };
  // A scroll begins when a press turns into a drag, and no tap follows it.
  enum class Touch { kPress = 1, kScroll = 2, kTap = 3 };

  l2_ui_map();

  // The city's battlefield in the game in play.
  void SetMapId(int cityid);
  // Keeps the fires and flags in step with a grid, which must outlive the view's last frame.
  void Follow(l2_battle_map& grid);

  // (-1, -1) beyond the right or upper edge.
  Vec2 Grid2Pos(GRIDXY cell) const;
  Vec2 Grid2ScreenPos(GRIDXY cell) { return content_.ToCanvas(Grid2Pos(cell)); }
  static GRIDXY Pos2Grid(Vec2 point);
  bool InMap(GRIDXY cell) const { return m_ui_map.inmap(cell.x, cell.y); }
  void ScrollingToGrid(GRIDXY cell, bool animated) { CentreOn(Grid2Pos(cell), animated); }

  // Shows the army from now on, until it is dead or has left.
  ArmyPicture& AddArmy(l2_ui_army& army);
  // The army must have been added.
  ArmyPicture& PictureOf(const l2_ui_army& army) const { return *armies_.at(&army); }
  void RemoveArmies();
  void EnableArmyTouch(bool enabled);
  // How many shown armies, and how many offered cells and target marks, a rectangle of the canvas overlaps.
  int ArmiesUnder(const Rect& canvas_rect) const;
  int MarksUnder(const Rect& canvas_rect) const;

  // Each replaces what was shown before, and the first two clear their flag.
  void ShowRange(const CellList& cells, RangeType type);
  void ShowAttackInd(const CellList& cells);
  void CloseRange() { m_gridroot.DestroyChildren(); }
  void CloseAttackInd() { ShowAttackInd({}); }
  void SetFire(const CellList& cells);
  void SetFlag(const CellList& cells);
  // A cell off the field hides it.
  void SetPointer(GRIDXY cell);
  GRIDXY PointerCell() const { return pointer_cell_; }
  void SetCamp(GRIDXY cell);
  void UpdateWeather(WEATHER wth);

  // Each plays its own sound and completes with its animation.
  Task<> PlayAttackNormal(GRIDXY source, GRIDXY target);
  Task<> PlayAttackGongshi(GRIDXY source, GRIDXY target, bool fire);
  Task<> PlayAttackTuji(const l2_ui_army& source, GRIDXY target);
  // Silent. The illusion covers the whole view.
  Task<> PlaySkill(SkillEffect effect, GRIDXY cell);
  Task<> PlaySkillRotate(Node& object, GRIDXY cell, int turns, float seconds);

  ui_fullscreen_effect& Illusion() const { return illusion_; }

  // For numbers and words that float over the field.
  Node& m_effectroot;

  std::function<void(GRIDXY cell, Touch touch)> OnGridClick;
  std::function<void(l2_ui_army&)> OnArmyClick;
  std::function<void(l2_ui_army&, bool pressed)> OnArmyTouchState;
  bool Clicked = false;
  bool OnGridClicked = false, AttackIndClicked = false;
  GRIDXY SelectedGridXY, AttackIndGrid;

 private:
  void Update() override;
  void OnTouch(Touch touch);
  // A tap counts only on the view that the finger went down on: after the view has jumped or scrolled under it, it
  // would land on a cell that the player never meant.
  void NotePress();
  bool ViewMovedSincePress() const { return NormalizedPosition() != press_view_; }
  Task<> PlayFrames(std::string frames, Vec2 at, int times);
  Task<> PlayIllusion(GRIDXY cell);

  ui_map& m_ui_map;
  Node &m_gridroot, &m_objroot, &m_armyroot, &fires_, &targets_, &target_rings_;
  ui_anim_frames &pointer_, &m_weather;
  ui_fullscreen_effect& illusion_;
  std::map<const l2_ui_army*, ArmyPicture*> armies_;
  Subscription fire_changed_, flag_changed_;
  GRIDXY pointer_cell_;
  Vec2 press_view_;
  WEATHER m_wth = WEATHER::FINE;
};

}  // namespace quorvel
