#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/rules/orders.h"
#include "core/store/game_tables.h"
#include "multiplayer/wire/protocol.h"
#include "server/rooms/atoms.h"

namespace quorvel::server {

// The packaged world that every networked battle is fought in: story 2 and the shared tables.
struct World {
  GameTables tables;
  std::unique_ptr<DataStory> source;
  std::vector<int> cities;  // those whose battle map is the wire's grid and which have a neighbour

  // Throws when the packaged data is missing or damaged.
  static std::shared_ptr<const World> Load();
};

struct MatchSetup {
  std::array<int, kSeats> seats{};  // kSeatClosed, kSeatComputer or a user id; never kSeatFree
  std::array<std::string, kSeats> names;
  int armynum = 10;        // for each side
  int turn_seconds = 600;  // of a player's turn
  std::uint64_t seed = 1;
};

class RemoteCommander;

// One networked battle, played by the rules of the game. Players far away give their orders through the requests
// below, each of which checks everything it is given; computer seats play at once. Everything that changes comes out
// of `TakePushes` in the order it happened. A move stays provisional, and unseen by the others, until the command
// that ends the army's turn.
class Match final : private AtomPresenter::Reporter {
 public:
  // Extra time for a client, over its playback and the turn time, before the server ends its turn.
  static constexpr double kGraceSeconds = 5;

  // What the lobby shows of a running battle, taken after each request so that it can be read elsewhere.
  struct Status {
    double deadline = 0;
    int days_gone = 0;
    std::string name_in_turn;
    bool player_in_turn = false;  // a far-away player, whose clock runs
    int turn_seconds = 0;
    bool over = false;
    int SecondsLeft(double now) const;
  };

  Match(std::shared_ptr<const World> world, const MatchSetup& setup, double now);
  ~Match() override;
  Match(const Match&) = delete;
  Match& operator=(const Match&) = delete;

  // The payloads of the battle replies. A user who sits in no seat only gets the room information.
  Json RoomInfo(double now) const;
  Json Menu(int uid, const Json& request, double now);
  Json Command(int uid, const Json& request, double now);
  Json EndTurn(int uid, double now);
  // Ends the turn of a player whose time is up.
  void Expire(double now);

  std::vector<BattlePush> TakePushes() { return std::exchange(pushes_, {}); }
  // The battle has ended, or broke down.
  bool Over() const;

  // The seat of a user, if he has one. The seats never change, so this may be asked on any thread.
  std::optional<int> SeatOf(int uid) const;
  // The id of a seat in battle messages: its user's, or for the computer one of its own.
  int SeatId(int seat) const;
  void SetOnline(int uid, bool online);
  double Deadline() const { return deadline_; }
  int DaysGone() const;
  int CityId() const { return city_->id; }
  // Of the seat in turn, or empty.
  std::string NameInTurn() const;
  int SecondsLeft(double now) const { return GetStatus().SecondsLeft(now); }
  Status GetStatus() const;

 private:
  struct Refusal {
    WireError error;
  };

  Json TurnRecord() const override;
  Json ArmyRecords() const override;
  int IdInTurn() const override;

  void Draft(const MatchSetup& setup);
  std::optional<int> SeatInTurn() const;
  int SeatOfArmy(const DataArmy& record) const;
  // The caller's army that may take orders now, or why not.
  l2_ui_army& OrderedArmy(int uid, const Json& request);
  // Brings the army to the cell where its player shows it, as a provisional move.
  bool Reconcile(l2_ui_army& army, GRIDXY cell);
  bool OpenMoveTo(l2_ui_army& army, GRIDXY cell);
  void CancelOpenMove();
  bool Perform(l2_ui_army& army, const Order& order);
  void Settle(double now);
  Json Refuse(BATTLE_CMD cmd, WireError error);

  std::shared_ptr<const World> world_;
  const std::array<int, kSeats> seats_;
  std::array<std::string, kSeats> names_;
  std::array<bool, kSeats> online_{};
  int turn_seconds_;
  Random random_;
  std::shared_ptr<DataStory> story_;
  DataCity* city_ = nullptr;
  DataBattle war_;
  AtomPresenter presenter_;
  std::array<std::unique_ptr<Commander>, kSeats> commanders_;
  std::array<DataGroup*, kSeats> groups_{};
  std::unique_ptr<Battle> battle_;
  Task<BattleEnd> run_;
  bool broken_ = false;
  std::size_t move_mark_ = 0;
  double playback_end_ = 0;
  double deadline_ = 0;
  std::vector<BattlePush> pushes_;
};

}  // namespace quorvel::server
