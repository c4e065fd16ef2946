/*
 * Checks and sends a problem report, with a save attached on request. Opening the form resets the
 * text and the attachment; submitting checks the input, asks for confirmation, gathers the fields
 * and posts them, then turns the answer into a notice. The steps run as tasks that wait for the
 * player and the network without blocking the frame. The form closes only after the server has
 * accepted the report, so a failed one can be sent again as it stands.
 */
#include "menus/feedback.h"

#include <locale.h>
#include <wctype.h>

#include "core/services/release_version.h"
#include "core/storage/game_db.h"
#include "engine/base/utf8.h"
#include "menus/server_reply.h"

namespace quorvel {
namespace {

constexpr int kHintSeconds = 2, kResultSeconds = 3;
constexpr std::size_t kShortestEnding = 2, kLongestEnding = 6;

bool IsWordCharacter(char32_t character) {
  // The process's own locale may know ASCII only.
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  return character == '_' || (unicode ? iswalnum_l(character, unicode) : iswalnum(character));
}

// A joint is accepted only straight after a word character, and the text must end inside a word.
// So "a.b" passes, while "a..b", ".a", "a-" and an empty text fail.
bool IsJoinedWords(std::u32string_view text) {
  bool in_word = false;
  for (const char32_t character : text) {
    const bool joins = in_word && (character == '-' || character == '.');
    in_word = IsWordCharacter(character);
    if (!in_word && !joins) return false;
  }
  return in_word;
}

}  // namespace

// The split is at the first "@"; a second one lands in the domain and fails there, being neither a
// word character nor a joint.
bool CheckEmailValid(std::string_view email) {
  const std::u32string address = DecodeUtf8(email);
  const std::size_t at = address.find('@');
  if (at == address.npos) return false;
  const std::u32string domain = address.substr(at + 1);
  const std::size_t last_joint = domain.find_last_of(U".-");
  // The last joint has to be a dot, so "a.b-cd" is refused although its words are well joined.
  if (last_joint == domain.npos || domain[last_joint] != '.') return false;
  // Counts the characters after the last dot: "a.bcd" has five characters and its dot at index 1,
  // which gives 5 - 1 - 1 = 3.
  const std::size_t ending = domain.size() - last_joint - 1;
  return ending >= kShortestEnding && ending <= kLongestEnding && IsJoinedWords(address.substr(0, at)) &&
         IsJoinedWords(domain);
}

FeedbackForm::FeedbackForm()
    : Sheet(LANG::str("MENU_FEEDBACK"), [this] { Dismiss(); }),
      m_uiconfirm(Add<ui_confirm>("confirm")),
      m_ui_sysinfo(Add<ui_sysinfo>("sysinfo")) {
  AddText(panel, "email_caption", LANG::str("FEEDBACK_EMAIL"), theme::kCaption);
  m_if_email = &AddInputField(panel, "email");
  AddText(panel, "description_caption", LANG::str("FEEDBACK_DESCRIPTION"), theme::kCaption);
  m_if_descript = &AddInputField(panel, "description", InputField::Kind::Lines);
  m_if_descript->Extent(0);
  Row& attachment = AddRow(panel, "attachment");
  m_tg_send_save = &AddToggle(attachment, "attach", LANG::str("FEEDBACK_ATTACH"));
  m_dp_save_idx = &AddDropdown(attachment, "save", {});
  m_btn_submit = &AddMainButton(panel, "submit", LANG::str("FEEDBACK_SEND"),
                                WithSound([this] { StartAsync([this] { return Submit(); }); }));

  m_ui_sysinfo.anchor_min.y = m_ui_sysinfo.anchor_max.y = kCentre.y;
  ListSaves();
  // Each switch returns the picker to its first entry, no save, so that a slot picked earlier is
  // not attached unnoticed.
  m_tg_send_save->on_changed = [this](bool on) {
    ui_tool::setButtonState(*m_dp_save_idx, on);
    m_dp_save_idx->SetValue(0);
  };
}

// Empty slots are skipped, so a row of the picker is not a slot number. With saves in slots 1 and
// 4, `slots_` is 0, 1, 4 and row 2 means slot 4; both lists must grow together.
void FeedbackForm::ListSaves() {
  std::vector<std::string> entries{LANG::str("FEEDBACK_NO_SAVE")};
  slots_ = {0};
  for (int slot = 1; slot <= SysConfig::SAVE_SLOT_NUM; ++slot) {
    if (!GameDB::SaveExist(slot)) continue;
    entries.push_back(LANG::format("FEEDBACK_SAVE_SLOT", slot));
    slots_.push_back(slot);
  }
  m_dp_save_idx->SetOptions(std::move(entries));
}

void FeedbackForm::Open() {
  m_tg_send_save->SetOn(false);
  // Set here as well, so that the picker's state does not depend on whether SetOn calls the
  // handler when the toggle is already off.
  ui_tool::setButtonState(*m_dp_save_idx, false);
  m_if_descript->SetValue(LANG::str("FEEDBACK_TEMPLATE"));
  Present();
}

Task<> FeedbackForm::Submit() {
  if (!CheckEmailValid(m_if_email->Value()) || m_if_descript->Value().empty()) {
    m_ui_sysinfo.ShowSysInfo(LANG::str("FEEDBACK_INCOMPLETE"), kHintSeconds);
    co_return;
  }
  const bool sure = co_await m_uiconfirm.Open(LANG::str("FEEDBACK_SURE"));
  if (!sure) co_return;
  // One report at a time, however impatient the player.
  ui_tool::setButtonState(*m_btn_submit, false);
  // DoSubmit returns normally after a failure too, so the button comes back whatever the outcome.
  co_await DoSubmit();
  ui_tool::setButtonState(*m_btn_submit, true);
}

// A save that cannot be read is sent as an empty text, like no save at all, and the report still
// goes out.
FormFields FeedbackForm::Fields() const {
  const int slot = m_tg_send_save->IsOn() ? slots_[m_dp_save_idx->Value()] : 0;
  const std::string save = slot != 0 ? GameDB::ReadTextFile(GameDB::GetSavePath(slot)).value_or("") : "";
  return {{"email", m_if_email->Value()},
          {"appver", ReleaseVersion::GetDotVersion()},
          {"file", save},
          {"md5", ""},
          {"des", m_if_descript->Value()}};
}

Task<> FeedbackForm::DoSubmit() {
  m_ui_sysinfo.ShowSysInfo(LANG::str("FEEDBACK_PREPARING"), 0);
  const FormFields fields = Fields();
  m_ui_sysinfo.ShowSysInfo(LANG::str("FEEDBACK_SENDING"), 0);
  const std::optional<std::string> body = co_await KARVWWWHelper::Post("/quorvel1/client.php?cmd=feedback", fields);

  // This text stands unless a body arrives; an empty body counts as a network failure too.
  std::string outcome = LANG::str("FEEDBACK_NETWORK_FAILED");
  bool taken = false;
  if (body && !body->empty()) {
    const std::optional<KARVWWWResponse> reply = ReadServerReply(*body);
    // Only a readable reply with code 0 counts as accepted. A code of 7 gives the server error
    // text with the 7 in it, and an unreadable reply has a text of its own.
    taken = reply && reply->rc == 0;
    outcome = taken   ? LANG::str("FEEDBACK_THANKS")
              : reply ? LANG::format("FEEDBACK_SERVER_ERROR", reply->rc)
                      : LANG::str("FEEDBACK_BAD_REPLY");
  }
  // The result is awaited, so the player has had the notice before the form closes.
  co_await m_ui_sysinfo.Open(outcome, kResultSeconds);
  if (taken) Dismiss();
}

}  // namespace quorvel
