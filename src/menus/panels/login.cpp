/*
 * Lays out the two fields and three buttons of a login form and turns clicks into flags for the
 * owner to poll; no login happens here.
 */
#include "menus/panels/login.h"

namespace quorvel {

ui_login::ui_login()
    : Dialog(LANG::str("LOGIN_TITLE")),
      m_ip_username(AddInputField(panel, "username", InputField::Kind::Line, LANG::str("LOGIN_USERNAME"))),
      m_ip_password(AddInputField(panel, "password", InputField::Kind::Password, LANG::str("LOGIN_PASSWORD"))) {
  Row& buttons = AddRow(panel, "buttons");
  AddButton(buttons, "exit", LANG::str("UI_BACK"), WithSound([this] { OnExit = true; }));
  m_btn_register =
      &AddButton(buttons, "register", LANG::str("LOGIN_REGISTER"), WithSound([this] { OnRegister = true; }));
  m_btn_login = &AddMainButton(buttons, "login", LANG::str("LOGIN_TITLE"), WithSound([this] { OnLogin = true; }));
}

// Clears the old password and any flag left from last time before the form appears, so that an
// earlier click is not acted on.
void ui_login::open(const std::string& defusername) {
  m_ip_username.SetValue(defusername);
  m_ip_password.SetValue("");
  OnLogin = OnRegister = OnExit = false;
  Present();
}

void ui_login::AllowInput(bool allowed) {
  ui_tool::setButtonState(*m_btn_login, allowed);
  ui_tool::setButtonState(*m_btn_register, allowed);
  m_ip_username.interactable = m_ip_password.interactable = allowed;
  // Takes the focus away too, so that typing does not go on in a disabled field.
  if (!allowed) Stage::Current().input().SetFocus(nullptr);
}

}  // namespace quorvel
