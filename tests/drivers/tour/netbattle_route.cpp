/*
 * Plays one client's side of an online battle while a fake room takes the server's part. Taps send
 * requests, Answer replies to them and Push sends news nobody asked for, so the battle advances
 * only as this script lets it. The armies and the turn carry over from step to step, through both
 * ends of the battle to a lost connection and a missing room.
 */
#include "drivers/netbattle/fake_room.h"
#include "drivers/tour/tour.h"
#include "engine/scene/input.h"

namespace quorvel {
namespace {

using enum BATTLE_CMD;
constexpr int kMe = 7, kAlly = 8, kFoe = 9, kFoeAlly = 10;

// Takes the entries by value and returns them with the kind added under "cmd", the form that the
// list of atom actions expects.
Json Push(AtomCmd kind, Json entries) {
  entries["cmd"] = static_cast<int>(kind);
  return entries;
}

void Walk(TourPass& pass) {
  Tour tour(pass);
  FakeRoom room(kMe);
  MultiplayerL2& battle = EnterBattle(tour);
  // Looked at before the room's details are answered, while the client is still waiting for them.
  tour.Look("netbattle_joining");

  const Ground ground = FindGround(6);
  // The i-th cell of the line found above, moved by `up` in y. The line has to reach index 5, the
  // furthest used here, or at() throws.
  const auto cell = [&](int i, int up = 0) { return GRIDXY{ground.line.at(i).x, ground.line.at(i).y + up}; };
  const std::vector<WirePlayer> players{{true, kMe, "Xiahou", true, false},
                                        {true, kAlly, "Wenyuan", true, true},
                                        {true, kFoe, "Zhuge", false, false},
                                        {false, kFoeAlly, "Yunchang", false, true}};
  for (const WirePlayer& player : players) pass.outside_names.insert(player.nickname);
  std::vector<WireArmy> armies{
      ArmyAt(2, kMe, cell(0)),  ArmyAt(4, kMe, cell(1), 4200),  ArmyAt(5, kAlly, cell(0, 1), 2500),
      ArmyAt(3, kFoe, cell(3)), ArmyAt(6, kFoe, cell(4), 1800), ArmyAt(7, kFoeAlly, cell(5))};
  // These are positions in the list, not army ids: armies[1] is army 4 and armies[4] is army 6.
  armies[1].acted = true;
  armies[4].chaos = true;
  std::vector<int> tiles(size_t{kWireGridSize} * kWireGridSize);
  // Tiles are stored row by row, so x = 3, y = 2 lies at 3 + 2 * kWireGridSize. The fire is set
  // one cell in y from army 6.
  tiles[cell(4, 1).x + kWireGridSize * cell(4, 1).y] = TILE_VALUE_MASK::FIRE_MASK;
  room.Answer(REQROOMINFO, RoomInfo(ground.city, players, armies, {3, 4, 21, kMe, 595}, tiles));
  tour.Frames(2);
  tour.Look("netbattle_turn");
  tour.Seconds(2.5f);

  const auto tap_cell = [&](GRIDXY at) {
    // Scrolling comes first because the screen position of a cell depends on where the map stands.
    battle.m_l2uimap.ScrollingToGrid(at, false);
    tour.TapAt(battle.m_l2uimap.Grid2ScreenPos(at));
  };
  // Press and release are posted apart so that the picture is taken while the finger is still down
  // on army 3.
  tour.stage().input().Post({InputEvent::Kind::Press, battle.m_l2uimap.Grid2ScreenPos(cell(3))});
  tour.Frames(2);
  tour.Look("netbattle_boards");
  tour.stage().input().Post({InputEvent::Kind::Release, battle.m_l2uimap.Grid2ScreenPos(cell(3))});
  tour.Frames(2);

  tap_cell(cell(0));
  room.Answer(REQARMYMENU, {{CMDPARAM_KEY::L2MENUARRAY, {0, 1, 2, 3, 5, 10, 16, 30}},
                            {L2MenuKey::PARAM_MOVERANGE, {cell(2).Code(), cell(2, 1).Code(), cell(1, -1).Code()}},
                            {L2MenuKey::PARAM_ATTACKLIST, {3}},
                            {L2MenuKey::PARAM_CHAOSLIST, {3, 6}}});
  tour.UntilShown("army_menu");
  tour.Look("netbattle_menu");
  tour.Tap("army_menu/YIDONG");
  tour.Look("netbattle_range").Tap("order_bar/cancel");
  tap_cell(cell(0));
  // Cancelling the order closed the menu, so the second tap asks again and needs an answer of its
  // own.
  room.Answer(REQARMYMENU, {{CMDPARAM_KEY::L2MENUARRAY, {10}}, {L2MenuKey::PARAM_CHAOSLIST, {3, 6}}});
  tour.Tap("army_menu/HUNLUAN");
  tour.Look("netbattle_targets").Tap("order_bar/cancel");

  tour.Tap("details");
  tour.Look("netbattle_players").Tap("players/ok");

  // Army 3 strikes the cell of army 4, whose strength goes from 4200 to 3560, matching the change
  // of -640. The stratagem of army 6 follows in the same list and is waited for below.
  room.Push({{"cmd", static_cast<int>(NOTIFYATOMACTION)},
             {AtomAction::PARAM_ATOM_ACTIONS_ARRAY,
              {Push(AtomCmd::ATTACK, {{"aid", 3}, {"xy", cell(1).Code()}, {"crtc", true}}),
               Push(AtomCmd::HP_CHANGE, {{"aid", 4}, {"amt", -640}, {"so", 3560}, {"sb", 200}, {"dd", false}}),
               Push(AtomCmd::SKILL_RS, {{"aid", 6}, {"did", 2}})}}});
  room.Push({{"cmd", static_cast<int>(NOTIFYUSERSTATE)}, {"uid", kFoeAlly}, {"ol", true}});
  tour.Seconds(0.5f);
  tour.Look("netbattle_playback");
  tour.Until([&] { return tour.Says(LANG::format("NET_STRATAGEM_FAILED", "")); });
  tour.Look("netbattle_failed_stratagem");
  // The playback must be over before the next tap on the map.
  tour.Until([&] { return !battle.InCommunicating(); });

  // A command whose answer is late waits for it, saying so.
  tap_cell(cell(0));
  room.Answer(REQARMYMENU, {{CMDPARAM_KEY::L2MENUARRAY, {2}}});
  tour.Tap("army_menu/FANGXIANG").Tap("facing_picker/up");
  // The last command sent is the one just made by choosing a facing. It is marked late first and
  // answered only after the picture.
  room.Late(room.Sent(REQARMYCMD).back().request);
  tour.Frames(2);
  tour.Look("netbattle_answer_late");
  room.Answer(REQARMYCMD, {{"err", 0}});
  tour.Frames(2);

  tour.Tap("end_turn");
  tour.Look("netbattle_end_turn").Tap("confirm/back");
  // The last day runs out with the city held: the defenders win, as the loser sees it.
  room.Push({{"cmd", static_cast<int>(NOTIFYNEWDAY)},
             {CMDPARAM_KEY::ARMYS, Json::array()},
             {CMDPARAM_KEY::TURNINFO, ToWire(WireTurn{3, 4, 1, kMe, 595})}});
  tour.Until([&] { return !battle.InCommunicating(); });
  battle.m_l2mpbattlers.Show(battle.Summary(false));
  tour.Seconds(1);
  tour.Look("netbattle_lost");
  battle.m_l2mpbattlers.Close();
  // Every army of the defenders falls: the attackers win.
  Json falls = Json::array();
  // Armies 3 and 6 belong to kFoe and 7 to kFoeAlly, which together are all the defenders have.
  for (const int id : {3, 6, 7}) {
    falls.push_back(Push(AtomCmd::HP_CHANGE, {{"aid", id}, {"amt", -1800}, {"so", 0}, {"sb", 300}, {"dd", true}}));
  }
  room.Push({{"cmd", static_cast<int>(NOTIFYATOMACTION)}, {AtomAction::PARAM_ATOM_ACTIONS_ARRAY, falls}});
  tour.Until([&] { return !battle.InCommunicating(); });
  battle.m_l2mpbattlers.Show(battle.Summary(true));
  tour.Seconds(1);
  tour.Look("netbattle_won");
  battle.m_l2mpbattlers.Close();

  // The connection goes; connecting again finds the room gone with the server.
  room.Break(-1, "closed");
  tour.UntilShown("confirm");
  tour.Look("netbattle_connection_lost");
  // The count is taken before the tap, so that the wait ends on a new request and not on one sent
  // earlier: with 1 sent so far, it waits for the second.
  const std::size_t asked = room.Sent(REQROOMINFO).size();
  tour.Tap("confirm/ok").Until([&] { return room.Sent(REQROOMINFO).size() > asked; });
  room.Answer(REQROOMINFO, Json::object(), static_cast<int>(WireError::NO_SUCH_ROOM));
  tour.UntilShown("msgbox");
  tour.Look("netbattle_room_gone");
}

const TourRoute route("netbattle", Walk);

}  // namespace
}  // namespace quorvel
