/*
 * Stands in for the room server by supplying the link that a networked battle talks through.
 * Commands sent by the battle are numbered and stored; the test then looks them up and calls the
 * battle's handlers itself with replies, pushes, delays or errors. The battle owns the link while
 * the room keeps a plain pointer to it, so each clears the other's pointer when it goes. The
 * remaining functions find open ground, build the room information to answer with and load the
 * battle.
 */
#include "drivers/netbattle/fake_room.h"

#include "battle/rules/grid.h"
#include "core/store/datacenter.h"
#include "multiplayer/wire/envelope.h"

namespace quorvel {

class FakeRoom::Link : public BattleLink {
 public:
  explicit Link(FakeRoom& room) : room_(&room) { room.link_ = this; }
  ~Link() override {
    // A new scene may make its link before the old one is destroyed; the comparison keeps the old
    // link from cutting off the new.
    if (room_ && room_->link_ == this) room_->link_ = nullptr;
  }

  int Send(int /*roomid*/, Json command) override {
    if (!room_) return 0;
    // Numbers start at 1 and go on after Clear, so a request number is not used twice in one room.
    // Without a room the result is 0.
    const int request = ++room_->last_request_;
    room_->sent_.push_back({request, std::move(command)});
    return request;
  }
  int UserId() const override { return room_ ? room_->uid : 0; }

  FakeRoom* room_;
};

FakeRoom::FakeRoom(int user) : uid(user) {
  // The hook is global and captures this room, so only one room should live at a time: a second
  // would take over new battles, and the destructor of either removes the hook.
  MultiplayerL2::MakeLink = [this] { return std::make_unique<Link>(*this); };
}

FakeRoom::~FakeRoom() {
  MultiplayerL2::MakeLink = nullptr;
  if (link_) link_->room_ = nullptr;
}

std::vector<FakeRoom::Message> FakeRoom::Sent(BATTLE_CMD cmd) const {
  std::vector<FakeRoom::Message> found;
  for (const FakeRoom::Message& sent : sent_) {
    if (WireInt(sent.command, "cmd") == static_cast<int>(cmd)) found.push_back(sent);
  }
  return found;
}

FakeRoom::Message FakeRoom::Only(BATTLE_CMD cmd) const {
  const std::vector<FakeRoom::Message> found = Sent(cmd);
  if (found.size() != 1) {
    throw std::runtime_error(Format("{0} requests of {1}", found.size(), BattleCmdName(static_cast<int>(cmd))));
  }
  return found.back();
}

void FakeRoom::Reply(int request, Json payload, int rc) {
  // Without a battle, or before it has set its handler, the reply is dropped silently; pushes,
  // delays and errors work the same way.
  if (link_ && link_->on_reply) link_->on_reply(request, rc, payload);
}

void FakeRoom::Answer(BATTLE_CMD cmd, Json payload, int rc) {
  // The command number is written into the payload, which must therefore be an object or null.
  payload["cmd"] = static_cast<int>(cmd);
  const std::vector<FakeRoom::Message> sent = Sent(cmd);
  if (sent.empty()) throw std::runtime_error(Format("no request of {0}", BattleCmdName(static_cast<int>(cmd))));
  // With requests 3 and 5 of the same command stored, 5 is answered; use Reply to reach 3.
  Reply(sent.back().request, std::move(payload), rc);
}

void FakeRoom::Push(Json payload) {
  if (link_ && link_->on_message) link_->on_message(MakePush(CMD::BATTLEMSG, std::move(payload)));
}

void FakeRoom::Late(int request) {
  if (link_ && link_->on_late) link_->on_late(request);
}

void FakeRoom::Break(int code, const std::string& text) {
  if (link_ && link_->on_error) link_->on_error(code, text);
}

Ground FindGround(int cells) {
  const DataStory& story = CurrentStory();
  for (const auto& [cityid, map] : story.map->l2maps) {
    const DataCity* city = story.cities.Find(cityid);
    if (!city) continue;
    const l2_battle_map grid(*city);
    // From the middle outward, so that the armies are in view.
    const int rows = std::min(grid.Height(), kWireGridSize);
    for (int step = 0; step < rows; ++step) {
      // The rows alternate around the middle: with 20 rows the order is 10, 9, 11, 8, 12 and so
      // on.
      const int y = rows / 2 + (step % 2 ? -1 : 1) * ((step + 1) / 2);
      if (y < 1 || y + 1 >= rows) continue;
      // The outermost rows and columns are left out, so there are cells on every side of the line.
      // The wire's grid size also limits the search, as a larger map has cells beyond it.
      for (int x = 1; x + cells < std::min(grid.Width(), kWireGridSize); ++x) {
        Ground ground{cityid, {}};
        for (int i = 0; i < cells && grid.GetTerrian({x + i, y}) == TERRAIN::PING; ++i)
          ground.line.push_back({x + i, y});
        // A line broken by other ground is dropped, and the search starts again one cell further
        // on.
        if (static_cast<int>(ground.line.size()) == cells) return ground;
      }
    }
  }
  throw std::runtime_error("no open ground in story 2");
}

Json RoomInfo(int city, const std::vector<WirePlayer>& players, const std::vector<WireArmy>& armies, WireTurn turn,
              std::vector<int> tiles) {
  // Missing tiles become 0 and surplus ones are cut, so the list always fills the whole wire grid.
  tiles.resize(size_t{kWireGridSize} * kWireGridSize);
  Json info{{"cmd", static_cast<int>(BATTLE_CMD::REQROOMINFO)},
            {CMDPARAM_KEY::MAPID, city},
            {CMDPARAM_KEY::TURNTIME, 600},
            {CMDPARAM_KEY::MAXDAYS, 30},
            {CMDPARAM_KEY::TURNINFO, ToWire(turn)},
            {CMDPARAM_KEY::MAPINFO, {{CMDPARAM_KEY::TILES, tiles}}},
            {CMDPARAM_KEY::PLAYERS, Json::array()},
            {CMDPARAM_KEY::ARMYS, Json::array()}};
  for (const WirePlayer& player : players) info[CMDPARAM_KEY::PLAYERS].push_back(ToWire(player));
  for (const WireArmy& army : armies) info[CMDPARAM_KEY::ARMYS].push_back(ToWire(army));
  return info;
}

WireArmy ArmyAt(int id, int uid, GRIDXY cell, int soldiers) {
  WireArmy army;
  army.id = id;
  army.uid = uid;
  army.soldiers = soldiers;
  army.xy = cell.Code();
  const DataHero* officer = CurrentStory().GetHero(id);
  // An officer unknown to the story gets formation 0, but a story must be in play for the lookup.
  army.formation = officer ? officer->format : 0;
  army.qili = 30;
  army.tili = 80;
  return army;
}

MultiplayerL2& EnterBattle(GameDriver& game) {
  game.stage().LoadSceneNow(MultiplayerL2::kScene);
  game.Frames(2);
  if (!MultiplayerL2::Instance()) throw game.Failure("the battle did not start");
  return *MultiplayerL2::Instance();
}

}  // namespace quorvel
