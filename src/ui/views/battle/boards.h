#pragma once

#include "battle/rules/army.h"
#include "ui/views/war/officer_panel.h"
#include "ui/views/war/terrain_minimap.h"

namespace quorvel {

// An army's figures. It hides itself after five seconds.
class ArmyBoard : public Row {
 public:
  ArmyBoard();

  // Null hides it. It keeps to the top of its parent unless that would cover `keep_clear`, a point of the canvas.
  void Show(const l2_ui_army* army, Vec2 keep_clear = {});

  const DataHero* m_hero = nullptr;

 private:
  ui_headimg& m_heroimage;
  Text *m_heroname, *m_zhenxing, *m_shibing, *m_shangbing, *m_wu, *m_xunlian, *m_shiqi, *m_qili;
  Text *m_gongjifangyu, *m_gonggonggongfang, *m_jidong, *m_shecheng;
};

// A cell's terrain. It hides itself after five seconds.
class TerrainBoard : public Column {
 public:
  static constexpr float kWidth = 50;

  TerrainBoard();
  // Nothing hides it.
  void Show(std::optional<TERRAIN> terrain);

 private:
  Image& m_terrianimage;
  Text& m_terrian;
};

// The day's sky and wind.
class WeatherVane : public Row {
 public:
  WeatherVane();
  void Show(WEATHER weather, WIND_DIR wind);

 private:
  Image &m_weatherimage, &m_windimage;
};

// "N days left", and the last day in the singular.
inline std::string DaysLeftText(int days) {
  return days == 1 ? LANG::str("DAY_REMAIN_LAST") : LANG::format("DAY_REMAIN", days);
}

// The bar above the battlefield, with the two boards and the opening banner below it.
class l2_ui_battleinfo : public Node {
 public:
  static constexpr float BarHeight(bool portrait) { return portrait ? 50 : 32; }

  // `field` is where the boards lie.
  l2_ui_battleinfo(Node& field, l1_ui_heroinfo& officer_panel);

  void ShowTitleInfo(const DataBattle& battle) { m_cityname->text = battle.m_defend_city->Name(); }
  void ShowDaysRemain(int days) { m_remain_time->text = DaysLeftText(days); }
  void UpdateWeatherInfo(WEATHER weather, WIND_DIR wind) { vane_->Show(weather, wind); }
  // `reserve`: the side has more soldiers on the march.
  void SetShibingInfo(bool attacker, int soldiers, bool reserve, int food);
  // Also closes the officer panel.
  void ShowArmyInfo(const l2_ui_army* army, Vec2 keep_clear = {});
  void ShowTerrianInfo(std::optional<TERRAIN> terrain) { m_terrainboard.Show(terrain); }
  void ShowStartBattle(std::string content);
  void CloseStartBattle() { m_uistartbattle.SetActive(false); }

 private:
  l1_ui_heroinfo& m_uiherolifo;
  ArmyBoard& m_armyboard;
  TerrainBoard& m_terrainboard;
  Image& m_uistartbattle;
  Text& m_startbattle_txt;
  Text *m_cityname, *m_remain_time, *m_text_attacker_shibing, *m_text_defender_shibing;
  WeatherVane* vane_;
};

// The whole battlefield with a dot for each army, as they stood when it was opened. A tap closes it.
class ui_minimap : public Dialog {
 public:
  ui_minimap();

  void Init(const MapData& mapdata, SEASON season) { m_minimap.Init(mapdata, season); }
  void Show(const UnitList& armys);
  void Close() { Dismiss(); }

 private:
  ui_minimap_render& m_minimap;
};

}  // namespace quorvel
