#pragma once

#include "ui/toolkit/parts.h"

namespace quorvel {

// A one-line text that, when it does not fit even shrunk, shows a window of itself that moves once a second.
class ui_rolltext : public Text {
 public:
  explicit ui_rolltext(const TextStyle& look);

  // It must have its size by now.
  void SetText(const std::string& full);

  bool RollActive = true;

 private:
  void Rolling();

  std::u32string m_text;
  std::size_t m_max_display_count = 0, m_cur_display_idx = 0;
};

// A menu of buttons named "1" to "n", as large as they need. The caller places it, and it keeps itself on the screen.
class ui_dynmenu : public Grid {
 public:
  using OnDelegateClick = std::function<void(int number)>;

  explicit ui_dynmenu(Vec2 button_size = {72, theme::kButtonHeight});

  // With a least width above 0 the buttons grow to the widest label; without one, long labels roll.
  void Show(const std::vector<std::string>& labels, OnDelegateClick callback, int column_count, float least_width);
  void SetRows(int count) { columns = count; }
  void Close() { SetActive(false); }

  bool Clicked = false;
  int LastBtnId = 0;
  OnDelegateClick OnClicked;
  std::vector<Button*> m_btns;

 private:
  void Update() override { KeepOnScreen(); }
  void KeepOnScreen();
  void Choose(int number);

  Vec2 button_size_;
  OnDelegateClick m_onclick;
};

// A strip of buttons named "1" to "n": the tabs of the table view.
class ui_dynmenuv2 : public Grid {
 public:
  ui_dynmenuv2();

  void Show(const std::vector<std::string>& labels);
  void SetRows(int count) { columns = count; }
  void Close() { SetActive(false); }

  bool Clicked = false, CloseClicked = false;
  int LastBtnId = 0;
  bool AutoClose = false;
  std::function<void(int number)> OnClicked;
  std::vector<Button*> m_btns;
};

struct TabDataItem {
  std::string title;
  Node* page = nullptr;  // for the tabs' owner to switch
};

// A row of tabs named "tab_0", "tab_1" and so on.
class ui_tabs : public Row {
 public:
  ui_tabs();

  // Selects the first.
  void Init(const std::vector<TabDataItem>& items);
  void OnTabClick(int index);

  std::function<void(int index)> OnTab;

 private:
  std::vector<Button*> m_btn_tabs;
};

}  // namespace quorvel
