/*
 * Fills the bar above the battlefield, the army and terrain boards, the opening banner and the
 * minimap. `l2_ui_battleinfo` builds the bar, hangs the boards and the banner on the field node
 * that it is given, and passes new figures on to them. Figures are copied into texts and sprites
 * when something is shown, so a later change in an army or the weather appears only at the next
 * call. A tap on the army board opens the officer panel.
 */
#include "ui/views/battle/boards.h"

#include "core/records/display_names.h"

namespace quorvel {
namespace {

constexpr float kBoardSeconds = 5;
constexpr Vec2 kArmyBoardSize{204, 92};
constexpr float kBannerSweep = 250, kBannerSeconds = 0.4f;
constexpr Color kAttackerDot{255, 0, 0}, kDefenderDot{0, 0, 255};

// Cancelling before the new timer starts makes each call count afresh: a board shown at second 0
// and again at 3 hides at 8. This drops every timer of the board, so it can keep no other one
// across a call.
void ShowForAWhile(Node& board, bool shown) {
  board.SetActive(shown);
  board.timers.CancelAll();
  if (shown) board.timers.Invoke("hide", kBoardSeconds, [&board] { board.SetActive(false); });
}

}  // namespace

ArmyBoard::ArmyBoard() : Row(theme::kGap, 6), m_heroimage(Add<ui_headimg>("head")) {
  sprite = Sprite::Load("theme/panel");
  m_heroimage.Extent(44, 55);
  Column& facts = Add<Column>("facts");
  const auto line = [&]() -> Row& { return facts.Add<Row>("line", 2); };
  Row& title = line();
  m_heroname = &AddText(title, "name", "", theme::kHeading);
  m_wu = &AddSmallStat(title, "might", "WU");
  m_wu->Parent()->Extent(44);
  m_zhenxing = &AddText(line(), "formation", "", theme::kSmall);
  Row& men = line();
  m_shibing = &AddSmallStat(men, "soldiers", "SHIBING");
  m_shangbing = &AddSmallStat(men, "wounded", "UI_WOUNDED");
  Row& spirit = line();
  m_shiqi = &AddSmallStat(spirit, "morale", "SHIQI");
  m_xunlian = &AddSmallStat(spirit, "training", "XUNLIAN");
  m_qili = &AddSmallStat(spirit, "energy", "UI_ENERGY");
  Row& melee = line();
  m_gongjifangyu = &AddSmallStat(melee, "melee", "UI_MELEE");
  m_jidong = &AddSmallStat(melee, "mobility", "UI_MOBILITY");
  Row& bows = line();
  m_gonggonggongfang = &AddSmallStat(bows, "bows", "UI_BOWS");
  m_shecheng = &AddSmallStat(bows, "range", "UI_RANGE");
  SetActive(false);
}

void ArmyBoard::Show(const l2_ui_army* army, Vec2 keep_clear) {
  ShowForAWhile(*this, army != nullptr);
  // Set whenever the board is shown, which the click handler in `l2_ui_battleinfo` counts on when
  // it dereferences it.
  m_hero = army ? &army->Hero() : nullptr;
  if (!army) return;
  const FormatInfo& formation = army->Formation();
  const DataGroup* faction = army->Group();
  m_heroimage.SetHeroId(army->ArmyId());
  m_heroname->text = army->Name();
  m_wu->text = m_hero->WU_UI();
  m_zhenxing->text = FormationWithGround(formation);
  m_shibing->text = std::to_string(army->Shibing());
  m_shangbing->text = std::to_string(army->Shangbing());
  m_shiqi->text = std::to_string(army->Shiqi());
  m_xunlian->text = std::to_string(army->Xunlian());
  m_qili->text = std::to_string(army->Qili());
  m_gongjifangyu->text = Format("{0}/{1}", formation.UIGongji(faction), formation.UIFangyu(faction));
  m_gonggonggongfang->text = Format("{0}/{1}", formation.UIGonggong(faction), formation.UIGongfang(faction));
  m_jidong->text = formation.UIJidong(faction);
  m_shecheng->text = formation.UIShecheng(faction);

  // Appearing under the finger would swallow the tap that called it up.
  const Rect usual = Place(kTopLeft, {}, kArmyBoardSize).CanvasRect();
  const Vec2 margin{12, 12};
  // The test adds 12 on every side, so the 204 by 92 board guards an area of 228 by 116. Each call
  // starts from the usual corner, so an earlier move does not last.
  if (!Rect::At(Vec2{usual.x, usual.y} - margin, usual.Size() + margin * 2).Contains(keep_clear)) return;
  // In landscape the board stops short of the right edge by the terrain board's width, since that
  // one holds the top right corner.
  Stage::Current().Portrait() ? Place(kBottomLeft, {}, size) : Place(kTopRight, {-TerrainBoard::kWidth, 0}, size);
}

TerrainBoard::TerrainBoard()
    : Column(1, 5),
      m_terrianimage(Add<Image>("picture")),
      m_terrian(AddText(*this, "name", "", theme::kSmall, kCentre)) {
  sprite = Sprite::Load("theme/panel");
  Place(kTopRight, {}, {kWidth, 56});
  m_terrianimage.Extent(32, 32);
  m_terrian.Flex(1);
  SetActive(false);
}

void TerrainBoard::Show(std::optional<TERRAIN> terrain) {
  ShowForAWhile(*this, terrain.has_value());
  if (!terrain) return;
  m_terrianimage.sprite = Sprite::Load(Format("battle/terrain_{0}", *terrain));
  m_terrian.text = GetTerrianName(*terrain);
}

WeatherVane::WeatherVane() : Row(2), m_weatherimage(Add<Image>("weather")), m_windimage(Add<Image>("wind")) {
  for (Image* icon : {&m_weatherimage, &m_windimage}) icon->Extent(20, 20);
  Extent(42);
}

void WeatherVane::Show(WEATHER weather, WIND_DIR wind) {
  const bool calm = wind == WIND_DIR::WIND_NONE;
  // The picture's number is one less than the weather's value: value 3 shows `battle/weather_2`.
  m_weatherimage.sprite = Sprite::Find(Format("battle/weather_{0}", static_cast<int>(weather) - 1));
  m_windimage.sprite = Sprite::Load(calm ? "battle/wind_calm" : "battle/wind_arrow");
  // Wind value 1 leaves the arrow unturned and each further value adds 45 degrees, so 3 gives 90.
  // Calm sets 0 to undo the turn of an earlier wind.
  m_windimage.rotation = calm ? 0 : 45.f * (static_cast<int>(wind) - 1);
}

// The two board names are also looked up by `BattleScreen::ClearestPlace`, which steers dialogs
// away from them; a new name here must be changed there too. The officer panel is kept by
// reference and must outlive this bar.
l2_ui_battleinfo::l2_ui_battleinfo(Node& field, l1_ui_heroinfo& officer_panel)
    : m_uiherolifo(officer_panel),
      m_armyboard(field.Add<ArmyBoard>("army_board")),
      m_terrainboard(field.Add<TerrainBoard>("terrain_board")),
      m_uistartbattle(field.Add<Image>("banner", "theme/strip")),
      m_startbattle_txt(AddText(m_uistartbattle, "title", "", theme::kBanner, kCentre)) {
  Panel& bar = Add<Panel>("bar", "theme/panel", Insets{8, 5});
  bar.Fill();
  Row& day = bar.Add<Row>("day", theme::kGap);
  m_cityname = &AddText(day, "city", "", theme::kTitle);
  m_remain_time = &AddText(day, "days", "", theme::kBody, kRight);
  m_remain_time->Extent(kFit);
  vane_ = &day.Add<WeatherVane>("vane");
  Row& sides = bar.Add<Row>("sides", 2);
  const auto add_side = [&](const char* side) {
    sides.Add<Image>("mark", Format("battle/{0}", side)).Extent(14, 14);
    return &AddText(sides, side, "", theme::kSmall);
  };
  m_text_attacker_shibing = add_side("attacker");
  m_text_defender_shibing = add_side("defender");
  OnOrientation([this, &bar, &sides](bool portrait) {
    // `BattleScreen` leaves the same height free above the field, so both must take it from
    // `BarHeight`.
    DockTop(BarHeight(portrait));
    bar.vertical = portrait;
    bar.spacing = portrait ? 0 : 16;
    sides.Flex(portrait ? 0.8f : 1.2f);
  });

  m_armyboard.on_click = [this] { m_uiherolifo.Show(*m_armyboard.m_hero); };
  m_uistartbattle.Place(kCentre, {}, {kPortraitReference.x, 48});
  m_startbattle_txt.Fill({16, 4});
  CloseStartBattle();
}

void l2_ui_battleinfo::SetShibingInfo(bool attacker, int soldiers, bool reserve, int food) {
  (attacker ? m_text_attacker_shibing : m_text_defender_shibing)->text =
      LANG::format("TROOPS_FOOD", soldiers, reserve ? "+" : "", food);
}

void l2_ui_battleinfo::ShowArmyInfo(const l2_ui_army* army, Vec2 keep_clear) {
  m_armyboard.Show(army, keep_clear);
  m_uiherolifo.Close();
}

void l2_ui_battleinfo::ShowStartBattle(std::string content) {
  m_startbattle_txt.text = std::move(content);
  m_uistartbattle.SetActive(true);
  // The text starts 250 to the side and slides to its resting place at an even speed in 0.4
  // seconds. The banner itself stays until `CloseStartBattle`.
  m_startbattle_txt.nudge.x = kBannerSweep;
  tweens.Move(m_startbattle_txt.nudge, {}, kBannerSeconds, {Ease::Linear});
}

ui_minimap::ui_minimap() : m_minimap(panel.Add<ui_minimap_render>("terrain")) {
  m_minimap.Extent(panel.size.x - panel.padding.Total().x);
  on_click = [this] { Close(); };
}

void ui_minimap::Show(const UnitList& armys) {
  Present();
  m_minimap.DestroyChildren();
  for (const l2_ui_army* army : armys) {
    if (!army->OnField()) continue;
    const Rect cell = m_minimap.CellRect(army->GridXY().x, army->GridXY().y, m_minimap.Size());
    Node& dot = m_minimap.Add<Image>("dot", "theme/white").Place(kBottomLeft, {cell.x, cell.y}, cell.Size());
    // The coloured square lies one unit inside the white one, which leaves a white rim around the
    // dot.
    dot.Add<Image>("side", "theme/white", army->isAttacker() ? kAttackerDot : kDefenderDot).Fill(1);
  }
}

}  // namespace quorvel
