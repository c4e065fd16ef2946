/*
 * Runs the campaign map: it sets a marker for each city, lets the player pick among them and moves
 * figures from one city to another. LoadMap comes first, since it fills m_citys, through which
 * later calls reach the markers. A tap on a marker goes to OnCityClickedInternal, which passes it
 * through Toggle while a selection runs and then on to OnCityClicked. A selection lasts from
 * WaitingSelect to StopSelect, and a filled m_citylist is the sign of it. The marches run as tasks
 * and also raise a flag when they are done.
 */
#include "ui/views/campaign/campaign_map.h"

#include "core/store/datacenter.h"
#include "engine/base/utf8.h"

namespace quorvel {
namespace {

constexpr float kCloseEnough = 0.1f;
constexpr float kWellInView = 0.8f;
constexpr float kArmySpeed = 50;

}  // namespace

l1_ui_mapscroll::l1_ui_mapscroll() : MapScroll(kCloseEnough) {
  OnOrientation([this](bool portrait) { Fill({0, portrait ? kRoomAbove : 0, 0, 0}); });
  on_click = [this] {
    m_bAutoScrolling = false;
    // Calls a copy, so that a handler may assign a new OnMapClicked while it runs.
    if (const Action callback = OnMapClicked) callback();
  };
}

l1_ui_map::l1_ui_map()
    : m_ui_map(content_.Add<ui_map>("terrain")),
      m_cityroot(content_.Add("cities").Fill()),
      m_hero_move(AddLoop(content_, "officer", "campaign/officer")),
      m_army_move(AddLoop(content_, "army", "campaign/army")),
      m_army_attack(AddLoop(content_, "attack", "campaign/attack")) {
  m_army_attack.m_animtype = ui_anim_frames::ANIMTYPE::COUNTS;
  for (Node* figure : {&m_hero_move, &m_army_move, &m_army_attack}) {
    // The same anchor as the markers, so that PositionOf serves for both.
    figure->anchor_min = figure->anchor_max = kBottomLeft;
    figure->SetActive(false);
  }
}

void l1_ui_map::LoadMap(const MapData& mapdata) {
  m_ui_map.LoadMap(mapdata);
  // The terrain knows its size only after loading, and the scroll to the middle needs that size.
  // Markers are added without removing older ones, so LoadMap is meant to be called once.
  content_.size = {m_ui_map.map_size_width, m_ui_map.map_size_height};
  Scrolling(content_.size.x / 2, content_.size.y / 2);
  for (const DataCity* city : CurrentStory().cities) {
    auto& marker = m_cityroot.Add<l1_ui_city>(Format("city_{0}", city->id));
    m_citys[city->id] = &marker;
    marker.anchor_min = marker.anchor_max = kBottomLeft;
    marker.position = PositionOf(*city);
    marker.on_click = [this, id = city->id] { OnCityClickedInternal(id); };
    marker.SetCityname(city->Name());
    marker.SetShibing(city->GetShibing(false));
    marker.SetUseSystemCity(UseSystemMap());
    SetCityGroup(city->id, city->m_group);
  }
}

void l1_ui_map::ScrollingToCity(int cityid) {
  // The lookup comes first because operator[] would insert a null marker for an unknown id.
  if (m_citys.contains(cityid)) CentreOn(m_citys[cityid]->position, true);
}

void l1_ui_map::SetCityGroup(int cityid, const DataGroup* group) {
  const DataHero* lord = group ? group->Master() : nullptr;
  SetCityColor(cityid, group ? group->m_color32 : Color32{255, 255, 255, 255});
  // Cut after decoding, since one character may take several bytes in UTF-8. An empty name gives
  // an empty text.
  SetCityMastername(cityid, lord ? EncodeUtf8(DecodeUtf8(lord->Name()).substr(0, 1)) : "");
}

void l1_ui_map::WaitingSelect(std::vector<DataCity*> range, int min, int max) {
  m_select_cityid = 0;
  m_citylist = std::move(range);
  // Never more than the range holds: a max of 5 over 2 cities becomes 2.
  m_max = std::min(max, static_cast<int>(m_citylist.size()));
  SelectedCity.clear();
  for (const auto& [id, marker] : m_citys) {
    marker->SetSelectable(false);
    marker->SetSelected(false);
  }
  for (const DataCity* city : m_citylist) {
    SetCitySelectable(city->id, true);
    SetCityFlash(city->id, true);
  }
  if (min >= 1 && m_max >= 1 && m_citylist.size() == 1) Toggle(*m_citylist.front());
  BringOneIntoView(m_citylist);
}

void l1_ui_map::BringOneIntoView(const std::vector<DataCity*>& cities) {
  if (cities.empty()) return;
  const Vec2 view = Size();
  // Up to 1 for a city in view.
  const auto offside = [&](const DataCity* city) {
    const Vec2 from_centre = ToLocal(m_cityroot.ToCanvas(PositionOf(*city))) - view / 2;
    return 2 * std::max(std::abs(from_centre.x) / view.x, std::abs(from_centre.y) / view.y);
  };
  const DataCity* nearest = *std::ranges::min_element(cities, {}, offside);
  // In a window 400 wide, a nearest city 180 to the side of the centre scores 0.9 and the map
  // scrolls to it; at 150 it scores 0.75 and the map stays.
  if (offside(nearest) > kWellInView) ScrollingToCity(nearest->id);
}

void l1_ui_map::StopSelect() {
  m_max = 0;
  m_citylist.clear();
  for (const auto& [id, marker] : m_citys) {
    marker->SetFlash(false);
    marker->SetSelected(false);
  }
}

void l1_ui_map::OnCityClickedInternal(int cityid) {
  m_bAutoScrolling = false;
  if (!m_citylist.empty()) {
    const auto city = std::ranges::find(m_citylist, cityid, &DataCity::id);
    // During a selection a tap outside the range is dropped, and OnCityClicked does not hear of
    // it.
    if (city == m_citylist.end()) return;
    m_select_cityid = cityid;
    Toggle(**city);
  }
  if (const auto callback = OnCityClicked) callback(cityid);
}

void l1_ui_map::Toggle(DataCity& city) {
  if (std::erase(SelectedCity, &city) > 0) return SetCitySelected(city.id, false);
  // With a limit of one, a new pick replaces the old. The inner call finds its city in the list,
  // removes it and returns, so it goes no deeper.
  if (m_max == 1 && !SelectedCity.empty()) Toggle(*SelectedCity.front());
  // With a higher limit a pick beyond it is ignored until another city is given up.
  if (std::ssize(SelectedCity) >= m_max) return;
  SelectedCity.push_back(&city);
  SetCitySelected(city.id, true);
}

void l1_ui_map::SetOut(ui_anim_frames& marcher, const DataCity& source, const DataCity& dest, float speed) {
  marcher.position = PositionOf(source);
  // Mirrored for a march to the right; one to the left or straight up or down keeps the picture as
  // drawn.
  marcher.scale.x = marcher.position.x < PositionOf(dest).x ? -1 : 1;
  marcher.Play();
  // Ends a march still under way, which would otherwise pull the figure along its old path.
  marcher.tweens.StopAll();
  marcher.tweens.MoveAtSpeed(marcher.position, PositionOf(dest), speed, {Ease::Linear});
}

void l1_ui_map::PlayHeroMove(const DataCity& source, const DataCity& dest, float speed) {
  StartRoutine([&] { return PlayHeroMoveAsync(source, dest, speed); });
}

Task<> l1_ui_map::PlayHeroMoveAsync(const DataCity& source, const DataCity& dest, float speed) {
  PlayHeroMoveCompleted = false;
  SetOut(m_hero_move, source, dest, speed);
  while (m_hero_move.tweens.Running()) {
    SoundManager::Instance().PlaySC(STRATEGY_COMMON::MATI);
    // One hoofbeat sound a second also sets how often the march is checked, so a march of 2.5
    // seconds is reported as done after about 3.
    co_await WaitSeconds(1);
  }
  m_hero_move.Stop();
  PlayHeroMoveCompleted = true;
}

Task<> l1_ui_map::PlayArmyAttack(const DataCity& source, const DataCity& dest, bool contain_attack) {
  PlayArmyAttackCompleted = false;
  SetOut(m_army_move, source, dest, kArmySpeed);
  while (m_army_move.tweens.Running()) co_await NextFrame();
  m_army_move.Stop();
  if (contain_attack) {
    m_army_attack.position = PositionOf(dest);
    SoundManager::Instance().PlaySC(STRATEGY_COMMON::ATTACK1);
    // Awaited, so the completed flag below also covers the attack.
    co_await m_army_attack.PlayToEnd();
  }
  PlayArmyAttackCompleted = true;
}

}  // namespace quorvel
