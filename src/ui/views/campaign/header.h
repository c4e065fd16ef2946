#pragma once

#include "core/records/story.h"
#include "ui/toolkit/record_pictures.h"

namespace quorvel {

// The date and the faction in turn. In landscape a tap folds it to one line and back.
class l1_ui_groupinfo : public Column {
 public:
  static constexpr float kHeight = 70;

  l1_ui_groupinfo();

  void SetTime(int year, int month);
  // Null empties it.
  void SetGroupInfo(const MetaGroup* group);
  void SetCmdNum(int curnum, int maxnum);
  void ShowGroupDetail(bool show);

 private:
  void BuildDetail();
  void BuildSummary();

  Row &m_detail_group, &m_summary_group;
  ui_headimg* m_masterhead;
  Image *m_season, *m_flag, *m_summary_flag;
  Text *m_time, *m_summary_time, *m_mastername, *m_summary_mastername, *m_cmdnum, *m_summary_cmdnum;
  Text *m_minsheng, *m_jin, *m_mi, *m_shibing;
};

// The line that says what the game is waiting for.
class l1_ui_tips : public Image {
 public:
  static constexpr float kHeight = 22;  // in portrait, just under the header

  l1_ui_tips();
  void SetText(std::string content) { m_text.text = std::move(content); }
  void Draw(Painter& painter, Vec2 own_size) override;

  Text& m_text;
};

// The picture that opens a season.
class ui_season : public Node {
 public:
  ui_season();

  Task<> Show(SEASON season);
  void Close() { SetActive(false); }

 private:
  Image &m_bg, &m_seasontext;
};

}  // namespace quorvel
