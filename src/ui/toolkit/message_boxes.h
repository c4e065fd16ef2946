#pragma once

#include <optional>

#include "ui/toolkit/parts.h"

namespace quorvel {

// A dialog around a text. A text too long for the screen scrolls.
class TextDialog : public Dialog {
 public:
  TextDialog();
  void Arrange(Vec2 own_size) override;

 private:
  ScrollView& scroller_;

 public:
  Text& m_content;
};

// One text, or pages, closed by a tap anywhere.
class ui_msgbox : public TextDialog {
 public:
  ui_msgbox();

  // No text closes the box. A time-out above 0 closes it by itself.
  void Show(const std::optional<std::string>& text, float timeout);
  void Show(std::vector<std::string> pages);
  // Beside what the player is to tap next: a tap off the box reaches what lies under it, and one on it closes it.
  void ShowBeside(std::string text);
  bool Beside() const { return ActiveSelf() && !blocks_input; }
  // Both complete once the box is read or hidden.
  Task<> Open(std::string text, float least_seconds);
  Task<> Open(std::vector<std::string> pages);
  void Close();
  void Clear();
  void OnClicked();
  void OnTimeout();

  // Set by the closing tap or the time-out.
  bool Clicked = false;

 private:
  Task<> UntilRead();

  std::vector<std::string> m_contents;
  std::size_t m_content_idx = 0;
};

// A question with OK and Back.
class ui_confirm : public TextDialog {
 public:
  ui_confirm();

  void Show(std::string text);
  // True for OK; false for Back, or when the dialog is closed meanwhile.
  Task<bool> Open(std::string text);
  void Close() { Dismiss(); }
  // Words the buttons as Yes and No, for a scene where a No has consequences of its own.
  void AskYesOrNo();
  void OnBtnOkInternal() { Answer(EFFECT::BTN, YesClicked, OnBtnOkClicked); }
  void OnBtnBackInternal() { Answer(EFFECT::CANCEL, NoClicked, OnBtnBackClicked); }

  // Each runs at most once.
  Action OnBtnOkClicked, OnBtnBackClicked;
  bool YesClicked = false, NoClicked = false;

 private:
  void Answer(EFFECT sound, bool& flag, Action& callback);
};

// A pair of buttons that only records which was pressed; the caller places it.
class ui_yesno : public Row {
 public:
  ui_yesno();

  void Show(bool yes_visible, bool no_visible);
  void Close() { Show(false, false); }
  void OnYesClicked();
  void OnNoClicked();

  Button& m_btnno;
  Button& m_btnyes;
  bool YesClicked = false, NoClicked = false;
};

// A caption over a progress bar.
class ui_progress : public TextDialog {
 public:
  ui_progress();

  void Open(std::string text, float fraction);
  void SetContent(std::string text) { m_content.text = std::move(text); }
  void UpdateProgress(float fraction) { m_slider.SetFraction(fraction); }
  void Close() { Dismiss(); }

  Bar& m_slider;
};

// A caption, a percentage line and a bar.
class ui_msgbox_progress : public TextDialog {
 public:
  ui_msgbox_progress();

  void Open() { Present(); }
  void SetText(std::string text) { m_content.text = std::move(text); }
  void SetProgress(float fraction, const std::string& text);
  void Close() { Dismiss(); }

  Text& m_text_progress;
  Bar& m_progress;
};

}  // namespace quorvel
