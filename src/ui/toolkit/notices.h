#pragma once

#include "ui/toolkit/parts.h"

// Messages that nobody taps. Taps pass through them.
namespace quorvel {

// The system line: a board as wide as its text, near the top unless the scene places it elsewhere. A text too long
// for the screen wraps.
class ui_sysinfo : public Node {
 public:
  ui_sysinfo();

  // With a time-out of 0 it stays until it is closed or replaced.
  void ShowSysInfo(std::string text, int timeout);
  Task<> Open(std::string text, float seconds);
  void CloseSysInfo();
  void Arrange(Vec2 own_size) override;

  Column& m_board;
  Text& m_text;
};

class ui_toast : public Column {
 public:
  ui_toast();

  // With a time-out of 0 it stays until `Close`. When it is replaced, it completes and leaves the new text shown.
  Task<> Open(std::string text, float timeout);
  void Close() { SetActive(false); }

  Text& content;

 private:
  int openings_ = 0;
};

enum class TIP_SCENE { L1 = 0, L2 = 1, PK = 2 };

// The banner that slides up with a hint.
class ui_gametip : public Node {
 public:
  // It rises from a line this far above the parent's bottom edge.
  explicit ui_gametip(float bottom = 0);
  ~ui_gametip() override;

  static ui_gametip* Instance() { return m_inst; }
  static void ShowATip(TIP_SCENE scene);
  // Ignored while another tip is on its way.
  void Show(std::string text, float stay_seconds);

  // Asked as each tip starts, for the line it rises from; unset keeps the line given at construction.
  std::function<float()> rise_from;

 private:
  static constexpr float m_height = 40;
  static inline ui_gametip* m_inst = nullptr;

  Task<> Slide(float stay_seconds);
  Task<> SlideTo(float y);

  Row& banner_;
  Text* m_content;
  bool m_playing = false;
};

}  // namespace quorvel
