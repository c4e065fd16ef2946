/*
 * Builds a pop-up menu, a menu of tabs, a tab bar and captions that roll when they are too long.
 * Show and Init throw away the old buttons and make new ones, each with its own number. In the two
 * menus a press is stored in Clicked and LastBtnId, for callers that poll, and passed to the
 * callbacks. Their numbers start at 1, so 0 means no choice yet; ui_tabs counts from 0.
 */
#include "ui/toolkit/button_menu.h"

#include "engine/base/utf8.h"

namespace quorvel {
namespace {

constexpr float kTabHeight = 20;

// How far a span must move to lie within 0..room.
float ShiftInto(float room, float from, float to) { return std::max(-from, std::min(room - to, 0.f)); }

}  // namespace

ui_rolltext::ui_rolltext(const TextStyle& look) : Text("", look) {}

void ui_rolltext::SetText(const std::string& full) {
  // An old timer would go on rolling the former text over the new one.
  timers.CancelAll();
  text = full;
  if (!RollActive || !Overflows()) return;

  m_text.clear();
  // Markup is dropped, so that cutting the text cannot split a tag.
  for (const StyledCharacter& character : ParseRichText(full)) m_text += character.code;
  m_cur_display_idx = 0;
  m_max_display_count = m_text.size();
  do {
    text = EncodeUtf8(m_text.substr(0, --m_max_display_count));
  } while (m_max_display_count > 1 && PreferredWidth() > Size().x);
  timers.InvokeRepeating("Rolling", 1, 1, [this] { Rolling(); });
}

void ui_rolltext::Rolling() {
  // With 10 characters and room for 6, the start runs from 0 to 4, since 5 + 6 is past the end,
  // and then returns to 0.
  if (++m_cur_display_idx + m_max_display_count > m_text.size()) m_cur_display_idx = 0;
  text = EncodeUtf8(m_text.substr(m_cur_display_idx, m_max_display_count));
}

ui_dynmenu::ui_dynmenu(Vec2 button_size) : Grid(1, button_size, {3, 3}, 6), button_size_(button_size) {
  sprite = Sprite::Load("theme/panel");
  blocks_input = fit_width = fit_height = true;
  Close();
}

void ui_dynmenu::Show(const std::vector<std::string>& labels, OnDelegateClick callback, int column_count,
                      float least_width) {
  SetActive(true);
  DestroyChildren();
  m_btns.clear();
  Clicked = false;
  LastBtnId = 0;
  m_onclick = std::move(callback);
  cell_size = {std::max(button_size_.x, least_width), button_size_.y};
  columns = std::max(column_count, 1);

  const ButtonSkin skin = theme::PlainButton();
  for (const std::string& caption : labels) {
    const int number = static_cast<int>(m_btns.size()) + 1;
    m_btns.push_back(&AddButton(*this, std::to_string(number), "", [this, number] { Choose(number); }));
    auto& label = m_btns.back()->Add<ui_rolltext>("caption", skin.text);
    label.Fill(skin.padding);
    // Without a least width the cells keep their width and long captions roll; with one, they grow
    // to the widest caption. SetText reads the flag, so it is set first.
    label.RollActive = least_width <= 0;
    label.SetText(caption);
    if (!label.RollActive) cell_size.x = std::max(cell_size.x, label.PreferredWidth() + skin.padding.Total().x);
  }
  const float room = Stage::Current().Canvas().Size().x - padding.Total().x + spacing.x;
  // Keeps the columns within the screen: with a room of 311 and a spacing of 3, two columns get at
  // most 152.5 each.
  cell_size.x = std::min(cell_size.x, room / columns - spacing.x);
  KeepOnScreen();
}

void ui_dynmenu::KeepOnScreen() {
  // Cleared first, so that the area is measured without the last shift.
  nudge = {};
  const Rect area = CanvasRect();
  const Vec2 screen = Stage::Current().Canvas().Size();
  nudge = {ShiftInto(screen.x, area.x, area.Right()), ShiftInto(screen.y, area.y, area.Top())};
}

void ui_dynmenu::Choose(int number) {
  Clicked = true;
  LastBtnId = number;
  for (const OnDelegateClick& callback : {m_onclick, OnClicked}) {
    if (callback) callback(number);
  }
  Close();
}

ui_dynmenuv2::ui_dynmenuv2() : Grid(1, {0, kTabHeight}, {1, 0}) { Extent(kTabHeight); }

void ui_dynmenuv2::Show(const std::vector<std::string>& labels) {
  SetActive(true);
  DestroyChildren();
  m_btns.clear();
  Clicked = CloseClicked = false;
  LastBtnId = 0;
  // Two labels still get four columns; more than four get one each.
  columns = std::max(static_cast<int>(labels.size()), 4);
  for (const std::string& label : labels) {
    const int number = static_cast<int>(m_btns.size()) + 1;
    const auto choose = [this, number] {
      Clicked = true;
      LastBtnId = number;
      if (OnClicked) OnClicked(number);
      if (AutoClose) Close();
    };
    m_btns.push_back(&Add<Button>(std::to_string(number), theme::TabButton(false), label, choose));
  }
}

ui_tabs::ui_tabs() : Row(2) { Extent(22); }

void ui_tabs::Init(const std::vector<TabDataItem>& items) {
  DestroyChildren();
  m_btn_tabs.clear();
  for (const TabDataItem& item : items) {
    const int index = static_cast<int>(m_btn_tabs.size());
    m_btn_tabs.push_back(
        &Add<Button>(Format("tab_{0}", index), ButtonSkin{}, item.title, [this, index] { OnTabClick(index); }));
  }
  // Gives the blank buttons their skins and reports the first tab, so OnTab must be set before
  // Init to hear of it.
  OnTabClick(0);
}

void ui_tabs::OnTabClick(int index) {
  for (int i = 0; i < std::ssize(m_btn_tabs); ++i) m_btn_tabs[i]->SetSkin(theme::TabButton(i == index));
  if (OnTab) OnTab(index);
}

}  // namespace quorvel
