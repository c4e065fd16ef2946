/*
 * Lays out the battle view for both orientations and finds room on it for what floats above the
 * armies. The constructor registers one handler that sizes everything from the heights of the two
 * bars and then places again whatever depends on the field's size. The menu and the facing arrows
 * go by where a cell lies on the canvas. Dialogs and the system line share one search, which tries
 * a few heights and takes the one that covers least.
 */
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
    // Both get the same insets, because cells are looked up in the map's window while free room is
    // measured in `field`.
    for (Node* window : {static_cast<Node*>(&m_l2uimap), &field}) window->Fill({0, above, 0, below});
    footer.DockBottom(below);
    footer.vertical = portrait;
    footer.spacing = portrait ? 1 : theme::kPadding;
    m_l2uisys.Parent()->Extent(portrait ? theme::kButtonHeight : kButtonsWidth);
    dialogs.m_sysinfo.DockTop(0, {0, above + theme::kGap});
    dialogs.m_talk.box.position.y = below + theme::kGap;
    // What stands beside the armies finds its place on the new field.
    if (dialogs.m_msgbox.Beside()) PlaceClearOfArmies(dialogs.m_msgbox);
    KeepLineClear();
    if (m_uidir_select.ActiveSelf()) MakeRoomForArrows(m_uidir_select.Cell());
  });
}

void BattleScreen::ShowMenu(const std::vector<std::string>& labels, GRIDXY beside) {
  const Vec2 army = field.ToLocal(m_l2uimap.Grid2ScreenPos(beside));
  // With one unit of slack past the middle, a cell at 201 in a field 400 wide still counts as left
  // and gets the menu on the right.
  const bool right = army.x <= field.Size().x / 2 + 1;
  m_dynmenu_armymain.Place(right ? kBottomRight : kBottomLeft, {}, {});
  m_dynmenu_armymain.Show(labels, nullptr, labels.size() > kLongestColumn ? 2 : 1, 0);
}

void BattleScreen::OpenFacingPicker(GRIDXY cell) {
  MakeRoomForArrows(cell);
  m_uidir_select.Open(m_l2uimap, cell);
  m_l2uimap.SetPointer(cell);
}

// The field spans the screen between the bars, and no arrow may lie over a bar.
void BattleScreen::MakeRoomForArrows(GRIDXY cell) {
  const Vec2 at = m_l2uimap.Grid2ScreenPos(cell);
  const Rect field = m_l2uimap.CanvasRect();
  // The distance from the cell to the nearest edge. It is negative for a cell outside the window,
  // so the test below brings that one into view too.
  const float room = std::min({at.x - field.x, field.Right() - at.x, at.y - field.y, field.Top() - at.y});
  if (room < l2_ui_dir_select::kReach) m_l2uimap.ScrollingToGrid(cell, false);
}

float BattleScreen::ClearestPlace(Vec2 box, bool top_first) {
  constexpr int kBetween = 4;       // places tried between the bottom and the top
  constexpr int kBoardWeight = 99;  // what a board tells must stay readable, whatever else is covered
  const Rect area = field.CanvasRect();
  // A box too tall for the field would put the highest place under the lowest; the two then fall
  // together and the box starts at the bottom gap.
  const float lowest = area.y + theme::kGap, highest = std::max(area.Top() - theme::kGap - box.y, lowest);
  std::vector<float> places{lowest, highest};
  if (top_first) std::swap(places[0], places[1]);
  // Splits the span into fifths: from 40 to 240 it adds 80, 120, 160 and 200.
  for (int i = 1; i <= kBetween; ++i) places.push_back(lowest + (highest - lowest) * i / (kBetween + 1));
  const auto covered = [&](float bottom) {
    const Rect rect = Rect::At({area.x + (area.width - box.x) / 2, bottom}, box);
    int count = m_l2uimap.ArmiesUnder(rect) + m_l2uimap.MarksUnder(rect);
    for (const char* name : {"army_board", "terrain_board"}) {
      Node* board = field.Find(name);
      if (board && board->ActiveInHierarchy() && !board->CanvasRect().Intersection(rect).Empty()) count += kBoardWeight;
    }
    return count;
  };
  // Of equal counts the first in the list wins, so the order of `places` is the order of
  // preference.
  return *std::ranges::min_element(places, {}, covered);
}

void BattleScreen::PlaceClearOfArmies(Dialog& dialog) {
  Panel& panel = dialog.panel;
  const Rect screen = dialog.CanvasRect();
  dialog.Arrange(screen.Size());  // a box around a new text finds its height here
  const float width = panel.size.x, height = panel.PreferredHeight(width);
  panel.Place(kBottom, {0, ClearestPlace({width, height}, false) - screen.y}, {width, 0});
}

void BattleScreen::PlaceClearOfArmies(ui_sysinfo& line) {
  const Rect screen = line.Parent()->CanvasRect();
  line.Arrange(screen.Size());  // the board takes the width of its text here
  const Vec2 board{line.m_board.size.x, line.m_board.PreferredHeight(line.m_board.size.x)};
  // Turns a bottom edge into a distance from the top: with the screen's top at 800, a place at 700
  // and a board 40 high, the line goes 60 down.
  line.DockTop(0, {0, screen.Top() - ClearestPlace(board, true) - board.y});
}

void BattleScreen::KeepLineClear() {
  if (dialogs.m_sysinfo.ActiveSelf()) PlaceClearOfArmies(dialogs.m_sysinfo);
}

}  // namespace quorvel
