#pragma once

#include "core/records/story.h"
#include "ui/toolkit/info_panels.h"

namespace quorvel {

// Everything about one officer, in the top left corner, where the table view leaves room. A tap closes it.
class l1_ui_heroinfo : public Panel {
 public:
  l1_ui_heroinfo();

  void Show(const DataHero& hero);
  void Close() { SetActive(false); }

  ui_personal* m_ui_personal = nullptr;  // without it there is no biography button

 private:
  struct FormationSlot {
    Node* slot;
    ui_formatimg* diagram;
    Text* name;
  };

  void BuildHead();
  void BuildFigures();
  void BuildSlots();
  void ShowSlots(const DataHero& hero);

  ui_headimg* m_herohead;
  Image* m_has_item;
  Button* m_btn_personal;
  Text *m_name, *m_state, *m_groupname, *m_cityname, *m_level, *m_dandang, *m_zhong, *m_nianling, *m_qili, *m_yongming;
  Text *m_jinyan, *m_wu, *m_zhi, *m_zheng, *m_meili, *m_shibing, *m_xunlian, *m_shiqi;
  std::vector<FormationSlot> m_zhenxings;
  std::vector<Text*> m_skills;
  std::string legend;
};

// A stat in the small type of the detail panels; `key` is its caption's.
Text& AddSmallStat(Node& parent, std::string name, std::string_view key, Vec2 align = kLeft);

}  // namespace quorvel
