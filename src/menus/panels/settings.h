#pragma once

#include "ui/toolkit/parts.h"

namespace quorvel {

// The settings dialog. A change applies at once and is stored when the dialog's own button closes it.
class ui_setting : public Dialog {
 public:
  ui_setting();

  void Show();
  void Close() { Dismiss(); }

 private:
  void Change(const Action& apply);
  void SaveAndClose();

  Slider &m_slider_bgm, &m_slider_effect;
  Toggle &m_toggle_gametips_enable, &m_toggle_landscape;
  bool m_dirty = false;
  bool filling_ = false;  // the controls report the changes that `Show` makes too
};

}  // namespace quorvel
