#pragma once

#include "ui/views/battle/battle_map.h"

// What appears for a moment over the battlefield.
namespace quorvel {

// Words that rise from an army.
class l2_ui_flytext : public Text {
 public:
  l2_ui_flytext();

  Task<> Show(GRIDXY cell, std::string words, Color colour, Color outline);
  void Close() { SetActive(false); }
};

enum class HC_TYPE { HP = 0, SHIQI = 1 };

// The number that hops over an army whose soldiers, shown in hundreds, or morale have changed.
class l2_ui_hpchange : public Text {
 public:
  l2_ui_hpchange();

  void Show(ArmyPicture& army, int dlt, HC_TYPE type);
  void Close();

  bool Completed = true;

 private:
  Task<> Hop();

  WeakNode<ArmyPicture> m_army;
};

// Four arrows ("up", "down", "left", "right") around a cell.
class l2_ui_dir_select : public Node {
 public:
  // From the army's centre to the far side of an arrow's button.
  static constexpr float kReach = 36;
  // How long an arrow that the field's end brought onto its army takes no tap: a tap so soon was meant for the army.
  static constexpr float kSettleSeconds = 0.4f;

  l2_ui_dir_select();

  // Centred on a point of the canvas; an arrow that would leave the screen comes nearer.
  void Open(Vec2 canvas_point);
  // The same around a cell of the map, which it follows as the map scrolls or the screen turns.
  void Open(l2_ui_map& map, GRIDXY cell);
  void Close();
  // The cell that it was last opened around.
  GRIDXY Cell() const { return cell_; }

  bool OnDirSelected = false;
  DIR SelectedDir = DIR::DOWN;

 private:
  struct Arrow {
    Node* button;
    Vec2 way;
  };

  void Show(Vec2 canvas_point);
  void Update() override;
  void Place(Vec2 canvas_point);

  std::vector<Arrow> buttons_;
  l2_ui_map* map_ = nullptr;
  GRIDXY cell_;
  float shown_for_ = 0;
};

// OK and Cancel while a target is picked. After a march its way out is Halt, where OK stands, and then Take back,
// where Cancel stands, so that a quick second tap on Halt finds nothing to take the march back.
class l2_ui_confirm : public Row {
 public:
  l2_ui_confirm();

  void Open(bool ok, bool cancel, std::function<void(bool ok)> callback = {});
  // Each alone, in its own half of the bar; either answers as Cancel.
  void OpenHalt() { OpenAlone(m_btnHalt); }
  void OpenTakeBack() { OpenAlone(m_btnTakeBack); }
  void Close() { SetActive(false); }

  bool OnOkClicked = false, OnBackClicked = false;

 private:
  void Answer(bool ok);
  void OpenAlone(Button& button);

  Button &m_btnCancel, &m_btnTakeBack;
  Node& m_gap;
  Button &m_btnHalt, &m_btnOk;
  std::function<void(bool)> m_onclicked;
};

// The picture of victory or defeat.
class l2_ui_battleresult : public Image {
 public:
  l2_ui_battleresult();

  void Show(bool success);
  void Close() { SetActive(false); }

  bool Completed = false;
};

}  // namespace quorvel
