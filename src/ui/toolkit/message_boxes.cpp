#include "ui/toolkit/message_boxes.h"

#include "engine/base/numbers.h"
#include "ui/toolkit/animations.h"

namespace quorvel {
namespace {

constexpr const char* kSelfClose = "OnTimeout";
constexpr float kRoomForTheRest = 90;

Bar& AddProgressBar(Node& panel) {
  Bar& bar = panel.Add<Bar>("bar", theme::kGold);
  bar.Extent(10);
  return bar;
}

}  // namespace

TextDialog::TextDialog()
    : scroller_(panel.Add<ScrollView>("scroller", 0, Insets{2, 6})),
      m_content(AddText(scroller_.content, "content", "", theme::kSpeech, kCentre)) {}

void TextDialog::Arrange(Vec2 own_size) {
  const float needed = scroller_.content.PreferredHeight(panel.size.x - panel.padding.Total().x);
  scroller_.Extent(std::max(std::min(needed, own_size.y - kRoomForTheRest), theme::kLine));
}

ui_msgbox::ui_msgbox() {
  color = kClear;  // what it reports on stays in view
  Node& footer = panel.Add("footer").Extent(2);
  AddClickPrompt(footer).Place(kBottomRight, {2, -3}, {10, 10});
}

void ui_msgbox::Clear() {
  m_contents.clear();
  m_content_idx = 0;
}

void ui_msgbox::Show(std::vector<std::string> pages) {
  Clear();
  Close();
  Clicked = false;
  blocks_input = true;
  on_click = [this] { OnClicked(); };
  panel.on_click = nullptr;
  if (pages.empty()) return;
  m_contents = std::move(pages);
  m_content.text = m_contents.front();
  Present();
}

void ui_msgbox::Show(const std::optional<std::string>& text, float timeout) {
  Show(text ? std::vector{*text} : std::vector<std::string>{});
  if (text && timeout > 0) timers.Invoke(kSelfClose, timeout, [this] { OnTimeout(); });
}

void ui_msgbox::ShowBeside(std::string text) {
  Show(std::vector{std::move(text)});
  blocks_input = false;
  panel.on_click = std::exchange(on_click, nullptr);
}

// What awaits a dialog's task may be no part of its scene, as a story's hook is not, and go on after the scene has
// gone: each wait is followed by a look at whether the dialog is still there, and one that has gone is closed.
Task<> ui_msgbox::UntilRead() {
  const WeakNode<ui_msgbox> self(this);
  while (self && !self->Clicked && self->ActiveSelf()) co_await NextFrame();
  if (self) self->Close();
}

Task<> ui_msgbox::Open(std::string text, float least_seconds) {
  Show(text, 0);
  const WeakNode<ui_msgbox> self(this);
  if (least_seconds > 0) co_await WaitSeconds(least_seconds);
  if (self) co_await self->UntilRead();
}

Task<> ui_msgbox::Open(std::vector<std::string> pages) {
  Show(std::move(pages));
  return UntilRead();
}

void ui_msgbox::Close() {
  timers.Cancel(kSelfClose);
  Dismiss();
}

void ui_msgbox::OnClicked() {
  PlayEffect(EFFECT::BTN);
  Clicked = m_content_idx + 1 >= m_contents.size();
  if (Clicked) return Close();
  m_content.text = m_contents[++m_content_idx];
}

void ui_msgbox::OnTimeout() {
  Clicked = true;
  Close();
}

ui_confirm::ui_confirm() {
  AddOkBack([this] { OnBtnOkInternal(); }, [this] { OnBtnBackInternal(); });
}

void ui_confirm::AskYesOrNo() {
  dynamic_cast<Button&>(*Find("ok")).label.text = LANG::str("UI_YES");
  dynamic_cast<Button&>(*Find("back")).label.text = LANG::str("UI_NO");
}

void ui_confirm::Show(std::string text) {
  YesClicked = NoClicked = false;
  m_content.text = std::move(text);
  Present();
}

Task<bool> ui_confirm::Open(std::string text) {
  Show(std::move(text));
  const WeakNode<ui_confirm> self(this);
  while (self && !self->YesClicked && !self->NoClicked && self->ActiveSelf()) co_await NextFrame();
  if (!self) co_return false;
  self->Close();
  co_return self->YesClicked;
}

void ui_confirm::Answer(EFFECT sound, bool& flag, Action& callback) {
  PlayEffect(sound);
  flag = true;
  if (const Action running = callback) running();
  callback = nullptr;
  Close();
}

ui_yesno::ui_yesno()
    : Row(theme::kGap),
      m_btnno(AddButton(*this, "no", LANG::str("UI_BACK"), [this] { OnNoClicked(); })),
      m_btnyes(AddMainButton(*this, "yes", LANG::str("UI_OK"), [this] { OnYesClicked(); })) {
  for (Button* button : {&m_btnno, &m_btnyes}) button->Extent(56);
  Place(kBottomRight, {-theme::kGap, theme::kGap}, {0, theme::kButtonHeight}).fit_width = true;
  Close();
}

void ui_yesno::Show(bool yes_visible, bool no_visible) {
  SetActive(yes_visible || no_visible);
  m_btnyes.SetActive(yes_visible);
  m_btnno.SetActive(no_visible);
  YesClicked = NoClicked = false;
}

void ui_yesno::OnYesClicked() {
  PlayEffect(EFFECT::BTN);
  YesClicked = true;
}

void ui_yesno::OnNoClicked() {
  PlayEffect(EFFECT::CANCEL);
  NoClicked = true;
}

ui_progress::ui_progress() : m_slider(AddProgressBar(panel)) {}

void ui_progress::Open(std::string text, float fraction) {
  SetContent(std::move(text));
  UpdateProgress(fraction);
  Present();
}

ui_msgbox_progress::ui_msgbox_progress()
    : m_text_progress(AddText(panel, "percentage", "", theme::kBody, kCentre)), m_progress(AddProgressBar(panel)) {}

void ui_msgbox_progress::SetProgress(float fraction, const std::string& text) {
  fraction = std::min(fraction, 1.f);
  m_text_progress.text = Format("{0} % {1}", CeilToInt(fraction * 100), text);
  m_progress.SetFraction(fraction);
}

}  // namespace quorvel
