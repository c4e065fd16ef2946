#pragma once

#include "ui/toolkit/animations.h"

namespace quorvel {

// A city on the campaign map: its town, its lord's banner, its name and its soldiers.
class l1_ui_city : public Button {
 public:
  l1_ui_city();

  // A story's own map picture has its towns painted in.
  void SetUseSystemCity(bool shown) { m_city.SetActive(shown); }
  void SetCityColor(Color32 color) { m_flag.color = {color.r, color.g, color.b, color.a}; }
  void SetMastername(std::string initial) { m_mastername.text = std::move(initial); }
  void SetCityname(std::string city_name) { m_cityname.text = std::move(city_name); }
  void SetShibing(int soldiers);
  // The banner pulses or bobs; starting either stops the other.
  void SetFlash(bool on);
  void SetShake(bool on);
  void SetSelected(bool on) { on ? m_selected_ind.Play() : m_selected_ind.Stop(); }
  void SetSelectable(bool on) { ui_tool::setButtonState(*this, on); }

 private:
  Task<> Blink();
  Task<> Bob();

  Image& m_city;
  ui_anim_frames& m_flag;
  Text& m_mastername;
  Row& plate_;
  Text& m_cityname;
  Text& m_shibing;
  ui_anim_frames& m_selected_ind;
};

}  // namespace quorvel
