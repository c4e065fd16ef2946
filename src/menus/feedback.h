#pragma once

#include "engine/platform/http.h"
#include "menus/panels/sheet.h"
#include "ui/toolkit/message_boxes.h"
#include "ui/toolkit/notices.h"

namespace quorvel {

// Whether an address is words joined by single "-" or ".", then "@" and a like domain that ends in a dot and a word of
// two to six characters. Takes linear time.
bool CheckEmailValid(std::string_view email);

// The form that sends a problem report, and optionally a save, to the web server.
class FeedbackForm : public Sheet {
 public:
  FeedbackForm();

  // Starts a fresh report; the address stays.
  void Open();

 private:
  void ListSaves();
  Task<> Submit();
  Task<> DoSubmit();
  FormFields Fields() const;

  InputField *m_if_email, *m_if_descript;
  Toggle* m_tg_send_save;
  Dropdown* m_dp_save_idx;
  Button* m_btn_submit;
  ui_confirm& m_uiconfirm;
  ui_sysinfo& m_ui_sysinfo;
  std::vector<int> slots_;  // for each entry of the picker; 0 for none
};

}  // namespace quorvel
