/*
 * Builds the lobby's panels: the status veil, the cell for one listed room, and the dialogs that
 * create, join or describe a room. The dialogs share one pattern: opening one presents it, clears
 * its flags and fills it in, then waits frame by frame until a button's callback raises a flag,
 * and closes before giving the result. Seats are addressed by index throughout, and the values
 * held in them tell closed, free, computer and user seats apart. The create dialog gathers its
 * choices in m_param, while the join dialog shows a room's settings and returns the seat that was
 * picked.
 */
#include "multiplayer/lobby/room_panels.h"

#include <charconv>
#include <cstdlib>

#include "engine/base/format.h"
#include "multiplayer/client.h"

namespace quorvel {
namespace {

constexpr float kCaptionWidth = 60;

// The caption's fixed width makes the fields of successive rows start at the same place. The row
// is returned for the caller to add its field or buttons to.
Row& AddFormRow(Node& parent, const std::string& name, std::string_view caption_key) {
  Row& row = AddRow(parent, name + "_row");
  AddText(row, "caption", LANG::str(caption_key), theme::kCaption).Extent(kCaptionWidth);
  return row;
}

// For cells of fixed height: long text is cut with an ellipsis instead of wrapping into a second
// line, and with rich off a host's name is shown as it is written.
Text& AddCellText(Node& row, std::string name, const TextStyle& style, Vec2 align = kLeft) {
  Text& text = AddText(row, std::move(name), "", style, align);
  text.rich = text.wrap = false;
  text.ellipsis = true;
  return text;
}

// The seat buttons: the attackers' row above the defenders'.
struct SeatButtons {
  Button *attacker_1, *attacker_2, *defender_1, *defender_2;
};

// Calls click four times while building, once per seat, to make that button's action. The two
// dialogs thus share the layout and differ in what a press does.
SeatButtons AddSeats(Node& panel, const std::function<Action(int seat)>& click) {
  SeatButtons seats{};
  Row& attackers = AddFormRow(panel, "attackers", "ROOM_ATTACKERS");
  seats.attacker_1 = &AddButton(attackers, "attacker_1", "", click(kFirstAttacker));
  seats.attacker_2 = &AddButton(attackers, "attacker_2", "", click(kSecondAttacker));
  Row& defenders = AddFormRow(panel, "defenders", "ROOM_DEFENDERS");
  seats.defender_1 = &AddButton(defenders, "defender_1", "", click(kFirstDefender));
  seats.defender_2 = &AddButton(defenders, "defender_2", "", click(kSecondDefender));
  return seats;
}

// Counts those of the given seats that are not closed, whoever sits there. An index past the end
// of a short list counts as closed. With one defender's seat closed and the other three not, the
// attackers give 2 and the defenders 1, which the cell shows as 2/1.
int OpenSeats(const std::vector<int>& seats, std::initializer_list<int> indexes) {
  int count = 0;
  for (const int i : indexes) count += i < static_cast<int>(seats.size()) && seats[i] != kSeatClosed;
  return count;
}

// A list of names shorter than the seats gives an empty name instead of reading past its end.
std::string SeatName(const RoomMeta& room, int seat) {
  return seat < static_cast<int>(room.displaynames.size()) ? room.displaynames[seat] : "";
}

}  // namespace

// --- ui_lobby_status ---

ui_lobby_status::ui_lobby_status()
    : Image(theme::kVeil), m_text(AddText(*this, "status_text", "", theme::kHeading, kCentre)) {
  constexpr float kEdge = 6;
  // Leaves a strip free at the top, the title's height plus an edge of 6 above and below, so the
  // page's bar with Back and logout is not covered.
  Fill({0, 2 * kEdge + theme::kTitleHeight, 0, 0});
  // What lies under the veil cannot be pressed while it is shown, so whoever shows it must also
  // close it.
  blocks_input = true;
  m_text.Place(kCentre, {}, {220, 0}).fit_height = true;
  m_text.wrap = true;
  SetActive(false);
}

// May be called while the veil is already up: the new words replace the old ones, as when a late
// list is asked for again.
void ui_lobby_status::Show(std::string text) {
  m_text.text = std::move(text);
  Raise(*this);
}

// --- hall_room_cell ---

hall_room_cell::hall_room_cell() : Button(theme::RowButton(false)) {
  Extent(kHeight);
  Column& lines = Add<Column>("lines", 0, Insets{6, 2});
  lines.Fill();
  Row& first = AddRow(lines, "first", theme::kRowHeight);
  m_text_roomid = &AddCellText(first, "roomid", theme::kCaption);
  m_text_room_name = &AddCellText(first, "room_name", theme::kHeading);
  m_text_vs = &AddCellText(first, "vs", theme::kBody, kRight);
  m_text_pub = &AddCellText(first, "pub", theme::kCaption, kRight);
  m_text_roomid->Extent(30);
  m_text_vs->Extent(30);
  m_text_pub->Extent(34);
  Row& second = AddRow(lines, "second", theme::kLine - 2);
  m_text_armys = &AddCellText(second, "armys", theme::kSmall);
  m_text_turntime = &AddCellText(second, "turntime", theme::kSmall);
  m_text_observer = &AddCellText(second, "observer", theme::kSmallCaption);
  m_text_players = &AddCellText(second, "players", theme::kSmall, kRight);
  m_text_armys->Extent(50);
  m_text_turntime->Flex(2);
  // These words do not change from room to room; SetRoomInfo shows or hides them.
  m_text_observer->text = LANG::str("ROOM_OBSERVER");
  m_text_players->Extent(34);
}

// Cells are reused for other rooms, so each text that depends on the room is set anew here; one
// left out would still show the room before.
void hall_room_cell::SetRoomInfo(const RoomMeta& roommeta) {
  // The lobby compares this id with its selection when it marks the chosen cell.
  m_room_id = roommeta.roomid;
  name = Format("room_{0}", roommeta.roomid);
  m_text_roomid->text = std::to_string(roommeta.roomid);
  m_text_turntime->text = LANG::format("LOBBY_TURN_TIME", roommeta.turntime);
  m_text_room_name->text = roommeta.hostname;
  m_text_pub->text = LANG::str(roommeta.pub ? "LOBBY_PUBLIC" : "LOBBY_PRIVATE");
  m_text_armys->text = LANG::format("LOBBY_ARMY_COUNT", roommeta.armynum);
  m_text_observer->SetActive(roommeta.observer);
  const std::vector<int>& seats = roommeta.userids;
  m_text_vs->text = Format("{0}/{1}", OpenSeats(seats, {kFirstAttacker, kSecondAttacker}),
                           OpenSeats(seats, {kFirstDefender, kSecondDefender}));
  // Every state but waiting is shown as being in battle, and the count of players gives way to
  // those words.
  if (roommeta.state != static_cast<int>(ROOMSTATE::WAITING)) {
    m_text_players->text = LANG::str("LOBBY_IN_BATTLE");
  } else {
    int taken = 0;
    // Only ids above zero count as players. Two of them in a room with one closed seat read 2/3.
    for (const int seat : seats) taken += seat > 0;
    m_text_players->text = Format("{0}/{1}", taken, OpenSeats(seats, {0, 1, 2, 3}));
  }
}

void hall_room_cell::SetSelected(bool e) { SetSkin(theme::RowButton(e)); }

// --- ui_create_room ---

ui_create_room::ui_create_room()
    : Dialog(LANG::str("ROOM_CREATE_TITLE"), 240),
      m_ip_password(AddInputField(AddFormRow(panel, "password", "ROOM_PASSWORD"), "password",
                                  InputField::Kind::Password, LANG::str("ROOM_PASSWORD_HINT"))),
      m_ip_armynum(AddInputField(AddFormRow(panel, "armynum", "ROOM_ARMIES"), "armynum", InputField::Kind::Integer)),
      m_ip_turntime(
          AddInputField(AddFormRow(panel, "turntime", "ROOM_TURN_TIME"), "turntime", InputField::Kind::Integer)) {
  m_tg_observer = &AddToggle(panel, "observer", LANG::str("ROOM_ALLOW_OBSERVER"));
  // The outer function runs once per seat while the dialog is built; the inner one runs on each
  // press and moves that seat to its next occupant.
  const SeatButtons seats = AddSeats(panel, [this](int seat) {
    return WithSound([this, seat] {
      // Points at the m_param field behind the pressed seat, so the step and the redraw below are
      // written once for the four seats.
      int* value = nullptr;
      switch (seat) {
        case kFirstAttacker:
          value = &m_param.uid_attacker_1;
          break;
        case kFirstDefender:
          value = &m_param.uid_defender_1;
          break;
        case kSecondAttacker:
          value = &m_param.uid_attacker_2;
          break;
        default:
          value = &m_param.uid_defender_2;
      }
      *value = NextPlayer(*value);
      // The redraw renews the seat's label and decides again whether OK may be pressed.
      UpdateUI();
    });
  });
  m_btn_attacker_1 = seats.attacker_1;
  m_btn_attacker_2 = seats.attacker_2;
  m_btn_defender_1 = seats.defender_1;
  m_btn_defender_2 = seats.defender_2;
  Text& hint = AddText(panel, "seat_hint", LANG::str("ROOM_SEAT_HINT"), theme::kSmallCaption);
  hint.wrap = true;
  const Choice choice = AddOkBack(WithSound([this] { OnOk = true; }), WithSound([this] { OnBack = true; }));
  m_btn_ok = &choice.ok;
  m_btn_back = &choice.back;

  m_ip_password.on_changed = [this](const std::string& text) { m_param.password = text; };
  // Clamped when the edit ends, not on each key, so a number can be typed digit by digit. Armies
  // go from 1 to 10, the turn time below from 5 to 60; note that max comes before min in the call.
  m_ip_armynum.on_end_edit = [this](const std::string& text) { m_param.armynum = clampIntInRange(text, 10, 1); };
  m_ip_turntime.on_end_edit = [this](const std::string& text) { m_param.turntime = clampIntInRange(text, 60, 5); };
  m_tg_observer->on_changed = [this](bool on) { m_param.observer = on; };
}

// Gives 0 while nobody is logged in, as the lobby's own method does.
int ui_create_room::UserId() {
  return MultiplayClient::Inst && MultiplayClient::Inst->usermeta ? MultiplayClient::Inst->usermeta->uid : 0;
}

// Turns typed text into a number within min and max. Blank, malformed or overflowing text gives
// max, not min. For armies, " +7 " gives 7, "0" gives 1, "99" gives 10, and "3x" or an empty field
// gives 10.
int ui_create_room::clampIntInRange(const std::string& text, int max, int min) {
  std::size_t begin = text.find_first_not_of(" \t\r\n");
  const std::size_t end = text.find_last_not_of(" \t\r\n");
  if (begin == std::string::npos) return max;
  // std::from_chars takes a minus sign but no plus, so a leading plus is skipped by hand.
  if (text[begin] == '+') ++begin;
  int value = 0;
  const char* first = text.data() + begin;
  // end is the index of the last character that counts, while from_chars wants the place after it.
  const char* last = text.data() + end + 1;
  const auto [stop, error] = std::from_chars(first, last, value);
  // Stopping short of last means something follows the digits, as in "3x"; such text is refused as
  // a whole instead of being read as 3.
  if (error != std::errc() || stop != last || first == last) return max;
  return value < min ? min : value > max ? max : value;
}

// Steps a seat through its occupants: the user, the computer, free, closed, and the user again.
// Four presses come back to the start. A value outside this round also leads to the user.
int ui_create_room::NextPlayer(int value) {
  const int user = UserId();
  if (value == user) return kSeatComputer;
  if (value == kSeatFree) return kSeatClosed;
  if (value == kSeatComputer) return kSeatFree;
  return user;
}

// The special values are tested before the user's id, so they keep their own words. The id of
// somebody else is shown as a bare number.
std::string ui_create_room::Player2Str(int value) {
  if (value == kSeatClosed) return LANG::str("SEAT_CLOSED");
  if (value == kSeatComputer) return "AI";
  if (value == kSeatFree) return LANG::str("SEAT_FREE");
  if (value == UserId()) return LANG::str("SEAT_ME");
  return std::to_string(value);
}

// Shows the whole of m_param. It must hold the wanted values before the call, since the fields are
// filled from it and report back into it.
void ui_create_room::UpdateUI() {
  // Setting the fields reports changes, which store what they show.
  m_tg_observer->SetOn(m_param.observer);
  m_ip_password.SetValue(m_param.password);
  m_ip_armynum.SetValue(std::to_string(m_param.armynum));
  m_ip_turntime.SetValue(std::to_string(m_param.turntime));
  m_btn_attacker_1->label.text = Player2Str(m_param.uid_attacker_1);
  m_btn_attacker_2->label.text = Player2Str(m_param.uid_attacker_2);
  m_btn_defender_1->label.text = Player2Str(m_param.uid_defender_1);
  m_btn_defender_2->label.text = Player2Str(m_param.uid_defender_2);
  const int user = UserId();
  const auto seats = m_param.Seats();
  // The user may sit in any of the four seats, but has to sit somewhere.
  const bool user_seated = std::find(seats.begin(), seats.end(), user) != seats.end();
  // OK also needs both first seats to hold more than a free seat, so neither side is without its
  // first player. The second seats may stay free or closed.
  ui_tool::setButtonState(*m_btn_ok,
                          user_seated && m_param.uid_attacker_1 > kSeatFree && m_param.uid_defender_1 > kSeatFree);
}

Task<std::optional<MultiplayCreateRoomParam>> ui_create_room::open() {
  Present();
  // Cleared before the wait, or a press left from the last time would end the dialog at once.
  OnOk = OnBack = false;
  // Starts from the defaults each time, so nothing typed or chosen in an earlier visit is carried
  // over.
  m_param = MultiplayCreateRoomParam{};
  UpdateUI();
  while (!OnOk && !OnBack) co_await NextFrame();
  // An edit that is still open ends with the dialog.
  m_param.armynum = clampIntInRange(m_ip_armynum.Value(), 10, 1);
  // Read from the field itself, because on_end_edit may not have run for an edit in progress.
  // Doing so before the focus is taken away does not depend on when that event comes.
  m_param.turntime = clampIntInRange(m_ip_turntime.Value(), 60, 5);
  Stage::Current().input().SetFocus(nullptr);
  close();
  // Back gives no value, so the caller can tell it from a room with default settings. If both
  // flags were raised in one frame, OK wins.
  if (!OnOk) co_return std::nullopt;
  co_return m_param;
}

// --- ui_join_room ---

ui_join_room::ui_join_room()
    : Dialog("", 240),
      m_text_title(AddText(panel, "title", "", theme::kTitle, kCentre)),
      m_ip_password(
          AddInputField(AddFormRow(panel, "password", "ROOM_PASSWORD"), "password", InputField::Kind::Password)),
      m_ip_army_num(AddInputField(AddFormRow(panel, "armynum", "ROOM_ARMIES"), "armynum", InputField::Kind::Integer)),
      m_ip_turn_num(
          AddInputField(AddFormRow(panel, "turntime", "ROOM_TURN_TIME"), "turntime", InputField::Kind::Integer)) {
  m_text_title.wrap = true;
  m_tg_observer = &AddToggle(panel, "observer", LANG::str("ROOM_ALLOW_OBSERVER"));
  const SeatButtons seats = AddSeats(panel, [this](int seat) {
    // A press just raises the flag of its seat; Open finds it in its loop and turns it into the
    // seat's index.
    return WithSound([this, seat] {
      switch (seat) {
        case kFirstAttacker:
          OnAttacker1 = true;
          break;
        case kSecondAttacker:
          OnAttacker2 = true;
          break;
        case kFirstDefender:
          OnDefender1 = true;
          break;
        default:
          OnDefender2 = true;
      }
    });
  });
  m_btn_attacker_1 = seats.attacker_1;
  m_btn_attacker_2 = seats.attacker_2;
  m_btn_defender_1 = seats.defender_1;
  m_btn_defender_2 = seats.defender_2;
  Row& row = AddRow(panel, "choice");
  m_btn_back = &AddButton(row, "back", LANG::str("UI_BACK"), WithSound([this] { OnBack = true; }));
  // The room's settings are fixed by its host, so these fields are greyed and take no input. The
  // password field is left out here, since Open decides it for each room.
  m_ip_army_num.interactable = m_ip_turn_num.interactable = m_tg_observer->interactable = false;
  m_ip_army_num.grey = m_ip_turn_num.grey = m_tg_observer->grey = true;
}

// Sets one seat button from who sits there: a closed seat is switched off, one up to kSeatFree
// offers to join, and a higher value shows the occupant's name.
void ui_join_room::SetButtonState(Button& btn, int uid, const std::string& displayname) {
  if (uid == kSeatClosed) {
    ui_tool::setButtonState(btn, false);
    btn.label.text = LANG::str("SEAT_CLOSED");
  } else if (uid <= kSeatFree) {
    ui_tool::setButtonState(btn, true);
    btn.label.text = LANG::str("LOBBY_JOIN");
  } else {
    ui_tool::setButtonState(btn, true);
    // Set after setButtonState, which would otherwise switch it on again: a taken seat gets the
    // state of an enabled button but cannot be pressed.
    btn.interactable = false;
    btn.label.text = displayname;
  }
}

// Resolves to the index of the picked seat, or -1 for Back. It works on its own copy of the room,
// so pushes that change the lobby's list meanwhile do not alter what is shown.
Task<int> ui_join_room::Open(RoomMeta rm) {
  Present();
  OnBack = OnAttacker1 = OnAttacker2 = OnDefender1 = OnDefender2 = false;
  m_text_title.text = LANG::format("ROOM_JOIN_TITLE", rm.hostname);
  // Emptied on opening and not on closing, because the lobby reads the password after this dialog
  // has closed.
  m_ip_password.SetValue("");
  // A public room needs no password, so its field is locked and greyed.
  m_ip_password.interactable = !rm.pub;
  m_ip_password.grey = rm.pub;
  // Only shown: the room's own settings.
  m_ip_army_num.SetValue(std::to_string(rm.armynum));
  m_ip_turn_num.SetValue(std::to_string(rm.turntime));
  m_tg_observer->SetOn(rm.observer);
  // A room that lists fewer than four seats has the missing ones treated as closed, so they cannot
  // be picked.
  const auto seat = [&rm](int i) { return i < static_cast<int>(rm.userids.size()) ? rm.userids[i] : kSeatClosed; };
  SetButtonState(*m_btn_attacker_1, seat(kFirstAttacker), SeatName(rm, kFirstAttacker));
  SetButtonState(*m_btn_defender_1, seat(kFirstDefender), SeatName(rm, kFirstDefender));
  SetButtonState(*m_btn_attacker_2, seat(kSecondAttacker), SeatName(rm, kSecondAttacker));
  SetButtonState(*m_btn_defender_2, seat(kSecondDefender), SeatName(rm, kSecondDefender));
  int result = 0;
  while (true) {
    // Flags raised in the same frame are taken in this order, seats before Back; those not taken
    // are cleared by the next Open.
    if (std::exchange(OnAttacker1, false)) {
      result = kFirstAttacker;
    } else if (std::exchange(OnAttacker2, false)) {
      result = kSecondAttacker;
    } else if (std::exchange(OnDefender1, false)) {
      result = kFirstDefender;
    } else if (std::exchange(OnDefender2, false)) {
      result = kSecondDefender;
    } else if (std::exchange(OnBack, false)) {
      result = -1;
    } else {
      // With no flag raised, it waits one frame and looks again; continue skips the break that
      // ends the loop for a found choice.
      co_await NextFrame();
      continue;
    }
    break;
  }
  Stage::Current().input().SetFocus(nullptr);
  Close();
  co_return result;
}

// --- ui_room_detail ---

ui_room_detail::ui_room_detail()
    : Dialog("", 232),
      m_text_title(AddText(panel, "title", "", theme::kTitle, kCentre)),
      m_text_detail(AddText(panel, "detail", "", theme::kBody)),
      m_text_password_title(AddText(panel, "password_title", LANG::str("ROOM_PASSWORD"), theme::kCaption)),
      m_ip_passowrd(AddInputField(panel, "password", InputField::Kind::Password)) {
  m_text_detail.wrap = true;
  const Choice choice = AddOkBack(WithSound([this] { OnOk = true; }), WithSound([this] { OnBack = true; }));
  m_btn_ok = &choice.ok;
  m_btn_back = &choice.back;
}

// Shows one room's settings and players and resolves to true for OK, false for Back. A password
// typed here is not part of the result; it stays in m_ip_passowrd.
Task<bool> ui_room_detail::open(RoomMeta room, bool join) {
  OnOk = OnBack = false;
  Present();
  m_btn_ok->label.text = join ? LANG::str("LOBBY_JOIN") : UITextTranslate("LOBBY_ENTER", "進入");
  m_text_title.text = LANG::format("ROOM_OF", SeatName(room, kFirstAttacker));
  std::string detail = LANG::format("ROOM_ARMY_COUNT", room.armynum) + "\n" +
                       LANG::format("LOBBY_TURN_TIME", room.turntime) + "\n" + LANG::str("ROOM_ATTACKER_LIST") + "\n";
  const auto line = [&](int seat) {
    // Adds a line for a seat that has an entry in the names, even an empty one, and skips a seat
    // beyond the list. The calls below must follow the order of the text, since they append to
    // detail.
    if (seat < static_cast<int>(room.displaynames.size())) detail += room.displaynames[seat] + "\n";
  };
  line(kFirstAttacker);
  line(kSecondAttacker);
  detail += LANG::str("ROOM_DEFENDER_LIST") + "\n";
  line(kFirstDefender);
  line(kSecondDefender);
  m_text_detail.text = detail;
  // Asked for just when joining a room that is not public. Entering a room, or joining a public
  // one, hides both the caption and the field.
  const bool password = join && !room.pub;
  m_text_password_title.SetActive(password);
  m_ip_passowrd.SetActive(password);
  while (!OnOk && !OnBack) co_await NextFrame();
  close();
  co_return OnOk;
}

}  // namespace quorvel
