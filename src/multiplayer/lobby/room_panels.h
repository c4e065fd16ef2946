#pragma once

#include <array>
#include <optional>
#include <string>

#include "multiplayer/wire/records.h"
#include "ui/toolkit/parts.h"

// The panels of the lobby around its room list. Their buttons only raise flags, which an opening clears; the open
// operations poll them once a frame.
namespace quorvel {

// A full-screen line saying what the lobby waits for. It lies below the title bar, so Back stays usable.
class ui_lobby_status : public Image {
 public:
  ui_lobby_status();

  void Show(std::string text);
  void Close() { SetActive(false); }

  Text& m_text;
};

// One row of the room list.
class hall_room_cell : public Button {
 public:
  static constexpr float kHeight = 34;

  hall_room_cell();

  void SetRoomInfo(const RoomMeta& roommeta);
  void SetSelected(bool e);

  Text *m_text_roomid, *m_text_room_name, *m_text_vs, *m_text_pub, *m_text_armys, *m_text_turntime, *m_text_players,
      *m_text_observer;
  int m_room_id = 0;
};

// The create dialog: room password, army count, turn time, observer flag and the four seats.
class ui_create_room : public Dialog {
 public:
  ui_create_room();

  // The parameters on OK, nothing on Back. Every opening starts from the starting values.
  Task<std::optional<MultiplayCreateRoomParam>> open();
  void close() { Dismiss(); }

  // The logged-in user's id, which the seats compare with.
  static int UserId();
  // The text as a decimal integer within min..max; max when it is no such integer.
  static int clampIntInRange(const std::string& text, int max, int min);
  static int NextPlayer(int value);
  static std::string Player2Str(int value);
  void UpdateUI();

  InputField &m_ip_password, &m_ip_armynum, &m_ip_turntime;
  Toggle* m_tg_observer;
  Button *m_btn_attacker_1, *m_btn_attacker_2, *m_btn_defender_1, *m_btn_defender_2;
  Button *m_btn_ok, *m_btn_back;
  bool OnOk = false, OnBack = false;
  MultiplayCreateRoomParam m_param;

 private:
  int& SeatOf(Button* button);
};

// The join dialog: the choice of a free seat, and the password of a private room.
class ui_join_room : public Dialog {
 public:
  ui_join_room();

  // The seat index 0..3, or -1 for Back.
  Task<int> Open(RoomMeta rm);
  void Close() { Dismiss(); }
  static void SetButtonState(Button& btn, int uid, const std::string& displayname);

  Text& m_text_title;
  InputField &m_ip_password, &m_ip_army_num, &m_ip_turn_num;
  Toggle* m_tg_observer;
  Button *m_btn_attacker_1, *m_btn_attacker_2, *m_btn_defender_1, *m_btn_defender_2, *m_btn_back;
  bool OnAttacker1 = false, OnAttacker2 = false, OnDefender1 = false, OnDefender2 = false, OnBack = false;
};

// A room's details, with OK to join or enter it.
class ui_room_detail : public Dialog {
 public:
  ui_room_detail();

  Task<bool> open(RoomMeta room, bool join);
  void close() { Dismiss(); }

  Button *m_btn_ok, *m_btn_back;
  Text &m_text_title, &m_text_detail, &m_text_password_title;
  InputField& m_ip_passowrd;
  bool OnOk = false, OnBack = false;
};

}  // namespace quorvel
