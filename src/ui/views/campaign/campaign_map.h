#pragma once

#include <map>

#include "core/records/story.h"
#include "ui/views/campaign/city_marker.h"
#include "ui/views/tile_map/map_scroll.h"
#include "ui/views/tile_map/tile_map.h"

namespace quorvel {

// The window on the campaign map. In portrait it leaves room above for the header; the tip line lies over the map.
class l1_ui_mapscroll : public MapScroll {
 public:
  static constexpr float kRoomAbove = 70;

  l1_ui_mapscroll();

  Action OnMapClicked;
};

// The campaign map of the game in play, with a marker ("city_<id>") for each city. An id without a marker is ignored.
class l1_ui_map : public l1_ui_mapscroll {
 public:
  l1_ui_map();

  void LoadMap(const MapData& mapdata);
  void SetMapSeason(int season) { m_ui_map.SetSeason(season); }
  bool UseSystemMap() const { return m_ui_map.m_use_system_map; }
  // Only starts the scroll; poll `AutoScrolling` to wait for it.
  void ScrollingToCity(int cityid);

  void SetCityGroup(int cityid, const DataGroup* group);
  void SetCityColor(int cityid, Color32 color) { Tell(cityid, &l1_ui_city::SetCityColor, color); }
  void SetCityMastername(int cityid, std::string text) { Tell(cityid, &l1_ui_city::SetMastername, std::move(text)); }
  void SetCityShibing(int cityid, int shibing) { Tell(cityid, &l1_ui_city::SetShibing, shibing); }
  void SetCitySelected(int cityid, bool on) { Tell(cityid, &l1_ui_city::SetSelected, on); }
  void SetCitySelectable(int cityid, bool on) { Tell(cityid, &l1_ui_city::SetSelectable, on); }
  void SetCityFlash(int cityid, bool on) { Tell(cityid, &l1_ui_city::SetFlash, on); }
  void SetCityShake(int cityid, bool on) { Tell(cityid, &l1_ui_city::SetShake, on); }

  // Lets the player pick up to `max` cities of the range; the only city of a range that asks for at least one starts
  // selected. `SelectedCity` keeps them after `StopSelect`, which leaves the other markers unselectable.
  void WaitingSelect(std::vector<DataCity*> range, int min, int max);
  void StopSelect();

  void PlayHeroMove(const DataCity& source, const DataCity& dest, float speed);
  Task<> PlayHeroMoveAsync(const DataCity& source, const DataCity& dest, float speed);
  Task<> PlayArmyAttack(const DataCity& source, const DataCity& dest, bool contain_attack);

  std::function<void(int cityid)> OnCityClicked;
  std::vector<DataCity*> SelectedCity;
  int m_select_cityid = 0;
  bool PlayHeroMoveCompleted = false, PlayArmyAttackCompleted = false;

 private:
  template <typename Value>
  void Tell(int cityid, void (l1_ui_city::*set)(Value), Value value) {
    if (m_citys.contains(cityid)) (m_citys[cityid]->*set)(std::move(value));
  }
  void OnCityClickedInternal(int cityid);
  void BringOneIntoView(const std::vector<DataCity*>& cities);
  void Toggle(DataCity& city);
  Vec2 PositionOf(const DataCity& city) const { return m_ui_map.TileXY2Position(city.px, city.py, true); }
  void SetOut(ui_anim_frames& marcher, const DataCity& source, const DataCity& dest, float speed);

  ui_map& m_ui_map;
  Node& m_cityroot;
  ui_anim_frames &m_hero_move, &m_army_move, &m_army_attack;
  std::map<int, l1_ui_city*> m_citys;
  std::vector<DataCity*> m_citylist;  // empty while no selection runs
  int m_max = 0;
};

}  // namespace quorvel
