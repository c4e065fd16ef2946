#pragma once

#include <optional>

#include "ui/toolkit/parts.h"

namespace quorvel {

// Picks a number out of a pool by slider or keypad ("key_1"...). It takes the table view's place on the screen.
class l1_ui_calc : public Panel {
 public:
  enum class CALCTYPE { SHIBING = 0, JIN = 1, LIANG = 2, YUE = 3 };

  l1_ui_calc();

  // The pool is `initvalue` plus `remain`, and bounds the value too.
  void Show(int initvalue, int min_value, int max_value, int remain, CALCTYPE type);
  void Close() { SetActive(false); }
  int CurValue() const { return value_; }
  int RemainValue() const { return m_total - value_; }
  // "1" to "9", "10" (zero), "100" (two zeros), "back", "clear", "min" or "max".
  void OnBtn(const std::string& key);
  // Waits for the picker just shown: the value after OK, and nothing after Back or `Close`.
  Task<std::optional<int>> Choice();

  bool YesClicked = false, NoClicked = false;

 private:
  void BuildKeypad();
  void SetValue(int value);
  void Finish(bool& result);

  Text *m_title_cur, *m_shibing1, *m_title_remain, *m_yubei1, *m_shibing2;
  Slider* m_slider;
  int value_ = 0, min_ = 0, max_ = 0, m_total = 0;
};

}  // namespace quorvel
