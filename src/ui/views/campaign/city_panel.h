#pragma once

#include "core/records/story.h"
#include "ui/toolkit/record_pictures.h"

namespace quorvel {

// The figures of the city that the player has tapped.
class l1_ui_cityinfo : public Panel {
 public:
  l1_ui_cityinfo();

  // Null hides the panel.
  void Show(const DataCity* city);

  // Its buttons "officers" and "battlefield".
  Action OnOfficers, OnBattlefield;

 private:
  ui_headimg* m_taishou_image;
  Text *m_cityname, *m_master, *m_taishouname, *m_nongye, *m_shangye, *m_zhishui, *m_fangyu, *m_minzhng, *m_renkou;
  Text *m_wujiangshu, *m_zaiyeshu, *m_shibing, *m_yubei;
};

}  // namespace quorvel
