#include "core/services/release_version.h"
#include "drivers/tour/tour.h"
#include "engine/platform/credentials.h"
#include "multiplayer/client.h"
#include "multiplayer/lobby/lobby.h"
#include "multiplayer/support/fake_lobby.h"

// The lobby of online battles against a room server on this machine: the login, the room lists and both dialogs.
namespace quorvel {
namespace {

void Walk(TourPass& pass) {
  credentials::UseMemoryOnly();
  FakeLobby lobby;
  for (const std::string& name : lobby.Nicknames()) pass.outside_names.insert(name);
  pass.outside_names.insert("liu");  // the user name typed below
  Tour tour(pass);
  tour.stage().RegisterScene("multiplayl2", [](Node&) {});
  tour.awaits_network = [] { return MultiplayClient::Inst && MultiplayClient::Inst->AwaitsNetwork(); };
  ReleaseVersion::Instance().cfg = ServerCfg{.multiplay = ServerMultiplay{"127.0.0.1", lobby.server.Port()}};
  tour.ToStartMenu().Tap("agree").Tap("multiplayer").UntilShown("login/username");
  tour.Type("login/username", "liu");
  tour.Look("lobby_login").Type("login/password", "pw");
  // A login held back is tried again by itself, counting the seconds down.
  lobby.HoldBackLogins(1, 3);
  tour.Tap("login/login").Until([&] { return tour.Says(LANG::format("NET_LOGIN_RETRY_THROTTLED", 3)); });
  tour.Seconds(1.2f);
  tour.Look("lobby_login_retry");
  tour.Until([&] { return tour.Shown("room_5") && !tour.Shown("status"); });
  tour.Look("lobby_logged_in").Seconds(3);
  tour.Tap("room_5");
  tour.Look("lobby_rooms").Tap("join").UntilShown("join_room/attacker_2");
  tour.Look("lobby_join").Tap("join_room/back").Tap("create").UntilShown("create_room/attacker_1");
  tour.Tap("create_room/attacker_1").Tap("create_room/attacker_1").Tap("create_room/defender_1");
  tour.Look("lobby_create").Tap("create_room/back").Tap("my_list").UntilShown("room_6").Tap("room_6");
  tour.Look("lobby_my_rooms");

  // The server stops answering: a creation waits for its late answer, and a room list is asked again.
  MultiplayClient::Inst->request_timeout = 2;
  lobby.Pause();
  tour.Tap("create").Tap("create_room/attacker_1").Tap("create_room/attacker_1");
  tour.Tap("create_room/defender_1").Tap("create_room/defender_1").Tap("create_room/defender_1");
  tour.Tap("create_room/ok").Until([&] { return tour.Says(LANG::str("NET_ANSWER_LATE")); });
  tour.Look("lobby_answer_late");
  lobby.Resume();
  tour.Until([&] { return tour.Says(LANG::str("LOBBY_CREATE_OK")); });
  tour.Look("lobby_created").Seconds(3);
  lobby.Pause();
  tour.stage().LoadScene(MultiplayL1::kScene);
  tour.Until([&] { return tour.Says(LANG::str("LOBBY_ROOMS_LATE")); });
  tour.Look("lobby_rooms_late");
  lobby.Resume();
  tour.Until([&] { return !tour.Shown("status"); }).Seconds(3);
  lobby.server.Drop();
  tour.UntilShown("confirm");
  tour.Look("lobby_connection_lost");
}

const TourRoute route("lobby", Walk);

}  // namespace
}  // namespace quorvel
