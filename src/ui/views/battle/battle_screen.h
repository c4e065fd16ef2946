#pragma once

#include "ui/toolkit/refs.h"
#include "ui/toolkit/table_view.h"
#include "ui/views/battle/boards.h"
#include "ui/views/battle/popups.h"
#include "ui/views/war/formation_picker.h"

namespace quorvel {

// What the lone and the networked battle have in common on screen: the battlefield between a bar above and a bar
// below, and the panels that a command needs. Each scene adds its own bar above and its own buttons below.
class BattleScreen : public Node {
 public:
  BattleScreen();

  // The army's menu, on the side of the field away from its cell.
  void ShowMenu(const std::vector<std::string>& labels, GRIDXY beside);
  // Brings the cell into view, with room for the four arrows, and puts them and the pointer around it. While the arrows
  // stand, they follow the cell and the pointer stays on it: see `PointerFollowsTaps`.
  void OpenFacingPicker(GRIDXY cell);
  // Whether a tap on the field may carry the pointer to its cell.
  bool PointerFollowsTaps() const { return !m_uidir_select.ActiveSelf(); }
  // Moves a dialog to where it covers the fewest armies, offered cells and the boards ("army_board",
  // "terrain_board") that a scene puts on the field: the bottom of the field, else its top, else between.
  void PlaceClearOfArmies(Dialog& dialog);
  // The same for the system line, whose first choice is the top of the field.
  void PlaceClearOfArmies(ui_sysinfo& line);
  // Places the line again if it is shown, after a board has come or gone.
  void KeepLineClear();

  // The layers, from the bottom up.
  l2_ui_map& m_l2uimap;
  Node& field;     // over the map, and as large as its window
  Node& hud;       // the whole screen, for the bar above
  Panel& footer;   // the bar below
  Node& overlays;  // the whole screen
  Refs& dialogs;

  Text& m_text_tips;
  Row& m_l2uisys;  // the scene's buttons in the bar below; they and `m_l2bconfirm` share its room
  l2_ui_confirm& m_l2bconfirm;
  l2_ui_flytext& m_flytext;
  l2_ui_hpchange& m_hpchange;
  l2_ui_dir_select& m_uidir_select;
  ui_dynmenu& m_dynmenu_armymain;
  l1_ui_heroinfo& m_uihero_info;
  ui_zhenxing& m_uizhenxing;
  ui_minimap& m_uiminimap;

 private:
  // Scrolls the field, if need be, so that the cell has room on it for the facing arrows.
  void MakeRoomForArrows(GRIDXY cell);
  // The bottom, on the canvas, of the place in the field where a box of that size covers least.
  float ClearestPlace(Vec2 box, bool top_first);
};

}  // namespace quorvel
