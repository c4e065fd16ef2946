#pragma once

#include "campaign/rules/diplomacy.h"
#include "ui/toolkit/table_view.h"
#include "ui/views/campaign/number_picker.h"

namespace quorvel {

// A dialog with one line for each term of an embassy. Each line's button opens the table view or the number picker,
// and OK waits until every required term is chosen. It changes no record of the story.
class TermsDialog : public Dialog {
 public:
  void Close() { Dismiss(); }

  bool OnYes = false, OnNo = false;

 protected:
  using Amount = l1_ui_calc::CALCTYPE;

  TermsDialog(std::string_view title_key, std::string placeholder, ui_listv3& table, l1_ui_calc& picker);

  // The terms write into the result record, whose address must not change.
  void AddFaction(const char* term, std::string_view key, DataGroup*& chosen, GroupFilter offered);
  void AddCity(DataCity*& chosen, CityFilter offered);
  void AddEnvoy(DataHero*& chosen);
  // Gold or food out of the faction's stock.
  void AddGift(Amount kind, int& amount);
  // Gold for a stratagem, which starts from 0 each time.
  void AddBribe(int& amount);
  void AddMonths(int& months);
  void AddButtons();

  Task<> Run(DataGroup& curgroup);

  DataGroup* faction_ = nullptr;

 private:
  struct Term {
    Button* button;
    bool required;
    std::function<std::string()> value;  // empty while it is not chosen
    std::function<Task<>()> pick;
  };

  void AddTerm(const char* term, std::string_view key, bool required, std::function<std::string()> value,
               std::function<Task<>()> pick);
  template <typename Record>
  Task<> PickRow(Record*& chosen, std::vector<Record*> offered, TableModel (*table)(const std::vector<Record*>&));
  Task<> PickAmount(int& amount, int initial, int min, int max, int pool, Amount kind);
  void ReFreshUI();

  std::string m_text_default;
  ui_listv3& table_;
  l1_ui_calc& picker_;
  std::vector<Term> terms_;
  std::optional<std::size_t> asked_;
  Button* m_btn_ok = nullptr;
};

// Each `Show` starts from a fresh record and ends on OK or Back.

class ui_jiemeng : public TermsDialog {
 public:
  ui_jiemeng(ui_listv3& table, l1_ui_calc& picker);
  Task<> Show(DataGroup& curgroup);

  JieMengData m_jiemeng;
};

class ui_WJjingong : public TermsDialog {
 public:
  ui_WJjingong(ui_listv3& table, l1_ui_calc& picker);
  Task<> Show(DataGroup& curgroup);

  JingongData m_jingong;
};

class ui_WJErhujingshi : public TermsDialog {
 public:
  ui_WJErhujingshi(ui_listv3& table, l1_ui_calc& picker);
  Task<> Show(DataGroup& curgroup);

  ErhuData m_erhu;
};

class ui_WJQuhutunlang : public TermsDialog {
 public:
  ui_WJQuhutunlang(ui_listv3& table, l1_ui_calc& picker);
  Task<> Show(DataGroup& curgroup);

  QuhuData m_quhu;
};

}  // namespace quorvel
