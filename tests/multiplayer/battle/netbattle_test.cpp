/*
 * Plays turns of a two-player battle on a driven screen, with the test itself speaking for the
 * server. A typical test joins the room, taps an army, answers the menu request that this causes,
 * and then checks the order that went out and the state of the army after the reply. Pushes are
 * played over time, so tests run frames or wait for a condition between writing a message and
 * checking its effect. The fixture also captures the log, and errors left in it fail the test. The
 * last test does without the fixture and runs the client against a scripted server on a port.
 */
#include <gtest/gtest.h>

#include "core/text/translate.h"
#include "drivers/netbattle/fake_room.h"
#include "engine/base/engine_log.h"
#include "multiplayer/battle/client_link.h"
#include "multiplayer/client.h"
#include "multiplayer/support/scripted_room_server.h"
#include "multiplayer/wire/envelope.h"

// The networked battle against a room whose pushes and replies the test writes.
namespace quorvel {
namespace {

using enum BATTLE_CMD;
constexpr int kMe = 7, kFoe = 9;
constexpr int kOwn = 2, kEnemy = 3, kSecond = 4;  // officers of story 2

class NetBattle : public testing::Test {
 protected:
  // The members are already built here, so the battle is open and has yet to get its room
  // information. The lobby is an empty scene that gives the tests a place to land when they leave.
  // The tests use cells 0 to 4 of the line, and cell() throws beyond its end.
  void SetUp() override {
    game.stage().RegisterScene(MultiplayerL2::kLobby, [](Node&) {});
    ground = FindGround(5);
  }
  // A test that provokes an error on purpose has to clear the list itself, as the formation test
  // does.
  void TearDown() override { EXPECT_EQ(log.errors, std::vector<std::string>{}); }

  // I stand at the line's start with two armies, the foe at its third cell.
  Json Info(int cp = kMe) {
    const std::vector<WirePlayer> players{{true, kMe, "p1", true, false}, {true, kFoe, "p2", false, false}};
    const std::vector<WireArmy> armies{ArmyAt(kOwn, kMe, cell(0)), ArmyAt(kSecond, kMe, cell(4)),
                                       ArmyAt(kEnemy, kFoe, cell(2))};
    // The last three numbers are the days left, the player whose turn it is and the seconds on the
    // turn's clock.
    return RoomInfo(ground.city, players, armies, {1, 0, 28, cp, 100});
  }
  // With kFoe it is the other side's turn, which suits tests that only play pushes. The wait lets
  // the opening finish, so that the player's own turn can take input.
  void Join(int cp = kMe) {
    room.Answer(REQROOMINFO, Info(cp));
    game.Seconds(2.5f);
  }

  GRIDXY cell(int i) const { return ground.line.at(i); }
  l2_ui_army& unit(int id) { return *battle.GetArmy(id); }
  // The screen position is worked out after the scroll, because scrolling moves the cells under
  // the pointer.
  void TapCell(GRIDXY at) {
    battle.m_l2uimap.ScrollingToGrid(at, false);
    game.TapAt(battle.m_l2uimap.Grid2ScreenPos(at));
  }
  // Taps an army of mine and answers its menu request.
  void OpenMenu(int id, Json menu) {
    // Forgets earlier messages, so that Only() and the counts in a test start from this menu's
    // request.
    room.Clear();
    game.Seconds(0.3f);
    TapCell(unit(id).GridXY());
    room.Answer(REQARMYMENU, std::move(menu));
    game.UntilShown("army_menu");
  }
  // Moves an army of mine on screen, up to the server's menu at the new cell.
  void MoveTo(int id, GRIDXY dest, Json menu_there) {
    OpenMenu(id, Menu({0}, dest));
    game.Tap("army_menu/YIDONG");
    TapCell(dest);
    // OpenMenu emptied the record, so the first request is the one for the tapped army and the
    // second is the one sent from the new cell. Only the second is still without an answer.
    game.Until([&] { return room.Sent(REQARMYMENU).size() == 2; });
    room.Answer(REQARMYMENU, std::move(menu_there));
  }
  Json Menu(std::vector<int> codes, GRIDXY dest = {}) {
    // Without a cell of its own a menu offers cell(1) as the whole move range. The foe's army is
    // the one target in the attack list, whatever the codes are.
    if (dest == GRIDXY::Invalid) dest = cell(1);
    return {{CMDPARAM_KEY::L2MENUARRAY, codes},
            {L2MenuKey::PARAM_MOVERANGE, {dest.Code()}},
            {L2MenuKey::PARAM_ATTACKLIST, {kEnemy}}};
  }
  // Lines of the log that hold the text.
  int Count(std::string_view text) const {
    int found = 0;
    for (const auto* lines : {&log.infos, &log.warnings}) {
      // A line counts once, even if it holds the text twice. Errors are not searched, since
      // TearDown deals with them.
      for (const std::string& line : *lines) found += line.find(text) != std::string::npos;
    }
    return found;
  }
  int Code(L2ARMYCMD cmd) { return static_cast<int>(cmd); }
  Json Atoms(std::vector<Json> atoms) {
    return {{"cmd", static_cast<int>(NOTIFYATOMACTION)}, {AtomAction::PARAM_ATOM_ACTIONS_ARRAY, atoms}};
  }

  // The order of these members matters: the log is there before the game starts, and the game and
  // the room exist before the battle is opened.
  LogCapture log;
  GameDriver game;
  FakeRoom room{kMe};
  // Bound once, to the battle opened here. A test that calls EnterBattle again has to reach the
  // new battle through MultiplayerL2::Instance().
  MultiplayerL2& battle = EnterBattle(game.Boot());
  Ground ground;
};

TEST_F(NetBattle, TheRoomInformationBuildsTheBattleOnce) {
  EXPECT_TRUE(game.Says("Loading the battlefield..."));
  room.Push({{"cmd", static_cast<int>(NOTIFYTURNCHANGE)}, {CMDPARAM_KEY::CURPLAYERID, kFoe}});  // before: dropped
  std::vector<int> tiles(size_t{kWireGridSize} * kWireGridSize);
  // The tiles are one flat list, row after row: a cell with x 4 and y 2 is at index 4 + 2 *
  // kWireGridSize. The value 3 sets this cell on fire, which is checked below.
  tiles[cell(3).x + kWireGridSize * cell(3).y] = 3;
  const std::vector<WirePlayer> players{{true, kMe, "p1", true, false}, {false, kFoe, "p2", false, true}};
  WireArmy dead = ArmyAt(kSecond, kFoe, cell(0)), confused = ArmyAt(kEnemy, kFoe, cell(2));
  dead.dead = true;  // on my army's cell: it must not take it away
  confused.chaos = true;
  confused.formation = 5;
  // Five armies are sent. Player 99 is not in the room and 999999 is not an officer, so three are
  // left: 2, 4 and 3.
  const std::vector<WireArmy> armies{ArmyAt(kOwn, kMe, cell(0)), dead, confused, ArmyAt(5, 99, cell(1)),
                                     ArmyAt(999999, kMe, cell(1))};
  room.Answer(REQROOMINFO, RoomInfo(ground.city, players, armies, {3, 3, 12, kMe, 3725}, tiles));
  room.Answer(REQROOMINFO, RoomInfo(ground.city, players, {}, {1, 0, 1, 0, 0}));  // a second answer changes nothing

  EXPECT_FALSE(game.Shown("status"));
  EXPECT_EQ(battle.Armies().size(), 3u) << "unknown owners and officers are left out";
  EXPECT_EQ(battle.Grid()->GetArmy(cell(0)), &unit(kOwn));
  EXPECT_TRUE(unit(kSecond).Dead());
  EXPECT_FALSE(game.Shown(Format("army_{0}", kSecond)));
  EXPECT_EQ(std::pair(unit(kEnemy).Hunluan(), unit(kEnemy).Zhenxing()), std::pair(true, 5));
  EXPECT_TRUE(battle.Grid()->GetFire(cell(3)));
  EXPECT_FALSE(battle.Grid()->GetL2Tile(cell(3)).m_occput) << "only a castle cell takes a flag";
  EXPECT_EQ(battle.m_l2mpinfo.m_text_timeremain.text, "12 days left");
  battle.m_l2mpinfo.SetTimeRemain(1);
  EXPECT_EQ(battle.m_l2mpinfo.m_text_timeremain.text, "1 day left");
  battle.m_l2mpinfo.SetTimeRemain(12);
  // The turn has 3725 seconds left: 1 * 3600 + 2 * 60 + 5.
  EXPECT_EQ(battle.m_l2mpinfo.m_text_turnremain.text, "01:02:05");
  EXPECT_EQ(battle.m_l2mpinfo.m_image_winddir.rotation, 90);
  EXPECT_EQ(battle.m_l2mpinfo.m_text_attacker1shibing.text, "3000");
  game.Seconds(2.5f);
  EXPECT_TRUE(game.CanTap("end_turn"));
  EXPECT_EQ(battle.m_l2mpinfo.m_text_curplayer.text, "p1");
}

TEST_F(NetBattle, ARefusedRoomLeavesAndABrokenConnectionAsksToConnectAgain) {
  // A refusal with a plain error code leads to the lobby with no question asked, unlike the broken
  // connection and the timeout further down.
  room.Answer(REQROOMINFO, Json::object(), 3);
  game.UntilScene(MultiplayerL2::kLobby);

  constexpr const char* kLost = "The connection to the server was lost.";
  constexpr const char* kYes = "netbattle/dialogs/confirm/panel/choice/ok";
  constexpr const char* kNo = "netbattle/dialogs/confirm/panel/choice/back";
  EnterBattle(game);
  room.Answer(REQROOMINFO, Info());
  // The break is reported twice, yet a single answer to the question must be enough to leave.
  room.Break(-1, "closed");
  room.Break(-1, "closed");
  game.Until([&] { return game.Says(kLost); });
  // Taken from Instance(), because the fixture's reference belongs to the first battle and this is
  // the second.
  const Text& countdown = MultiplayerL2::Instance()->m_l2mpinfo.m_text_turnremain;
  const std::string clock = countdown.text;
  game.Seconds(3);
  EXPECT_EQ(countdown.text, clock) << "the turn's clock stops behind the question";
  EXPECT_TRUE(log.Contains("recv err:-1 from server:closed"));
  game.Tap(kNo).UntilScene("startscene");

  // Connecting again opens the battle anew; a room that the server no longer has is said to be over.
  EnterBattle(game);
  room.Answer(REQROOMINFO, Info());
  room.Break(-1, "closed");
  game.Until([&] { return game.Says(kLost); });
  // Earlier entries have left requests in the record, so a new one shows only as a count above
  // this.
  const std::size_t asked = room.Sent(REQROOMINFO).size();
  game.Tap(kYes).Until([&] { return room.Sent(REQROOMINFO).size() > asked; });
  room.Answer(REQROOMINFO, Json::object(), static_cast<int>(WireError::NO_SUCH_ROOM));
  game.Until([&] { return game.Says("This room no longer exists"); });
  game.Tap("netbattle/dialogs/msgbox").UntilScene(MultiplayerL2::kLobby);

  // A request that the connection fails asks the same.
  EnterBattle(game);
  // The same request fails here with the client's own timeout code instead of one from the server,
  // so the player may try again rather than being sent to the lobby.
  room.Answer(REQROOMINFO, Json::object(), ReqInfo::kRcTimedOut);
  game.Until([&] { return game.Says("The server did not answer in time."); });
  EXPECT_TRUE(game.CanTap(kYes));
}

TEST_F(NetBattle, TheBattleOpensOnThePlayersOwnFirstArmy) {
  // The foe comes first among the players and the armies and also has the turn, so a view that
  // simply took the first entry would open on the wrong corner.
  const std::vector<WirePlayer> players{{true, kFoe, "p2", true, false}, {true, kMe, "p1", false, false}};
  const GRIDXY far{1, 1}, mine{19, 19};
  const std::vector<WireArmy> armies{ArmyAt(kEnemy, kFoe, far), ArmyAt(kOwn, kMe, mine)};
  room.Answer(REQROOMINFO, RoomInfo(ground.city, players, armies, {1, 0, 30, kFoe, 100}));
  game.Seconds(1);
  const Rect window = battle.m_l2uimap.CanvasRect();
  EXPECT_TRUE(window.Contains(battle.m_l2uimap.Grid2ScreenPos(mine)));
  EXPECT_FALSE(window.Contains(battle.m_l2uimap.Grid2ScreenPos(far)));
}

TEST_F(NetBattle, PushesArePlayedOneAfterTheOtherInArrivalOrder) {
  Join(kFoe);
  Json day{{"cmd", static_cast<int>(NOTIFYNEWDAY)},
           {CMDPARAM_KEY::ARMYS, {ToWire(ArmyAt(kEnemy, kFoe, cell(3), 2500))}},
           {CMDPARAM_KEY::TURNINFO, ToWire(WireTurn{4, 0, 27, kMe, 100})}};
  const Json move{{"cmd", static_cast<int>(AtomCmd::MOVE)}, {"aid", kEnemy}, {"xy", cell(1).Code()}};
  // Three pushes arrive before a single frame runs. The march goes from cell(2) to cell(1), then
  // the new day puts the army on cell(3) with 2500 men and gives me the turn, and the last push
  // hands the turn to the foe. Played out of order, they would end with another cell, strength or
  // player.
  room.Push(Atoms({move}));
  room.Push(day);
  room.Push({{"cmd", static_cast<int>(NOTIFYTURNCHANGE)}, {CMDPARAM_KEY::CURPLAYERID, kFoe}});
  game.Frames(1);
  EXPECT_EQ(unit(kEnemy).GridXY(), cell(2)) << "the march has only begun";

  game.Until([&] { return unit(kEnemy).GridXY() == cell(1); });
  EXPECT_EQ(unit(kEnemy).Shibing(), 3000) << "the new day waits for the move";
  game.Until([&] { return unit(kEnemy).Shibing() == 2500; });
  EXPECT_EQ(unit(kEnemy).GridXY(), cell(3));
  EXPECT_TRUE(game.Says("Day 4")) << "the first day has all 30 left, the fourth 27";
  EXPECT_EQ(battle.m_l2mpinfo.m_text_timeremain.text, "27 days left");
  game.Until([&] { return !battle.InCommunicating(); }, 10);
  EXPECT_EQ(battle.CurPlayerId(), kFoe);
  EXPECT_FALSE(battle.Controlable()) << "the last turn change was to the foe";
  // All three pushes are logged on arrival. The second and third find the atoms still playing and
  // return, which makes two such lines.
  EXPECT_EQ(Count("push actions"), 3);
  EXPECT_EQ(Count("cur action=NOTIFYATOMACTION, return"), 2);
}

TEST_F(NetBattle, AtomsChangeTheUnitsAndBadOnesArePassedOver) {
  Join(kFoe);
  using enum AtomCmd;
  const auto atom = [](AtomCmd kind, Json entries) {
    entries["cmd"] = static_cast<int>(kind);
    return entries;
  };
  // Atoms are played in the order of the list. The two faulty ones stand near the front, so the
  // checks below also show that the rest of the list still runs after them.
  room.Push(Atoms({
      atom(HEROCONSUME, {{"aid", kOwn}}),
      atom(ATTACK, {{"aid", 424242}, {"xy", cell(1).Code()}}),  // no such army
      atom(MOVE, {{"aid", kEnemy}}),                            // no cell
      atom(MOVE, {{"aid", kOwn}, {"xy", cell(1).Code()}}),      // mine: placed at once
      atom(HP_CHANGE, {{"aid", kEnemy}, {"amt", -250}, {"so", 2750}, {"sb", 120}, {"dd", false}}),
      atom(DIR, {{"aid", kEnemy}, {"dir", 3}}),
      atom(CHAOS, {{"aid", kEnemy}, {"chs", true}}),
      atom(FIRED, {{"xy", cell(3).Code()}, {"fir", true}}),
      atom(QILI, {{"aid", kOwn}, {"qili", -5}}),
      atom(ACTED, {{"aid", kOwn}, {"act", true}}),
      atom(WEATHER, {{"wth", 3}, {"wd", 0}}),
      atom(HP_CHANGE, {{"aid", kSecond}, {"amt", -3000}, {"so", 0}, {"sb", 0}, {"dd", true}}),
  }));
  // Two frames are enough for my own army, which is placed without a march. The foe's loss comes
  // later in the list and is still showing its number.
  game.Frames(2);
  EXPECT_EQ(unit(kOwn).GridXY(), cell(1));
  EXPECT_EQ(unit(kEnemy).Shibing(), 3000) << "the number is shown first";
  game.Until([&] { return !battle.InCommunicating(); }, 20);
  EXPECT_EQ(std::tuple(unit(kEnemy).Shibing(), unit(kEnemy).Shangbing(), unit(kEnemy).Dir(), unit(kEnemy).Hunluan()),
            std::tuple(2750, 120, DIR::RIGHT, true));
  EXPECT_TRUE(battle.Grid()->GetFire(cell(3)));
  EXPECT_EQ(std::pair(unit(kOwn).Qili(), unit(kOwn).Acted()), std::pair(0, true));
  EXPECT_TRUE(unit(kSecond).Dead());
  EXPECT_FALSE(battle.Grid()->GetArmy(cell(4)));
  // Two armies of 3000 make 6000, and the fall of the second leaves 3000.
  EXPECT_EQ(battle.m_l2mpinfo.m_text_attacker1shibing.text, "3000");
  // One for the attack by army 424242 and one for the move that names no cell.
  EXPECT_EQ(Count("passed over"), 2);
}

TEST_F(NetBattle, AnAttackGoesToTheChosenTargetAndMarksTheArmy) {
  Join();
  OpenMenu(kOwn, Menu({0, 3, 2}));
  EXPECT_EQ(room.Only(REQARMYMENU).command, (Json{{"cmd", 3}, {"id", kOwn}, {"xy", cell(0).Code()}}));
  EXPECT_EQ(game.TextOf("army_menu"), "Move\nAttack\nFace");
  game.Tap("army_menu/TONGCHANG");
  TapCell(cell(2));
  // The whole object is compared, so a missing or an extra key fails too. The army's own cell goes
  // in xy and the target's in dxy, while l2c repeats the code 3 that the menu offered.
  EXPECT_EQ(room.Only(REQARMYCMD).command, (Json{{"cmd", 4},
                                                 {"id", kOwn},
                                                 {"l2c", 3},
                                                 {"xy", cell(0).Code()},
                                                 {"dxy", cell(2).Code()},
                                                 {"dir", 0},
                                                 {"zx", unit(kOwn).Zhenxing()}}));
  room.Answer(REQARMYCMD, {{"err", 0}});
  game.Frames(2);
  EXPECT_TRUE(unit(kOwn).Acted());
  EXPECT_TRUE(game.CanTap("end_turn") && game.CanTap("quit"));
}

TEST_F(NetBattle, OneRequestAtATimeAndARefusedMenuEndsTheCommand) {
  Join();
  TapCell(unit(kOwn).GridXY());
  game.Seconds(0.5f);
  TapCell(unit(kSecond).GridXY());
  EXPECT_EQ(room.Sent(REQARMYMENU).size(), 1u) << "a tap while the menu is asked for starts nothing";
  EXPECT_FALSE(game.CanTap("quit"));
  room.Answer(REQARMYMENU, Json::object(), 5);
  game.Frames(2);
  EXPECT_TRUE(game.Says("Response err(5) from server"));
  EXPECT_TRUE(game.CanTap("end_turn") && game.CanTap("quit"));
  // A menu for another army shows that the refusal really closed the first command and did not
  // just display a message.
  OpenMenu(kSecond, Menu({0}));
  EXPECT_EQ(game.TextOf("army_menu"), "Move");
}

TEST_F(NetBattle, AMoveWithItsFacingIsOneRequestAndTakeBackTakesItBack) {
  Join();
  // With an empty menu at the new cell there is nothing to choose but the facing, so the picker
  // opens at once.
  MoveTo(kOwn, cell(1), Json::object());  // nothing more to do there
  EXPECT_EQ(unit(kOwn).GridXY(), cell(1));
  game.Tap("facing_picker/right");
  // The army already stands on the new cell on the screen, so both xy and dxy name it. The ac key
  // is present because the facing completes the command; a move that is followed by an attack goes
  // out without it.
  EXPECT_EQ(room.Only(REQARMYCMD).command, (Json{{"cmd", 4},
                                                 {"id", kOwn},
                                                 {"l2c", 0},
                                                 {"xy", cell(1).Code()},
                                                 {"dxy", cell(1).Code()},
                                                 {"dir", 3},
                                                 {"zx", unit(kOwn).Zhenxing()},
                                                 {"ac", true}}));
  room.Answer(REQARMYCMD, {{"err", 0}});

  MoveTo(kSecond, cell(3), Json::object());
  game.Tap("order_bar/take_back");
  EXPECT_EQ(unit(kSecond).GridXY(), cell(4));
  // Taking back is settled on the screen alone, because the server has not been told of the march
  // yet.
  EXPECT_TRUE(room.Sent(REQARMYCMD).empty());
  EXPECT_TRUE(game.CanTap("end_turn"));
}

TEST_F(NetBattle, ASecondTapWhereHaltWasNeverTakesTheMarchBack) {
  Join();
  MoveTo(kOwn, cell(1), Menu({3}));
  game.UntilShown("order_bar/halt");
  // The point has to be read while the halt button is shown. The second tap then lands on the same
  // spot, when the button has gone and the bar offers to take back instead.
  const std::optional<Vec2> halt = game.TapPoint(game.Get("order_bar/halt"));
  ASSERT_TRUE(halt);
  game.TapAt(*halt).Frames(2).TapAt(*halt).Frames(2);
  EXPECT_EQ(unit(kOwn).GridXY(), cell(1));
  EXPECT_TRUE(game.Shown("facing_picker") && game.Shown("order_bar/take_back"));
  EXPECT_TRUE(room.Sent(REQARMYCMD).empty());
  game.Tap("facing_picker/right");
  EXPECT_EQ(WireInt(room.Only(REQARMYCMD).command, "dxy"), cell(1).Code());
}

// As in the lone battle: the field scrolls to give the facing arrows room, and a quick second tap where the army stood
// on the screen, or a turn of the screen, leaves the pointer and the arrows on the army.
TEST_F(NetBattle, AfterTheFieldScrollsForTheFacingThePointerTheArrowsAndTheTapsAgree) {
  Join();
  l2_ui_map& map = battle.m_l2uimap;
  // Compares the cell that the map believes is chosen, the pointer as drawn and the centre of the
  // arrows, since one of them could stay behind when the field moves.
  const auto agree = [&](const char* when) {
    const Vec2 army = map.Grid2ScreenPos(cell(1));
    EXPECT_EQ(map.PointerCell(), cell(1)) << when;
    EXPECT_EQ(map.Find("pointer")->CanvasRect().Centre(), army) << when;
    EXPECT_EQ(game.Get("facing_picker").CanvasRect().Centre(), army) << when;
  };
  game.stage().SetPortrait(true);
  OpenMenu(kOwn, Menu({0}));
  game.Tap("army_menu/YIDONG");
  // At the side of the view towards the middle of the field, so that the field can scroll it nearer the middle.
  const Vec2 goal = map.Grid2Pos(cell(1));
  // With a view 600 wide and cells of 60, the centre is set 600 / 2 - 60 / 2 = 270 to one side of
  // the goal. The goal then lies 30 from the edge, just fully in view, and the side is chosen so
  // that the field has room to scroll it inwards.
  const float side = goal.x < map.Find("content")->size.x / 2 ? 1 : -1;
  map.CentreOn(goal + Vec2{side * (map.Size().x / 2 - kCellSize / 2), 0}, false);
  game.Frames(1);
  const Vec2 tapped = map.Grid2ScreenPos(cell(1)), before = map.NormalizedPosition();
  game.TapAt(tapped);
  game.Until([&] { return room.Sent(REQARMYMENU).size() == 2; });
  room.Answer(REQARMYMENU, Json::object());
  game.UntilShown("facing_picker");
  // If the field had not scrolled, the checks that follow would pass without proving anything.
  ASSERT_NE(map.NormalizedPosition(), before);
  agree("at once");
  game.TapAt(tapped).Frames(2);
  agree("after a second tap");
  game.stage().SetPortrait(false);
  game.Frames(2);
  agree("on its side");
  game.Tap("facing_picker/right");
  EXPECT_EQ(WireInt(room.Only(REQARMYCMD).command, "dxy"), cell(1).Code());
}

TEST_F(NetBattle, ARefusedAttackAfterAMoveTakesBothBack) {
  Join();
  MoveTo(kOwn, cell(1), Menu({3}));
  game.Tap("army_menu/TONGCHANG");
  // Choosing the attack sends the march first, as a request of its own. It has no ac key, because
  // the army still has something to do, and the attack goes out only after this request is
  // answered.
  const FakeRoom::Message move = room.Only(REQARMYCMD);
  EXPECT_EQ(WireInt(move.command, "l2c"), 0);
  EXPECT_FALSE(move.command.contains("ac"));
  EXPECT_EQ(WireInt(move.command, "xy"), WireInt(move.command, "dxy"));
  room.Reply(move.request, {{"cmd", 4}, {"err", 0}});
  game.Frames(1);
  TapCell(cell(2));
  const FakeRoom::Message attack = room.Sent(REQARMYCMD).back();
  EXPECT_EQ(std::pair(WireInt(attack.command, "l2c"), WireInt(attack.command, "xy")), std::pair(3, cell(1).Code()));
  room.Reply(attack.request, {{"cmd", 4}, {"err", 7}});
  game.Frames(2);
  // The march had been accepted, yet the refused attack returns the army to cell(0), where the
  // command began, and leaves it free to act.
  EXPECT_EQ(unit(kOwn).GridXY(), cell(0));
  EXPECT_FALSE(unit(kOwn).Acted());
  EXPECT_TRUE(game.Says("Response err(7) from server"));
  EXPECT_TRUE(log.Contains("err:7 army2"));
  EXPECT_TRUE(game.CanTap("end_turn"));
}

TEST_F(NetBattle, ATurnChangeInMidCommandPutsTheArmyBackAndALateReplyIsIgnored) {
  Join();
  OpenMenu(kOwn, Menu({0}));
  game.Tap("army_menu/YIDONG");
  TapCell(cell(1));
  game.Until([&] { return room.Sent(REQARMYMENU).size() == 2; });                            // and no answer yet
  room.Push({{"cmd", static_cast<int>(NOTIFYTURNCHANGE)}, {CMDPARAM_KEY::CURPLAYERID, 0}});  // to nobody
  game.Frames(2);
  // The reply carries the number of a request whose command the turn change has already ended. It
  // must not bring back the menu, the order bar or the coloured cells.
  room.Reply(room.Sent(REQARMYMENU).back().request, Menu({3}));  // too late
  game.Seconds(3);
  EXPECT_EQ(unit(kOwn).GridXY(), cell(0));
  for (const std::string& shown :
       std::vector<std::string>{"army_menu", "order_bar", Format("cell_{0}_{1}", cell(1).x, cell(1).y)}) {
    EXPECT_FALSE(game.Shown(shown)) << shown;
  }
  EXPECT_FALSE(battle.Controlable());
  EXPECT_EQ(battle.L2Cmd(), static_cast<int>(L2ARMYCMD::NONE));
}

// The reply, its atoms and the turn change that follows them can all arrive before the picker resumes.
TEST_F(NetBattle, ATurnChangeRightBehindAnAcceptedMoveKeepsTheMove) {
  Join();
  MoveTo(kOwn, cell(1), Json::object());
  game.Tap("facing_picker/up");
  // No frame runs between these three messages, so the picker finds them all waiting. The
  // acceptance has to count before the turn change, which would otherwise put the army back as in
  // the test above.
  room.Answer(REQARMYCMD, {{"err", 0}});
  room.Push(Atoms({{{"cmd", static_cast<int>(AtomCmd::ACTED)}, {"aid", kOwn}, {"act", true}}}));
  room.Push({{"cmd", static_cast<int>(NOTIFYTURNCHANGE)}, {CMDPARAM_KEY::CURPLAYERID, kFoe}});
  game.Seconds(3);
  EXPECT_EQ(std::tuple(unit(kOwn).GridXY(), unit(kOwn).Dir(), unit(kOwn).Acted()), std::tuple(cell(1), DIR::UP, true));
}

TEST_F(NetBattle, AreaAndFormationCommands) {
  Join();
  OpenMenu(kOwn, Menu({16}));
  EXPECT_EQ(game.TextOf("army_menu"), "Cheer");
  game.Tap("army_menu/GUWU");
  EXPECT_TRUE(game.Shown(Format("cell_{0}_{1}", cell(1).x, cell(1).y)));
  // An area command has no target to tap: its cells are shown first and OK confirms them. The
  // order then names the army's own cell as its destination.
  game.Tap("order_bar/ok");
  const Json& encourage = room.Only(REQARMYCMD).command;
  EXPECT_EQ(std::pair(WireInt(encourage, "l2c"), WireInt(encourage, "dxy")), std::pair(16, cell(0).Code()));
  room.Answer(REQARMYCMD, {{"err", 0}});
  game.Frames(1);
  EXPECT_TRUE(unit(kOwn).Acted());

  OpenMenu(kSecond, Menu({30, 14, 31}));
  EXPECT_EQ(game.TextOf("army_menu"), "Deploy\nCall Rain\nerr");
  EXPECT_EQ(log.errors.size(), 1u);
  // Code 31 has no label, so the menu shows err and logs one error. That error is expected here
  // and would otherwise fail the test in TearDown.
  log.errors.clear();
  game.Tap("army_menu/QIYU");
  EXPECT_TRUE(room.Sent(REQARMYCMD).empty());
  const int before = unit(kSecond).Zhenxing();
  OpenMenu(kSecond, Menu({30}));
  game.Tap("army_menu/BUZHEN");
  const auto& known = unit(kSecond).Hero().formatlist;
  // Relies on the officer knowing at least one formation besides the present one. A different one
  // is needed to see in the end that the refusal restored the old.
  const int other = *std::ranges::find_if(known, [&](int id) { return id != before; });
  game.Tap(Format("formation_{0}", other)).Tap("formations/ok");
  EXPECT_EQ(WireInt(room.Only(REQARMYCMD).command, "zx"), other);
  room.Answer(REQARMYCMD, {{"err", 2}});
  game.Frames(1);
  EXPECT_EQ(std::pair(unit(kSecond).Zhenxing(), unit(kSecond).Acted()), std::pair(before, false));
}

TEST_F(NetBattle, TheTurnEndsOnlyWhenAskedAndTheGameOverLeadsToTheLobby) {
  Join();
  // A harmless turn of the foe's army keeps the playback busy for a moment, long enough to see
  // that the button is blocked.
  room.Push(Atoms({{{"cmd", static_cast<int>(AtomCmd::DIR)}, {"aid", kEnemy}, {"dir", 1}}}));
  game.Frames(1);
  EXPECT_FALSE(game.CanTap("end_turn")) << "while the playback runs";
  game.Seconds(1.5f);
  game.Tap("end_turn").Tap("confirm/back");
  EXPECT_TRUE(room.Sent(REQPLAYERTURNEND).empty());
  game.Tap("end_turn").Tap("confirm/ok");
  EXPECT_EQ(room.Only(REQPLAYERTURNEND).command, (Json{{"cmd", 5}}));
  EXPECT_FALSE(game.Shown("end_turn"));

  room.Push({{"cmd", static_cast<int>(NOTIFYUSERSTATE)}, {"uid", kFoe}, {"ol", false}});
  game.Frames(1);
  EXPECT_TRUE(game.Says("p2 has gone offline!"));
  game.Seconds(5.5f);
  EXPECT_FALSE(game.Says("p2 has gone offline!"));

  room.Push({{"cmd", static_cast<int>(NOTIFYGAMEOVER)}, {CMDPARAM_KEY::GAMEWINRS, false}});
  game.UntilShown("result");
  EXPECT_EQ(game.Get<Image>("result/picture").sprite, Sprite::Load("battle/lose"));
  game.Seconds(3);
  EXPECT_EQ(game.Scene(), MultiplayerL2::kScene) << "until OK is pressed";
  game.Tap("result/ok");
  EXPECT_TRUE(game.Says("Leaving..."));
  game.UntilScene(MultiplayerL2::kLobby);
}

// A move without a reply in time may still be carried out: nothing is taken back, and nothing can be repeated, until
// the server's word comes.
TEST_F(NetBattle, ALateMoveWaitsForTheServersWordAndIsNeverSentTwice) {
  Join();
  MoveTo(kOwn, cell(1), Json::object());
  game.Tap("facing_picker/right");
  const FakeRoom::Message move = room.Only(REQARMYCMD);
  // Late tells the battle that the answer is overdue without ending the request, so the same
  // number can still be answered further down.
  room.Late(move.request);
  game.Seconds(5);
  EXPECT_TRUE(game.Says("The server's answer is late."));
  EXPECT_FALSE(game.Says("Response err"));
  EXPECT_EQ(unit(kOwn).GridXY(), cell(1)) << "not put back";
  EXPECT_FALSE(game.CanTap("end_turn"));
  TapCell(unit(kSecond).GridXY());
  game.Seconds(1);
  // The two menu requests and the one order all come from the march itself. The tap on the second
  // army has added nothing.
  EXPECT_TRUE(room.Sent(REQARMYMENU).size() == 2 && room.Sent(REQARMYCMD).size() == 1) << "no new request";
  EXPECT_TRUE(game.CanTap("quit")) << "but the player may leave";

  room.Reply(move.request, {{"cmd", 4}, {"err", 0}});
  game.Frames(2);
  EXPECT_FALSE(game.Says("The server's answer is late."));
  EXPECT_EQ(std::pair(unit(kOwn).GridXY(), unit(kOwn).Acted()), std::pair(cell(1), true));
  EXPECT_TRUE(game.CanTap("end_turn"));

  // A late refusal takes the command back only then.
  MoveTo(kSecond, cell(3), Json::object());
  game.Tap("facing_picker/up");
  const FakeRoom::Message second = room.Sent(REQARMYCMD).back();
  room.Late(second.request);
  game.Seconds(3);
  EXPECT_EQ(unit(kSecond).GridXY(), cell(3));
  room.Reply(second.request, {{"cmd", 4}, {"err", 12}});
  game.Frames(2);
  EXPECT_EQ(std::pair(unit(kSecond).GridXY(), unit(kSecond).Acted()), std::pair(cell(4), false));
}

TEST_F(NetBattle, ALateRoomInformationIsSaidAndStillBuildsTheBattle) {
  room.Late(room.Only(REQROOMINFO).request);
  game.Frames(2);
  EXPECT_TRUE(game.Says("The server has not answered yet. The battlefield will load as soon as it does."));
  EXPECT_EQ(battle.m_l2mpinfo.m_text_timeremain.text, "") << "no days that are not the battle's";
  EXPECT_EQ(battle.m_l2mpinfo.m_text_turnremain.text, "");
  // Join answers the room request that is still open, so the late answer takes the same path as
  // one in good time.
  Join();
  EXPECT_FALSE(game.Shown("status"));
  EXPECT_EQ(battle.m_l2mpinfo.m_text_timeremain.text, "28 days left");
  EXPECT_TRUE(game.CanTap("end_turn"));
}

// The army menu that was open when the turn was ended goes with the turn, before the next day's banner.
TEST_F(NetBattle, EndingTheTurnEndsTheOpenMenuAndItsRange) {
  Join();
  OpenMenu(kOwn, Menu({0, 3}));
  game.Tap("end_turn");
  EXPECT_FALSE(game.Shown("army_menu")) << "the question takes the menu's place";
  game.Tap("confirm/ok");
  EXPECT_EQ(room.Only(REQPLAYERTURNEND).command, (Json{{"cmd", 5}}));
  EXPECT_FALSE(game.Shown("army_menu") || game.Shown("order_bar"));
  EXPECT_FALSE(battle.CommandOpen());
  EXPECT_EQ(battle.L2Cmd(), static_cast<int>(L2ARMYCMD::NONE));
  TapCell(unit(kOwn).GridXY());
  game.Seconds(1);
  // The single request is the one from OpenMenu before the turn was ended.
  EXPECT_EQ(room.Sent(REQARMYMENU).size(), 1u) << "no command after the turn has ended";
  EXPECT_FALSE(game.Shown(Format("cell_{0}_{1}", cell(1).x, cell(1).y)));
}

// The end names the winners, the cause and each side's losses in the player's language, beneath the picture.
TEST_F(NetBattle, TheEndSaysWhoWonHowAndWhatEachSideLost) {
  Join(kFoe);
  // The foe's army of 3000 ends with none fit and 400 wounded, so 2600 have fallen. Mine drops
  // from 3000 to 2300 with 200 wounded, which makes 500 fallen, and the untouched second army
  // brings the total left to 2300 + 3000 = 5300.
  room.Push(Atoms({{{"cmd", static_cast<int>(AtomCmd::HP_CHANGE)},
                    {"aid", kEnemy},
                    {"amt", -3000},
                    {"so", 0},
                    {"sb", 400},
                    {"dd", true}},
                   {{"cmd", static_cast<int>(AtomCmd::HP_CHANGE)},
                    {"aid", kOwn},
                    {"amt", -500},
                    {"so", 2300},
                    {"sb", 200},
                    {"dd", false}}}));
  room.Push({{"cmd", static_cast<int>(NOTIFYGAMEOVER)}, {CMDPARAM_KEY::GAMEWINRS, true}});
  game.UntilShown("result");
  EXPECT_EQ(game.Get<Image>("result/picture").sprite, Sprite::Load("battle/win"));
  EXPECT_EQ(battle.m_l2mpbattlers.m_text_winner.text, "The attackers won: p1");
  EXPECT_EQ(battle.m_l2mpbattlers.m_text_ending.text, "The defenders had no army left on the field.");
  const auto line = [&](const char* row) { return game.TextOf(Format("result/report/{0}", row)); };
  // A row reads attackers, label, defenders, since TextOf joins the three texts from left to right
  // with line breaks.
  EXPECT_EQ(line("first"), "6000\nAt the start\n3000");
  EXPECT_EQ(line("fallen"), "500\nFallen\n2600");
  EXPECT_EQ(line("wounded"), "200\nWounded\n400");
  EXPECT_EQ(line("left"), "5300\nLeft\n0");
  EXPECT_EQ(line("armies_lost"), "0/2\nArmies lost\n1/1");

  // The same end seen by the loser, in Chinese.
  Translate::Instance().SetLang(Translate::LANGUAGE::CN_T);
  // The same field is summed up with the opposite result. The defenders have no army left, which
  // cannot explain their victory, so the line for the cause stays empty.
  battle.m_l2mpbattlers.Show(battle.Summary(false));
  game.Frames(1);
  EXPECT_EQ(game.Get<Image>("result/picture").sprite, Sprite::Load("battle/lose"));
  EXPECT_EQ(battle.m_l2mpbattlers.m_text_ending.text, "")
      << "a cause that disagrees with the server's word is not said";
  EXPECT_EQ(battle.m_l2mpbattlers.m_text_winner.text, "守方獲勝：p2");
  // The language belongs to one shared object, so it is set back for the tests that run after this
  // one.
  Translate::Instance().SetLang(Translate::LANGUAGE::ENG);
}

TEST(NetBattleLink, ALateBattleRequestIsSaidLateAndItsReplyStillComes) {
  GameDriver game;
  game.Boot();
  ScriptedRoomServer server;
  MultiplayClient& client = MultiplayClient::Ensure();
  client.port = server.Port();
  // Shorter than the wait of 5 below, so that the request becomes late while the test is watching.
  client.request_timeout = 1;
  game.awaits_network = [] { return MultiplayClient::Inst && MultiplayClient::Inst->AwaitsNetwork(); };
  Task<bool> connecting = client.Connect(10);
  game.Until([&] { return connecting.Done(); });
  ASSERT_TRUE(connecting.Result());
  ClientLink link(client);
  std::vector<int> late, replies;
  link.on_late = [&](int request) { late.push_back(request); };
  // Packs the request and its result into one number: request 4 with result 0 gives 400.
  link.on_reply = [&](int request, int rc, const Json&) { replies.push_back(request * 100 + rc); };
  const int request = link.Send(3, Json{{"cmd", static_cast<int>(REQROOMINFO)}});
  game.Until([&] { return !late.empty(); }, 5);
  EXPECT_EQ(late, std::vector<int>{request});
  // Being late is a notice and not a result, so on_reply has to stay silent until the server
  // really answers.
  EXPECT_TRUE(replies.empty());
  // The reply is made from the message that the server received, so that the client can match it
  // to the request it has already reported as late.
  server.Push(ScriptedRoomServer::Reply(server.Received().at(0), Json{{"cmd", 1}}));
  game.Until([&] { return !replies.empty(); });
  EXPECT_EQ(replies, std::vector<int>{request * 100});
}

}  // namespace
}  // namespace quorvel
