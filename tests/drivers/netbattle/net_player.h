#pragma once

#include <array>
#include <string>
#include <vector>

#include "drivers/game/game_driver.h"
#include "multiplayer/battle/multiplayer_l2.h"
#include "multiplayer/client.h"

namespace quorvel {

// A player of networked battles on a real connection to a room server, by taps: from the start menu through the
// lobby's login, create, join and enter to the battle's end.
class NetPlayer {
 public:
  static constexpr float kPatience = 120;  // seconds of real time for the other side's turn

  // Boots to the start menu, with the room server in the configuration.
  NetPlayer(GameDriver& game, int port);

  // The first password login of a name makes the account.
  void LogIn(const std::string& name, const std::string& password);
  // Gives the new room's id.
  int CreateRoom(std::array<int, kSeats> seats, int armynum);
  void Join(int room, int seat);
  // Loads the battle and waits until it has the room information.
  MultiplayerL2& Enter(int room);

  // Plays until the battle is over and the lobby is loaded, or until `stop` holds at the start of one of its turns.
  // After every playback with no command open it compares its armies with the server's.
  void Play(const std::function<bool()>& stop = {});

  int uid() const;
  MultiplayClient& client();
  MultiplayerL2& battle() { return *MultiplayerL2::Instance(); }

  int turns = 0, stratagems = 0, attacks = 0, moves = 0;
  int stratagems_offered = 0;  // menus that offered one
  int attacks_offered = 0;     // menus that offered an attack on an enemy
  int comparisons = 0;
  std::vector<std::string> mismatches;
  bool over = false, won = false;
  // Its user-state notices, as shown.
  std::vector<std::string> notices;

 private:
  template <typename T>
  T Await(Task<T> task);
  void PlayTurn();
  void Command(l2_ui_army& army);
  // Taps the first target mark; false when there is none.
  bool TapTarget();
  void TapCell(GRIDXY cell);
  void AwaitQuiet();
  bool Quiet();
  void Compare();
  std::vector<GRIDXY> Marks(std::string_view kind);

  static MultiplayClient* Inst();

  GameDriver& game_;
  int room_ = 0;
  int compared_at_ = -1;
};

}  // namespace quorvel
