#pragma once

#include "core/records/story.h"
#include "ui/toolkit/message_boxes.h"

// The dialogs of the city and officer commands. `Show` clears the flags, a button raises one, and the caller polls.
namespace quorvel {

// Trades gold for food, or food for gold, at the month's price.
class ui_maimai : public Dialog {
 public:
  ui_maimai();

  void Show(const DataGroup& group);
  void Close() { Dismiss(); }

  bool YesClicked = false, NoClicked = false;
  int m_jin = 0, m_liang = 0;  // what the faction holds after the trade

 private:
  void EnterMode();
  void Refresh();
  bool Buying() const { return m_dp.Value() == 0; }

  Text& m_text_jiage;
  Dropdown& m_dp;
  Slider& m_slider;
  Text &m_text_cur_jin, &m_text_cur_mi;
  const DataGroup* m_group = nullptr;
  int m_mierjin = 1, m_trade_value = 0;
};

// Asks whether to send an officer recruiting, or another one.
class ui_dengyong : public TextDialog {
 public:
  ui_dengyong();

  void Show(std::string content);
  void Close() { Dismiss(); }

  bool YesClicked = false, NoClicked = false, ChangeClicked = false;
};

// Confiscate or bestow a treasure.
class ui_itemctrl : public Dialog {
 public:
  ui_itemctrl();

  void Show();
  void Close() { Dismiss(); }

  bool MoshouClicked = false, ShouyuClicked = false, CancelClicked = false;
};

// A captive's fate. It leaves room for his panel and his plea; confiscating and the reward keep it open.
class ui_proczhanfu : public Dialog {
 public:
  ui_proczhanfu();

  void Show(const DataHero& hero, bool dengyong, bool shifang, bool chuzhan);
  void Close() { Dismiss(); }

  Button *m_btndengyong, *m_btnshifang, *m_btnchuzhan, *m_btnmoshouitem, *m_btnreward;
  bool DengyongClicked = false, ShifangClicked = false, ChuzhanClicked = false;
  bool MoshouClicked = false, RewardClicked = false;

 private:
  Text& m_content;
};

// A city's four works and the officers posted to them.
class ui_dev : public Dialog {
 public:
  ui_dev();

  // Set `DevCfg` first.
  void Show(const DataCity& city);
  void RefreshUI();
  void Close() { Dismiss(); }

  CityDev DevCfg;
  bool ShangyeClicked = false, NongyeClicked = false, FangzhaiClicked = false, ChengfangClicked = false;
  bool OkClicked = false, BackClicked = false, AutoClicked = false, ClearClicked = false;

 private:
  struct Work {
    Bar* bar;
    Text* value;
    Button* officer;
    DataHero* CityDev::*post;
  };

  void AddWork(const char* work, std::string_view key, DataHero* CityDev::*post, bool& flag);

  std::vector<Work> works_;
};

}  // namespace quorvel
