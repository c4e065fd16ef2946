#pragma once

#include <optional>

#include "core/records/story.h"
#include "ui/toolkit/parts.h"

namespace quorvel {

// The formations that an officer knows ("formation_<id>"), with the figures of the chosen one. It changes no record.
class ui_zhenxing : public Dialog {
 public:
  static constexpr int m_page_size = 12;

  ui_zhenxing();

  void Open(const DataHero& hero);
  void Close() { Dismiss(); }
  void OnSelect(int zhenxing);
  // Waits for the picker just opened: the formation after OK, and nothing after Back or `Close`. The answer is that
  // opening's even when a quick second tap has already opened the picker again for another officer.
  Task<std::optional<int>> Choice();

  bool OnOkClicked = false, OnCancelClicked = false;
  int m_zhenxing = FormatInfo::FORMAT_NONE;

 private:
  void DrawPage();

  Grid& m_grid;
  Row& pager_;
  Slider* m_slider;
  Text *m_gongji, *m_fangyu, *m_jidong, *m_gonggong, *m_gongfang, *m_shecheng, *m_wuqi, *m_wuqi_has;
  Text* m_zhenxing_content;
  const DataHero* m_hero = nullptr;
  int openings_ = 0;
  struct Answer {
    int opening = 0;
    std::optional<int> formation;
  } answer_;
};

}  // namespace quorvel
