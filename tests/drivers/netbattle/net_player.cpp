/*
 * Plays a networked battle through the game's own screens, from logging in and making or joining a
 * room to the result. Play is the main loop: it waits until the scene is quiet, compares the
 * screen with the server's room information after new playbacks, and takes a turn when the player
 * has control. A turn gives each of the player's armies one command and then ends. Waiting lets
 * the battle move on or close, so the scene is tested again after waits before it is used.
 */
#include "drivers/netbattle/net_player.h"

#include <nlohmann/json.hpp>

#include "battle/rules/geometry.h"
#include "core/services/preference.h"
#include "core/services/release_version.h"
#include "core/text/translate.h"
#include "engine/base/engine_log.h"
#include "engine/platform/credentials.h"
#include "multiplayer/wire/envelope.h"

namespace quorvel {
namespace {

using enum L2ARMYCMD;
// The stratagems that the player tries, in this order: those with a target, then those over an area.
constexpr L2ARMYCMD kTargeted[] = {HUNLUAN, LUOSHI, LUOSHA, NEIHONG, FUBING, HUOJI, HUOJIAN};
// These need no target cell: choosing one is followed by the OK of the order bar.
constexpr L2ARMYCMD kAreas[] = {LUANSHE, SHUIJI, HUANSHU, YAOSHU, FENFA, GUWU, JILI, ZHILIAO, XIANSHU};

}  // namespace

NetPlayer::NetPlayer(GameDriver& game, int port) : game_(game) {
  credentials::UseMemoryOnly();
  // The server settings, the privacy answer and the network hook are all in place before the game
  // boots to its menu.
  ReleaseVersion::Instance().cfg = ServerCfg{.multiplay = ServerMultiplay{"127.0.0.1", port}};
  // The client does not exist until the lobby makes it, so the hook has to allow for none.
  game_.awaits_network = [] { return MultiplayClient::Inst && MultiplayClient::Inst->AwaitsNetwork(); };
  Preference::SetPrivacyPolicyAgreed(1);
  game_.ToStartMenu();
}

MultiplayClient& NetPlayer::client() {
  if (!MultiplayClient::Inst) throw game_.Failure("the lobby has not made the client");
  return *MultiplayClient::Inst.get();
}

// Keeps the game running while the task is pending, and holds the task by value so that it lives
// until its result is read.
template <typename T>
T NetPlayer::Await(Task<T> task) {
  game_.Until([&] { return task.Done(); }, kPatience);
  return task.Result();
}

// Gives 0 until a login has brought the user's data, which LogIn uses as its sign.
int NetPlayer::uid() const { return MultiplayClient::Inst && Inst()->usermeta ? Inst()->usermeta->uid : 0; }

MultiplayClient* NetPlayer::Inst() { return MultiplayClient::Inst.get(); }

void NetPlayer::LogIn(const std::string& name, const std::string& password) {
  game_.Tap("multiplayer").UntilShown("login/username", kPatience);
  game_.Type("login/username", name).Type("login/password", password).Tap("login/login");
  game_.Until([&] { return uid() != 0 && game_.CanTap("create"); }, kPatience);
}

// The create dialog's seats change at each tap, through their values.
int NetPlayer::CreateRoom(std::array<int, kSeats> seats, int armynum) {
  game_.Seconds(3).Tap("create").UntilShown("create_room/attacker_1");
  constexpr const char* kSeatNames[] = {"attacker_1", "defender_1", "attacker_2", "defender_2"};
  for (int seat = 0; seat < kSeats; ++seat) {
    const std::string button = Format("create_room/{0}", kSeatNames[seat]);
    const std::string wanted = seats[seat] == kSeatClosed     ? LANG::str("SEAT_CLOSED")
                               : seats[seat] == kSeatComputer ? "AI"
                               : seats[seat] == kSeatFree     ? LANG::str("SEAT_FREE")
                                                              : LANG::str("SEAT_ME");
    // The label is read before each tap, so a seat that already fits is left alone. After six taps
    // without the wanted label the run fails instead of cycling on.
    for (int taps = 0; game_.Get<Button>(button).label.text != wanted; ++taps) {
      if (taps == 6) throw game_.Failure("the seat never shows " + wanted);
      game_.Tap(button);
    }
  }
  game_.Type("create_room/armynum", std::to_string(armynum)).Type("create_room/turntime", "1");
  game_.Tap("create_room/ok").Until([&] { return game_.Says(LANG::str("LOBBY_CREATE_OK")); }, kPatience);
  // The user may be in older rooms too, so the highest room number is taken as the one just made.
  int newest = 0;
  for (const RoomMeta& room : Await(client().reqGetRooms())) {
    if (room.containUser(uid())) newest = std::max(newest, room.roomid);
  }
  if (newest == 0) throw game_.Failure("the new room is not listed");
  return newest;
}

void NetPlayer::Join(int room, int seat) {
  // The order is the one CreateRoom uses, so seats 0 and 2 attack and 1 and 3 defend; the seat
  // must be from 0 to 3.
  constexpr const char* kSeatNames[] = {"attacker_1", "defender_1", "attacker_2", "defender_2"};
  const std::string row = Format("room_{0}", room);
  game_.UntilShown(row, kPatience).Tap(row).Tap("join");
  game_.Tap(Format("join_room/{0}", kSeatNames[seat]))
      .Until([&] { return game_.Says(LANG::str("LOBBY_JOIN_OK")); }, kPatience);
}

MultiplayerL2& NetPlayer::Enter(int room) {
  // Compare asks the server for this room later.
  room_ = room;
  const std::string row = Format("room_{0}", room);
  game_.Tap("my_list").UntilShown(row, kPatience).Tap(row);
  game_.Until([&] { return game_.CanTap("enter"); }, kPatience).Tap("enter");
  game_.UntilScene(MultiplayerL2::kScene, kPatience);
  // The scene may be loaded before its room information has come, and there are no armies to play
  // until then.
  game_.Until([&] { return MultiplayerL2::Instance() && battle().RoomInfoInited(); }, kPatience);
  return battle();
}

void NetPlayer::TapCell(GRIDXY cell) {
  l2_ui_map& map = battle().m_l2uimap;
  map.ScrollingToGrid(cell, false);
  game_.TapAt(map.Grid2ScreenPos(cell));
}

// Reads cells back from the names of active nodes: for the kind "cell", a node "cell_3_7" gives
// {3, 7}. The order is that of the walk through the tree, not of distance.
std::vector<GRIDXY> NetPlayer::Marks(std::string_view kind) {
  std::vector<GRIDXY> cells;
  game_.stage().Root().ForEachActive([&](Node& node) {
    int x = 0, y = 0;
    const std::string pattern = std::string(kind) + "_%d_%d";
    if (node.name.starts_with(kind) && std::sscanf(node.name.c_str(), pattern.c_str(), &x, &y) == 2) {
      cells.push_back({x, y});
    }
  });
  return cells;
}

// True when no request is under way, no command is open and nothing covers the stage, so that a
// tap can begin something new.
bool NetPlayer::Quiet() {
  MultiplayerL2* scene = MultiplayerL2::Instance();
  return scene && !scene->InCommunicating() && !scene->CommandOpen() && !game_.stage().Covering();
}

void NetPlayer::AwaitQuiet() {
  // A closed scene or a shown result ends the wait as well, so callers must check for both before
  // they touch the battle.
  game_.Until([&] { return !MultiplayerL2::Instance() || game_.Shown("result") || Quiet(); }, kPatience);
}

void NetPlayer::Play(const std::function<bool()>& stop) {
  while (true) {
    game_.Until(
        [&] {
          // Being quiet is not enough: there must be a playback not yet compared, or a turn to
          // play.
          return !MultiplayerL2::Instance() || game_.Shown("result") ||
                 (Quiet() && (battle().Playbacks() != compared_at_ || battle().Controlable()));
        },
        kPatience);
    if (game_.Shown("result")) {
      over = true;
      // The outcome is read from the picture shown, before the tap that leaves for the lobby.
      won = game_.Get<Image>("result/picture").sprite == Sprite::Load("battle/win");
      game_.Tap("result/ok").UntilScene(MultiplayerL2::kLobby);
      return;
    }
    if (!MultiplayerL2::Instance()) throw game_.Failure("the battle was left");
    if (battle().Playbacks() != compared_at_) Compare();
    // Compare runs frames while it waits for the server, so quiet and control may both be gone by
    // now.
    if (!Quiet() || !battle().Controlable()) continue;
    // The stop condition is tested only when the player could act, so play halts between turns and
    // not in the middle of one. An empty function means play to the end.
    if (stop && stop()) return;
    PlayTurn();
  }
}

void NetPlayer::PlayTurn() {
  ++turns;
  // The list is copied because commands run the game on, and the battle's own list may change
  // under the loop.
  for (l2_ui_army* army : std::vector(battle().Armies())) {
    // Control is tested for every army, as the turn can end after any command.
    if (!battle().isMyArmy(*army) || !army->OnField() || army->Acted() || !battle().Controlable()) continue;
    Command(*army);
    AwaitQuiet();
    if (!MultiplayerL2::Instance() || game_.Shown("result")) return;
  }
  // The server ends the turn by itself once every army has acted, and may do so while the question is open.
  game_.Until([&] { return game_.CanTap("end_turn") || !battle().Controlable(); }, kPatience);
  if (!game_.CanTap("end_turn")) return;
  game_.Tap("end_turn");
  game_.Until([&] { return game_.Shown("confirm") || !battle().Controlable(); }, kPatience);
  if (game_.CanTap("confirm/ok")) game_.Tap("confirm/ok");
  // Without this wait, Play could still find the old turn under control and begin it a second
  // time.
  game_.Until([&] { return !battle().Controlable() || game_.Shown("result"); }, kPatience);
}

bool NetPlayer::TapTarget() {
  // The marks are given a frame to appear. When false comes back the command is still open, and
  // the caller has to cancel it.
  game_.Frames(1);
  const std::vector<GRIDXY> targets = Marks("target");
  if (targets.empty()) return false;
  TapCell(targets.front());
  return true;
}

// A stratagem now and then, else an attack, else a march toward the nearest enemy and an attack from there.
void NetPlayer::Command(l2_ui_army& army) {
  // A pause keeps this tap from joining the previous one as a double tap.
  game_.Seconds(0.3f);
  TapCell(army.GridXY());
  // If the tap opens no command, there is no menu to wait for and the army is passed over.
  game_.Until([&] { return game_.Shown("army_menu") || !battle().CommandOpen(); }, kPatience);
  if (!game_.Shown("army_menu")) return;
  const auto offered = [&](L2ARMYCMD cmd) { return game_.Shown("army_menu/" + EnumName(cmd)); };
  // Counts commands in which some stratagem was on offer, not the stratagems themselves: three
  // offered at once add 1.
  if (std::ranges::any_of(kTargeted, offered) || std::ranges::any_of(kAreas, offered)) ++stratagems_offered;
  {
    for (const L2ARMYCMD stratagem : kTargeted) {
      if (!offered(stratagem)) continue;
      game_.Tap("army_menu/" + EnumName(stratagem));
      if (TapTarget()) return void(++stratagems);
      // The first stratagem offered settles the command: without a target it is cancelled, and
      // neither another stratagem nor an attack is tried.
      return void(game_.Tap("order_bar/cancel"));
    }
    for (const L2ARMYCMD stratagem : kAreas) {
      if (!offered(stratagem)) continue;
      game_.Tap("army_menu/" + EnumName(stratagem)).Tap("order_bar/ok");
      return void(++stratagems);
    }
  }
  for (const L2ARMYCMD attack : {TONGCHANG, GONGSHI}) {
    if (!offered(attack)) continue;
    ++attacks_offered;
    game_.Tap("army_menu/" + EnumName(attack));
    if (TapTarget()) return void(++attacks);
    game_.Tap("order_bar/cancel");
    return;
  }
  // Without a march on offer it taps a cell other than the army's own: (0, 0), or (1, 1) when the
  // army stands on (0, 0).
  if (!offered(YIDONG)) return TapCell(army.GridXY() == GRIDXY{0, 0} ? GRIDXY{1, 1} : GRIDXY{0, 0});

  // With no enemy on the field this stays the army's starting cell, and the march goes to the
  // marked cell closest to it.
  GRIDXY enemy = army.GridXY();
  int nearest = 1 << 20;
  for (const l2_ui_army* other : battle().Armies()) {
    if (other->OnField() && other->IsEnemyOf(army) && Distance(other->GridXY(), army.GridXY()) < nearest) {
      nearest = Distance(other->GridXY(), army.GridXY());
      enemy = other->GridXY();
    }
  }
  game_.Tap("army_menu/YIDONG");
  std::vector<GRIDXY> range = Marks("cell");
  if (range.empty()) return void(game_.Tap("order_bar/cancel"));
  // Sorted by distance to the enemy and not to the army, so the first cell is the one that brings
  // it closest.
  std::ranges::sort(range, {}, [&](GRIDXY cell) { return Distance(cell, enemy); });
  TapCell(range.front());
  ++moves;
  // The server's answer and the walk on the screen must both be finished before the next menu can
  // be judged.
  game_.Until([&] { return !battle().InCommunicating() && !battle().m_l2uimap.PictureOf(army).tweens.Running(); },
              kPatience);
  game_.Until([&] { return game_.Shown("army_menu") || game_.Shown("facing_picker") || !battle().CommandOpen(); },
              kPatience);
  if (game_.Shown("army_menu/TONGCHANG")) {
    ++attacks_offered;
    game_.Tap("army_menu/TONGCHANG");
    game_.Until([&] { return !battle().InCommunicating(); }, kPatience);
    if (TapTarget()) return void(++attacks);
    return void(game_.Tap("order_bar/cancel"));
  }
  // With no attack to make, halting leads on to the choice of facing.
  if (game_.Shown("army_menu")) game_.Tap("order_bar/halt");
  if (!battle().CommandOpen()) return;
  const GRIDXY at = army.GridXY();
  // Faces along the longer axis, sideways on a tie, with y growing upward. From (5, 5) an enemy at
  // (2, 6) is 3 across and 1 up, so the army turns left.
  const char* facing = std::abs(enemy.x - at.x) >= std::abs(enemy.y - at.y) ? (enemy.x < at.x ? "left" : "right")
                                                                            : (enemy.y < at.y ? "down" : "up");
  game_.Tap(std::string("facing_picker/") + facing);
}

// The room information, asked for again, against what the screen shows; only when nothing arrived meanwhile.
void NetPlayer::Compare() {
  const int playbacks = battle().Playbacks();
  // Noted before the request, so that a comparison given up below is not tried again until another
  // playback has come.
  compared_at_ = playbacks;
  CmdMsg request(BATTLE_CMD::REQROOMINFO);
  request.addParam(CMDPARAM_KEY::CURROOMID, room_);
  const std::shared_ptr<ReqInfo> info = Await(client().reqCmd(CMD::BATTLEMSG, request.PackAsMsg()));
  // The battle may have moved on while the answer travelled; a difference would then come from
  // timing, so the answer is discarded without being counted.
  if (!MultiplayerL2::Instance() || !Quiet() || battle().Playbacks() != playbacks || !info->Ok()) return;
  ++comparisons;
  for (const Json& entry : info->payload.value(CMDPARAM_KEY::ARMYS, Json::array())) {
    const WireArmy server = ParseWireArmy(entry);
    const l2_ui_army* unit = battle().GetArmy(server.id);
    if (!unit) {
      mismatches.push_back(Format("army {0} is not shown", server.id));
      continue;
    }
    // The values follow the order of the wire army's fields, so the two lists must change
    // together. An army without a player counts as user 0.
    WireArmy shown{unit->ArmyId(),
                   unit->Record().m_player ? unit->Record().m_player->m_uid : 0,
                   unit->Shibing(),
                   unit->Shangbing(),
                   unit->Acted(),
                   unit->GridXY().Code(),
                   unit->Hunluan(),
                   unit->Zhenxing(),
                   static_cast<int>(unit->Dir()),
                   unit->Hero().tili,
                   unit->Qili(),
                   unit->Dead()};
    if (server.dead) shown.xy = server.xy;  // a destroyed army stands nowhere
    if (!(shown == server)) {
      mismatches.push_back(
          Format("after playback {0}: shown {1}, server {2}", playbacks, WriteJson(ToWire(shown)), WriteJson(entry)));
    }
  }
}

}  // namespace quorvel
