/*
 * Fills the settings controls from the stored preferences and writes changes back through
 * `Change`, which applies them at once and marks them as unsaved. `SaveAndClose` then stores them
 * in one go, so dragging a slider does not cause a write for each step.
 */
#include "menus/panels/settings.h"

#include "core/services/preference.h"

namespace quorvel {
namespace {

using enum DeviceHelper::ORIENTATION;

constexpr float kFullVolume = 100;
constexpr float kCaptionWidth = 52;

Slider& AddVolume(Node& panel, const std::string& name, const std::string& icon, const char* caption_key) {
  Row& row = AddRow(panel, name + "_row");
  AddIcon(row, icon);
  AddText(row, "caption", LANG::str(caption_key)).Extent(kCaptionWidth);
  Slider& slider = AddSlider(row, name, 0, kFullVolume);
  slider.whole_numbers = true;
  return slider;
}

}  // namespace

ui_setting::ui_setting()
    : Dialog(LANG::str("SETTINGS_TITLE")),
      m_slider_bgm(AddVolume(panel, "music", "music", "SETTINGS_MUSIC")),
      m_slider_effect(AddVolume(panel, "effects", "sound", "SETTINGS_EFFECTS")),
      m_toggle_gametips_enable(AddToggle(panel, "tips", LANG::str("SETTINGS_TIPS"))),
      m_toggle_landscape(AddToggle(panel, "landscape", LANG::str("SETTINGS_LANDSCAPE"))) {
  AddMainButton(panel, "close", LANG::str("UI_OK"), WithSound([this] { SaveAndClose(); }));
  // The sliders run from 0 to 100 but the preferences hold fractions: 50 is passed on as 0.5, and
  // `Show` multiplies it back to 50.
  m_slider_bgm.on_changed = [this](float v) { Change([v] { Preference::SetBGM_volume(v / kFullVolume); }); };
  m_slider_effect.on_changed = [this](float v) { Change([v] { Preference::SetEFF_volume(v / kFullVolume); }); };
  m_toggle_gametips_enable.on_changed = [this](bool on) { Change([on] { Preference::SetGameTipsEnable(on); }); };
  m_toggle_landscape.on_changed = [this](bool on) {
    Change([on] { Preference::SetScreenOrientation(on ? LANDSCAPE : PORTRAIT); });
  };
}

void ui_setting::Show() {
  // While this is set, `Change` returns early. Otherwise filling the controls could mark the
  // settings as changed, and closing an untouched dialog would save.
  filling_ = true;
  m_slider_bgm.SetValue(Preference::BGM_volume() * kFullVolume);
  m_slider_effect.SetValue(Preference::EFF_volume() * kFullVolume);
  m_toggle_gametips_enable.SetOn(Preference::GameTipsEnable());
  m_toggle_landscape.SetOn(Preference::ScreenOrientation() == LANDSCAPE);
  filling_ = false;
  Present();
}

void ui_setting::Change(const Action& apply) {
  if (filling_) return;
  apply();
  m_dirty = true;
}

void ui_setting::SaveAndClose() {
  Close();
  // The exchange also clears the mark, so the next closing saves only after a new change.
  if (std::exchange(m_dirty, false)) Preference::Save();
}

}  // namespace quorvel
