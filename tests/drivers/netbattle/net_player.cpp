#include "drivers/netbattle/net_player.h"

#include <nlohmann/json.hpp>

#include "battle/rules/geometry.h"
#include "engine/base/engine_log.h"
#include "multiplayer/wire/envelope.h"

namespace quorvel {
namespace {

using enum L2ARMYCMD;
constexpr int kVersion = 1;
// The stratagems that the player tries, in this order: those with a target, then those over an area.
constexpr L2ARMYCMD kTargeted[] = {HUNLUAN, LUOSHI, LUOSHA, NEIHONG, FUBING, HUOJI, HUOJIAN};
constexpr L2ARMYCMD kAreas[] = {LUANSHE, SHUIJI, HUANSHU, YAOSHU, FENFA, GUWU, JILI, ZHILIAO, XIANSHU};

}  // namespace

NetPlayer::NetPlayer(GameDriver& game, int port) : game_(game), client_(MultiplayClient::Ensure()) {
  client_.ip = "127.0.0.1";
  client_.port = port;
  game_.awaits_network = [this] { return client_.AwaitsNetwork(); };
}

template <typename T>
T NetPlayer::Await(Task<T> task) {
  game_.Until([&] { return task.Done(); }, kPatience);
  return task.Result();
}

int NetPlayer::uid() const { return client_.usermeta ? client_.usermeta->uid : 0; }

void NetPlayer::LogIn(const std::string& name, const std::string& password) {
  if (!client_.isConnected() && !Await(client_.Connect(10))) throw game_.Failure("no room server");
  if (!Await(client_.login(name, password, "", kVersion))) throw game_.Failure("login refused: " + name);
}

int NetPlayer::CreateRoom(std::array<int, kSeats> seats, int armynum) {
  MultiplayCreateRoomParam param;
  param.armynum = armynum;
  param.turntime = 1;
  param.uid_attacker_1 = seats[kFirstAttacker];
  param.uid_defender_1 = seats[kFirstDefender];
  param.uid_attacker_2 = seats[kSecondAttacker];
  param.uid_defender_2 = seats[kSecondDefender];
  if (!Await(client_.reqCreateRoom(param))) throw game_.Failure("the room was refused");
  int newest = 0;
  for (const RoomMeta& room : Await(client_.reqGetRooms())) {
    if (room.containUser(uid())) newest = std::max(newest, room.roomid);
  }
  if (newest == 0) throw game_.Failure("the new room is not listed");
  return newest;
}

void NetPlayer::Join(int room, int seat) {
  if (!Await(client_.reqJoinRoom(room, "", seat))) throw game_.Failure("the seat was refused");
}

MultiplayerL2& NetPlayer::Enter(int room) {
  room_ = room;
  BattleRoom::RoomId = room;
  game_.stage().LoadSceneNow(MultiplayerL2::kScene);
  game_.Until([&] { return MultiplayerL2::Instance() && battle().RoomInfoInited(); }, kPatience);
  return battle();
}

void NetPlayer::TapCell(GRIDXY cell) {
  l2_ui_map& map = battle().m_l2uimap;
  map.ScrollingToGrid(cell, false);
  game_.TapAt(map.Grid2ScreenPos(cell));
}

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

bool NetPlayer::Quiet() {
  MultiplayerL2* scene = MultiplayerL2::Instance();
  return scene && !scene->InCommunicating() && !scene->CommandOpen() && !game_.stage().Covering();
}

void NetPlayer::AwaitQuiet() {
  game_.Until([&] { return !MultiplayerL2::Instance() || game_.Shown("result") || Quiet(); }, kPatience);
}

void NetPlayer::Play(const std::function<bool()>& stop) {
  while (true) {
    game_.Until(
        [&] {
          return !MultiplayerL2::Instance() || game_.Shown("result") ||
                 (Quiet() && (battle().Playbacks() != compared_at_ || battle().Controlable()));
        },
        kPatience);
    if (game_.Shown("result")) {
      over = true;
      won = game_.Get<Image>("result/picture").sprite == Sprite::Load("battle/win");
      game_.Tap("result/ok").UntilScene(MultiplayerL2::kLobby);
      return;
    }
    if (!MultiplayerL2::Instance()) throw game_.Failure("the battle was left");
    if (battle().Playbacks() != compared_at_) Compare();
    if (!Quiet() || !battle().Controlable()) continue;
    if (stop && stop()) return;
    PlayTurn();
  }
}

void NetPlayer::PlayTurn() {
  ++turns;
  for (l2_ui_army* army : std::vector(battle().Armies())) {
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
  game_.Until([&] { return !battle().Controlable() || game_.Shown("result"); }, kPatience);
}

bool NetPlayer::TapTarget() {
  game_.Frames(1);
  const std::vector<GRIDXY> targets = Marks("target");
  if (targets.empty()) return false;
  TapCell(targets.front());
  return true;
}

// A stratagem now and then, else an attack, else a march toward the nearest enemy and an attack from there.
void NetPlayer::Command(l2_ui_army& army) {
  game_.Seconds(0.3f);
  TapCell(army.GridXY());
  game_.Until([&] { return game_.Shown("army_menu") || !battle().CommandOpen(); }, kPatience);
  if (!game_.Shown("army_menu")) return;
  const auto offered = [&](L2ARMYCMD cmd) { return game_.Shown("army_menu/" + EnumName(cmd)); };
  if (std::ranges::any_of(kTargeted, offered) || std::ranges::any_of(kAreas, offered)) ++stratagems_offered;
  {
    for (const L2ARMYCMD stratagem : kTargeted) {
      if (!offered(stratagem)) continue;
      game_.Tap("army_menu/" + EnumName(stratagem));
      if (TapTarget()) return void(++stratagems);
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
    game_.Tap("army_menu/" + EnumName(attack));
    if (TapTarget()) return void(++attacks);
    game_.Tap("order_bar/cancel");
    return;
  }
  if (!offered(YIDONG)) return TapCell(army.GridXY() == GRIDXY{0, 0} ? GRIDXY{1, 1} : GRIDXY{0, 0});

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
  std::ranges::sort(range, {}, [&](GRIDXY cell) { return Distance(cell, enemy); });
  TapCell(range.front());
  ++moves;
  game_.Until([&] { return !battle().InCommunicating() && !battle().m_l2uimap.PictureOf(army).tweens.Running(); },
              kPatience);
  game_.Until([&] { return game_.Shown("army_menu") || game_.Shown("facing_picker") || !battle().CommandOpen(); },
              kPatience);
  if (game_.Shown("army_menu/TONGCHANG")) {
    game_.Tap("army_menu/TONGCHANG");
    game_.Until([&] { return !battle().InCommunicating(); }, kPatience);
    if (TapTarget()) return void(++attacks);
    return void(game_.Tap("order_bar/cancel"));
  }
  if (game_.Shown("army_menu")) game_.Tap("order_bar/cancel");
  if (!battle().CommandOpen()) return;
  const GRIDXY at = army.GridXY();
  const char* facing = std::abs(enemy.x - at.x) >= std::abs(enemy.y - at.y) ? (enemy.x < at.x ? "left" : "right")
                                                                            : (enemy.y < at.y ? "down" : "up");
  game_.Tap(std::string("facing_picker/") + facing);
}

// The room information, asked for again, against what the screen shows; only when nothing arrived meanwhile.
void NetPlayer::Compare() {
  const int playbacks = battle().Playbacks();
  compared_at_ = playbacks;
  CmdMsg request(BATTLE_CMD::REQROOMINFO);
  request.addParam(CMDPARAM_KEY::CURROOMID, room_);
  const std::shared_ptr<ReqInfo> info = Await(client_.reqCmd(CMD::BATTLEMSG, request.PackAsMsg()));
  if (!MultiplayerL2::Instance() || !Quiet() || battle().Playbacks() != playbacks || !info->Ok()) return;
  ++comparisons;
  for (const Json& entry : info->payload.value(CMDPARAM_KEY::ARMYS, Json::array())) {
    const WireArmy server = ParseWireArmy(entry);
    const l2_ui_army* unit = battle().GetArmy(server.id);
    if (!unit) {
      mismatches.push_back(Format("army {0} is not shown", server.id));
      continue;
    }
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
