#pragma once

#include <string>
#include <vector>

#include "menus/panels/login.h"
#include "multiplayer/client.h"
#include "multiplayer/lobby/room_panels.h"
#include "ui/toolkit/message_boxes.h"
#include "ui/toolkit/notices.h"

namespace quorvel {

// The scene "multiplayl1": logs in to the room server, lists the rooms and keeps them current from the server's
// pushes, and creates, joins, quits and enters rooms. Buttons only raise flags, which one loop handles in order.
class MultiplayL1 : public Page {
 public:
  static constexpr const char* kScene = "multiplayl1";
  static constexpr const char* DB_AUTH_USERNAME = "auth.username";
  static constexpr const char* DB_AUTH_AUTHCODE = "auth.authcode";

  MultiplayL1();
  ~MultiplayL1() override;

  // Where the register button leads.
  static std::string RegisterPage();

  Task<> connect();
  Task<> FetchRoomList();
  Task<> Loop();
  void OnNotifyMessage(const Json& msg);
  void ProcessRoomList();
  void RefreshRoomList();
  void RefreshBtns();
  void RefreshSelect();
  void DisableInput();
  void EnableInput();
  void UpdateNetworkTransData();
  static void BackToStartScene();

  ui_login& m_ui_login;
  ui_create_room& m_ui_create_room;
  ui_join_room& m_ui_join_room;
  ui_msgbox& m_ui_msgbox;
  ui_confirm& m_ui_confirm;
  ui_lobby_status& m_ui_status;
  ScrollView* m_sr;
  Button *m_btn_enter, *m_btn_back, *m_btn_logout;
  ui_sysinfo& m_ui_sysinfo;
  Text* m_text_username;
  Toggle *m_tg_halllist, *m_tg_mylist;
  Text *m_text_hall_game_num, *m_text_my_game_num;
  Text* m_text_network_trans;
  Button *m_btn_create, *m_btn_join, *m_btn_quit;
  std::vector<hall_room_cell*> m_room_cell_list;
  std::vector<RoomMeta> m_room_list, m_hall_room_list, m_my_room_list;
  bool m_halllist_mode = true;
  int m_selected_room_id = -1;
  bool OnCreate = false, OnJoin = false, OnQuit = false, OnEnter = false, OnLogout = false, OnRoomListMode = false;

 private:
  void Awake() override;
  void Start() override;
  Task<> Run();
  Task<> CreateFlow();
  Task<> JoinFlow();
  Task<> QuitFlow();
  // Tells how a flow's request ended, once the server has said it, and lifts the status overlay.
  Task<> Report(std::string success, std::string failure);
  // The connection is gone: asks whether to connect again, which opens the lobby anew, or to leave.
  Task<> ConnectionLost();
  Task<std::optional<UserMeta>> LoginRetrying(std::string username, std::string password, std::string code, int ver);
  void OnFocus(bool focused);
  const RoomMeta* FindRoom(int roomid) const;
  int UserId() const;

  Subscription listening_, focus_, errors_;
  bool lost_ = false;
  std::string lost_words_;  // said with the question of a lost connection
};

}  // namespace quorvel
