#include "ui/views/battle/battle_screen.h"

namespace quorvel {
namespace {

constexpr Vec2 kMenuButton{72, 22};
constexpr std::size_t kLongestColumn = 11;
constexpr float kButtonsWidth = 220;

}  // namespace

BattleScreen::BattleScreen()
    : m_l2uimap(Add<l2_ui_map>("map")),
      field(Add("field")),
      hud(Add("hud").Fill()),
      footer(Add<Panel>("footer", "theme/panel", Insets{6, 4})),
      overlays(Add("overlays").Fill()),
      dialogs(Add<Refs>("dialogs")),

      m_text_tips(AddText(footer, "tips", "", theme::kBody, kCentre)),
      m_l2uisys(footer.Add("buttons").Add<Row>("system", theme::kGap)),
      m_l2bconfirm(m_l2uisys.Parent()->Add<l2_ui_confirm>("order_bar")),
      m_flytext(m_l2uimap.m_effectroot.Add<l2_ui_flytext>("words")),
      m_hpchange(m_l2uimap.m_effectroot.Add<l2_ui_hpchange>("number")),
      m_uidir_select(overlays.Add<l2_ui_dir_select>("facing_picker")),
      m_dynmenu_armymain(field.Add<ui_dynmenu>("army_menu", kMenuButton)),
      m_uihero_info(overlays.Add<l1_ui_heroinfo>("officer_panel")),
      m_uizhenxing(overlays.Add<ui_zhenxing>("formations")),
      m_uiminimap(overlays.Add<ui_minimap>("minimap")) {
  Fill();
  m_text_tips.Flex(1);
  m_l2uisys.Fill().SetActive(false);
  m_l2bconfirm.Fill();
  OnOrientation([this](bool portrait) {
    const float above = l2_ui_battleinfo::BarHeight(portrait), below = portrait ? 58 : 32;
    for (Node* window : {static_cast<Node*>(&m_l2uimap), &field}) window->Fill({0, above, 0, below});
    footer.DockBottom(below);
    footer.vertical = portrait;
    footer.spacing = portrait ? 1 : theme::kPadding;
    m_l2uisys.Parent()->Extent(portrait ? theme::kButtonHeight : kButtonsWidth);
    dialogs.m_sysinfo.DockTop(0, {0, above + theme::kGap});
    dialogs.m_talk.box.position.y = below + theme::kGap;
  });
}

void BattleScreen::ShowMenu(const std::vector<std::string>& labels, GRIDXY beside) {
  const Vec2 army = field.ToLocal(m_l2uimap.Grid2ScreenPos(beside));
  const bool right = army.x <= field.Size().x / 2 + 1;
  m_dynmenu_armymain.Place(right ? kBottomRight : kBottomLeft, {}, {});
  m_dynmenu_armymain.Show(labels, nullptr, labels.size() > kLongestColumn ? 2 : 1, 0);
}

void BattleScreen::OpenFacingPicker(GRIDXY cell) {
  const Vec2 at = m_l2uimap.Grid2ScreenPos(cell);
  const Rect screen = overlays.CanvasRect();
  const bool room = at.x - screen.x >= l2_ui_dir_select::kReach && screen.Right() - at.x >= l2_ui_dir_select::kReach;
  if (!room || !m_l2uimap.CanvasRect().Contains(at)) m_l2uimap.ScrollingToGrid(cell, false);
  m_uidir_select.Open(m_l2uimap.Grid2ScreenPos(cell));
}

void BattleScreen::PlaceClearOfArmies(Dialog& dialog) {
  constexpr int kBetween = 4;  // places tried between the bottom and the top
  Panel& panel = dialog.panel;
  const Rect screen = dialog.CanvasRect(), area = field.CanvasRect();
  dialog.Arrange(screen.Size());  // a box around a new text finds its height here
  const float width = panel.size.x, height = panel.PreferredHeight(width);
  const float lowest = area.y + theme::kGap, highest = std::max(area.Top() - theme::kGap - height, lowest);
  std::vector<float> places{lowest, highest};
  for (int i = 1; i <= kBetween; ++i) places.push_back(lowest + (highest - lowest) * i / (kBetween + 1));
  const auto covered = [&](float bottom) {
    return m_l2uimap.ArmiesUnder(Rect::At({area.x + (area.width - width) / 2, bottom}, {width, height}));
  };
  const float best = *std::ranges::min_element(places, {}, covered);
  panel.Place(kBottom, {0, best - screen.y}, {width, 0});
}

}  // namespace quorvel
