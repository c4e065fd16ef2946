#pragma once

#include "ui/toolkit/parts.h"

namespace quorvel {

// The lobby's login form. Its buttons only raise flags, which stay until `open` or the owner clears them.
class ui_login : public Dialog {
 public:
  ui_login();

  void open(const std::string& defusername);
  void close() { Dismiss(); }
  // Exit stays usable either way.
  void EnableInput() { AllowInput(true); }
  void DisableInput() { AllowInput(false); }

  InputField &m_ip_username, &m_ip_password;
  bool OnLogin = false, OnRegister = false, OnExit = false;

 private:
  void AllowInput(bool allowed);

  Button *m_btn_login, *m_btn_register;
};

}  // namespace quorvel
