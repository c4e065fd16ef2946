/*
 * Plays the room server's clients over real connections, from the login through the lobby to whole
 * battles. A RoomClient sends requests and gets replies, while pushes arrive in between and are
 * read with Await, NextPush or Pushes. Rc reads a request's result, and Err reads the refusal
 * inside a battle reply whose Rc may still be 0. A Mirror takes the whole state from REQROOMINFO
 * and is then kept up to date by the pushes, so comparing it with a newly taken state shows
 * whether client and server agree.
 */
#include <gmock/gmock.h>

#include <set>
#include <thread>

#include "server/rooms_fixture.h"

namespace quorvel {
namespace {

using Rooms = RoomsTest;

TEST_F(Rooms, FirstPasswordLoginCreatesTheUserAndItsCodeStaysValid) {
  auto first = Connect();
  const Json created = first->Login("劉備", "peach garden");
  ASSERT_EQ(Rc(created), 0);
  // Users' ids start at kFirstUserId and grow with each new user, as the second user's id shows
  // below.
  EXPECT_GE(first->uid, kFirstUserId);
  EXPECT_EQ(WireText(created["payload"], "nickname"), "劉備");
  EXPECT_EQ(first->code.size(), 48u);

  // The password again, a wrong one, then the code twice: a code stays valid when used.
  auto second = Connect();
  // The name exists by now, so a wrong password is refused and does not create another user.
  EXPECT_EQ(Rc(second->Login("劉備", "wrong")), static_cast<int>(WireError::WRONG_LOGIN));
  EXPECT_EQ(Rc(second->Login("劉備", "", first->code)), 0);
  EXPECT_EQ(second->uid, first->uid);
  // Logging in with the code gives the same code back, not a new one.
  EXPECT_EQ(second->code, first->code);
  EXPECT_EQ(Rc(Connect()->Login("劉備", "", first->code)), 0);
  EXPECT_NE(Rc(Connect()->Login("劉備", "", std::string(48, '0'))), 0);
  // A code counts only together with the name of the user it was given to.
  EXPECT_NE(Rc(Connect()->Login("曹操", "", first->code)), 0);
  // Logging in by code has not used up the password.
  EXPECT_EQ(Rc(Connect()->Login("劉備", "peach garden")), 0);

  auto other = Connect();
  ASSERT_EQ(Rc(other->Login("關羽", "blade")), 0);
  EXPECT_GT(other->uid, first->uid);
  // No secret reaches the log.
  EXPECT_FALSE(log.Contains("peach garden"));
  // The code alone is enough to log in, so it is as secret as the password.
  EXPECT_FALSE(log.Contains(first->code));
}

TEST_F(Rooms, NamesThatNoUserMayHaveAreRefused) {
  // Blank names, control characters, a name of 49 letters, and characters that show nothing or
  // turn the text's direction, such as the zero-width space and the right-to-left override. Names
  // like these could pass for another user's or break up a line of text.
  for (const std::string& name : std::vector<std::string>{"", " ", "a\nb", std::string(49, 'x'), "\u3000", "\u202eneW",
                                                          "Wen\u200b", "a\u0085b"}) {
    EXPECT_EQ(Rc(Connect()->Login(name, "pw")), static_cast<int>(WireError::WRONG_LOGIN)) << name;
  }
  // The name is fine here, but a new user cannot be created without a password.
  EXPECT_EQ(Rc(Connect()->Login("zhang", "")), static_cast<int>(WireError::WRONG_LOGIN));
}

TEST_F(Rooms, EverythingButTheLoginNeedsOne) {
  // Connected, but never logged in.
  auto client = Connect();
  const int not_logged_in = static_cast<int>(WireError::NOT_LOGGED_IN);
  EXPECT_EQ(Rc(client->Request(CMD::GETROOMS, Json::object())), not_logged_in);
  EXPECT_EQ(Rc(client->Request(CMD::CREATEGAME, Json{{"userids", {1, 1, -1, -1}}})), not_logged_in);
  // This test has made no room, yet the answer is about the login: that is checked before the room
  // is looked up.
  EXPECT_EQ(Rc(client->Request(CMD::JOINGAME, Json{{"roomid", 1}, {"pos", 0}})), not_logged_in);
  EXPECT_EQ(Rc(client->Battle(1, BATTLE_CMD::REQROOMINFO)), not_logged_in);
  EXPECT_EQ(Rc(client->Request(CMD::PING, Json::object())), not_logged_in);
}

TEST_F(Rooms, RoomChangesReachEveryLoggedInConnection) {
  auto host = LoggedIn("host");
  auto guest = LoggedIn("guest");
  auto stranger = Connect();
  // In a seat list an id is a player, 0 an open seat, 1 a computer and -1 a closed seat. Here two
  // seats are open to others, and "moon" is the password.
  const int rid = Create(*host, {host->uid, 0, 0, -1}, "moon");
  // Create gives 0 when the server refuses the room.
  ASSERT_NE(rid, 0);
  for (RoomClient* client : {host.get(), guest.get()}) {
    const auto added = client->Await(CMD::NOTIFYROONSTATECHANGE);
    ASSERT_TRUE(added);
    EXPECT_EQ(WireInt((*added)["payload"], "change"), static_cast<int>(ROOMSTATE_CHANGE::ADD));
    const RoomMeta room = ParseRoomMeta((*added)["payload"]["room"]);
    EXPECT_EQ(room.roomid, rid);
    EXPECT_FALSE(room.pub);
    EXPECT_EQ(room.userids, (std::vector<int>{host->uid, 0, 0, -1}));
    EXPECT_EQ(room.hostname, "host");
  }
  // The stranger is connected but not logged in, so nothing about rooms reaches him.
  EXPECT_FALSE(stranger->NextPush(0.3));
  const Json listed = guest->Request(CMD::GETROOMS, Json::object());
  ASSERT_EQ(listed["payload"]["rooms"].size(), 1u);
  // The list shows that the room is not public, but its password must appear nowhere in the reply.
  EXPECT_EQ(listed.dump().find("moon"), std::string::npos);

  const auto join = [&](int pos, const std::string& password) {
    return Rc(guest->Request(CMD::JOINGAME, Json{{"roomid", rid}, {"password", password}, {"pos", pos}}));
  };
  EXPECT_EQ(join(1, "sun"), static_cast<int>(WireError::WRONG_PASSWORD));
  // Seat 0 is the host's and seat 3 is closed. Seat 7 does not exist, which makes that request a
  // malformed one, with another error.
  EXPECT_EQ(join(0, "moon"), static_cast<int>(WireError::SEAT_NOT_FREE));
  EXPECT_EQ(join(3, "moon"), static_cast<int>(WireError::SEAT_NOT_FREE));
  EXPECT_EQ(join(7, "moon"), static_cast<int>(WireError::BAD_REQUEST));
  EXPECT_EQ(join(1, "moon"), 0);
  // Seat 2 is open, but the guest already sits in seat 1 and cannot hold two.
  EXPECT_EQ(join(2, "moon"), static_cast<int>(WireError::SEAT_NOT_FREE));
  // The host's ADD was taken in the loop above, so his next room push is the guest's joining. The
  // refused attempts before it have pushed nothing.
  const auto joined = host->Await(CMD::NOTIFYROONSTATECHANGE);
  ASSERT_TRUE(joined);
  EXPECT_EQ(ParseRoomMeta((*joined)["payload"]["room"]).userids, (std::vector<int>{host->uid, guest->uid, 0, -1}));

  // Both leave; the empty room is gone.
  EXPECT_EQ(Rc(guest->Request(CMD::QUITGAME, Json{{"roomid", rid}})), 0);
  EXPECT_EQ(Rc(guest->Request(CMD::QUITGAME, Json{{"roomid", rid}})), static_cast<int>(WireError::NOT_IN_ROOM));
  EXPECT_EQ(Rc(host->Request(CMD::QUITGAME, Json{{"roomid", rid}})), 0);
  std::optional<Json> removed;
  // The guest still has the pushes of his joining and of the players leaving ahead of the DELETE.
  // The loop passes over them, and it also ends when no push comes in time, which the assertion
  // below catches.
  while ((removed = guest->Await(CMD::NOTIFYROONSTATECHANGE)) &&
         WireInt((*removed)["payload"], "change") != static_cast<int>(ROOMSTATE_CHANGE::DELETE)) {
  }
  ASSERT_TRUE(removed);
  EXPECT_EQ(WireInt((*removed)["payload"], "rid"), rid);
  EXPECT_TRUE(host->Request(CMD::GETROOMS, Json::object())["payload"]["rooms"].empty());
}

TEST_F(Rooms, SeatsOfANewRoomFollowTheRules) {
  auto host = LoggedIn("host");
  const int me = host->uid;
  // Each of these lists breaks one rule, and a refused room has the id 0.
  EXPECT_EQ(Create(*host, {me, me, -1, -1}), 0);  // two seats
  EXPECT_EQ(Create(*host, {1, 1, 0, 0}), 0);      // none
  EXPECT_EQ(Create(*host, {-1, me, 0, 0}), 0);    // a first seat closed
  EXPECT_EQ(Create(*host, {me, 77, -1, -1}), 0);  // somebody else
  // Two entries instead of four are a malformed request, unlike the lists above, which have the
  // right form but break a rule.
  EXPECT_EQ(Rc(host->Request(CMD::CREATEGAME, Json{{"userids", {me, 1}}})), static_cast<int>(WireError::BAD_REQUEST));
  // The host need not take the first seat, as long as it is not closed.
  EXPECT_NE(Create(*host, {0, me, 1, -1}), 0);
}

TEST_F(Rooms, AFullRoomStartsItsBattleAndAnswersTheRoomInformation) {
  auto host = LoggedIn("host");
  auto guest = LoggedIn("guest");
  // The guest's seat is the only open one: seat 2 is closed and seat 3 is a computer's. The last
  // argument is the number of armies for each side.
  const int rid = Create(*host, {host->uid, 0, -1, 1}, "", 3);
  // There is no battle to ask about while a seat is still open.
  EXPECT_EQ(Rc(guest->Battle(rid, BATTLE_CMD::REQROOMINFO)), static_cast<int>(WireError::ROOM_NOT_WAITING));
  // Filling the last open seat starts the battle, with no further command from the host.
  ASSERT_EQ(Rc(guest->Request(CMD::JOINGAME, Json{{"roomid", rid}, {"pos", 1}})), 0);
  std::optional<Json> started;
  // Passes over the pushes of the room being added and joined until one shows it in battle.
  while ((started = host->Await(CMD::NOTIFYROONSTATECHANGE)) &&
         ParseRoomMeta((*started)["payload"]["room"]).state != static_cast<int>(ROOMSTATE::BATTLE)) {
  }
  ASSERT_TRUE(started);

  const Json reply = host->Battle(rid, BATTLE_CMD::REQROOMINFO);
  ASSERT_EQ(Rc(reply), 0);
  const Json& info = reply["payload"];
  EXPECT_EQ(WireInt(info, "cmd"), 1);
  EXPECT_EQ(WireInt(info, "tt"), 300);
  EXPECT_EQ(WireInt(info, "md"), 30);
  // The map is 21 by 21 cells, so its coordinates run from 0 to 20.
  EXPECT_EQ(info["map"]["tiles"].size(), 441u);
  // The closed seat has no player, so four seats make three players.
  ASSERT_EQ(info["players"].size(), 3u);
  std::map<int, WirePlayer> players;
  for (const Json& player : info["players"]) players[WireInt(player, "uid")] = ParseWirePlayer(player);
  EXPECT_TRUE(players.at(host->uid).attacker);
  EXPECT_FALSE(players.at(guest->uid).attacker);
  // A computer has no user id; its id is kFirstComputerId plus its seat's index.
  const WirePlayer& computer = players.at(kFirstComputerId + kSecondDefender);
  EXPECT_TRUE(computer.assist);
  EXPECT_FALSE(computer.attacker);
  // Even sides: three armies each, the defenders' shared between their two seats.
  std::map<int, int> armies_of;
  for (const Json& army : info["armys"]) ++armies_of[WireInt(army, "uid")];
  EXPECT_EQ(armies_of[host->uid], 3);
  // How the three armies are divided between the two defenders is left open, but the computer must
  // get at least one.
  EXPECT_EQ(armies_of[guest->uid] + armies_of[computer.uid], 3);
  EXPECT_GE(armies_of[computer.uid], 1);
  // The defender moves first.
  EXPECT_EQ(WireInt(info["turn"], "cp"), guest->uid);
  EXPECT_EQ(WireInt(info["turn"], "dr"), 30);

  // A stranger gets nothing of a battle without observers.
  auto stranger = LoggedIn("stranger");
  EXPECT_EQ(Rc(stranger->Battle(rid, BATTLE_CMD::REQROOMINFO)), static_cast<int>(WireError::NOT_IN_ROOM));
  // A player cannot quit a room whose battle is running.
  EXPECT_EQ(Rc(host->Request(CMD::QUITGAME, Json{{"roomid", rid}})), static_cast<int>(WireError::ROOM_NOT_WAITING));
}

// Two players, the defender in turn.
struct Battles : RoomsTest {
  void SetUp() override {
    // Its clients send requests side by side, far faster than the game.
    server::RoomOptions options;
    options.messages_per_second = options.address_messages_per_second = 1e6;
    // The options must be in place before the clients connect, so the server is started before the
    // logins.
    Start(options);
    attacker = LoggedIn("attacker");
    defender = LoggedIn("defender");
    // Seat 0 attacks and seat 1 defends, with three armies each. The defender's joining starts the
    // battle.
    rid = Create(*attacker, {attacker->uid, 0, -1, -1}, "", 3);
    ASSERT_EQ(Rc(defender->Request(CMD::JOINGAME, Json{{"roomid", rid}, {"pos", 1}})), 0);
    for (RoomClient* client : {attacker.get(), defender.get()}) {
      // Asking for the room's state also signs a client up for its battle pushes; a client that
      // never asks gets none.
      const Json reply = client->Battle(rid, BATTLE_CMD::REQROOMINFO);
      ASSERT_EQ(Rc(reply), 0);
      mirror.Take(reply["payload"]);
    }
    // The armies are sorted by owner, and these copies stay as they were at the start while the
    // mirror follows the pushes.
    for (const auto& [id, army] : mirror.armies) (army.uid == attacker->uid ? attacking : defending).push_back(army);
  }
  // The cell may be one where the army does not stand yet: the menu is then the one it would have
  // after moving there.
  Json Menu(RoomClient& client, const WireArmy& army, int xy) {
    return client.Battle(rid, BATTLE_CMD::REQARMYMENU, Json{{"id", army.id}, {"xy", xy}});
  }
  // Gives a command with code l2c and target cell dxy. Code 0 is a move, and it stays provisional
  // unless acted is set, which ends the army's turn where it arrives. The facing sent is 3, which
  // a test looks for later.
  Json Order(RoomClient& client, const WireArmy& army, int l2c, int dxy, bool acted = false) {
    Json entries{{"id", army.id}, {"l2c", l2c}, {"xy", army.xy}, {"dxy", dxy}, {"dir", 3}, {"zx", army.formation}};
    if (acted) entries["ac"] = true;
    return client.Battle(rid, BATTLE_CMD::REQARMYCMD, std::move(entries));
  }

  std::unique_ptr<RoomClient> attacker, defender;
  int rid = 0;
  Mirror mirror;
  std::vector<WireArmy> attacking, defending;
};

TEST_F(Battles, RefusedCommandsSayWhyAndChangeNothing) {
  const WireArmy& mine = defending.front();
  const int err_of_not_turn = static_cast<int>(WireError::NOT_YOUR_TURN);
  // The defender moves first, so the attacker may not order, ask for a menu or end the turn yet.
  EXPECT_EQ(Err(Order(*attacker, attacking.front(), 2, attacking.front().xy)), err_of_not_turn);
  EXPECT_EQ(Err(Menu(*attacker, attacking.front(), attacking.front().xy)), err_of_not_turn);
  EXPECT_EQ(Err(attacker->Battle(rid, BATTLE_CMD::REQPLAYERTURNEND)), err_of_not_turn);

  const Json refused = Order(*defender, attacking.front(), 2, attacking.front().xy);
  // The request itself was well formed, so its rc is 0, and the refusal stands in the payload.
  EXPECT_EQ(Rc(refused), 0);
  EXPECT_EQ(Err(refused), static_cast<int>(WireError::NOT_YOUR_ARMY));

  const Json menu = Menu(*defender, mine, mine.xy);
  ASSERT_EQ(Err(menu), 0);
  const std::vector<int> offered = menu["payload"]["l2ma"].get<std::vector<int>>();
  ASSERT_THAT(offered, testing::Contains(0));
  EXPECT_THAT(offered, testing::Not(testing::Contains(4)));  // no duels
  const std::vector<int> range = menu["payload"]["mrg"].get<std::vector<int>>();
  // The far corner, or the opposite one if the army happens to stand there.
  const int far = GRIDXY(20, 20).Code() == mine.xy ? GRIDXY(0, 0).Code() : GRIDXY(20, 20).Code();
  // If the army could reach this cell, the refusals below would prove nothing.
  ASSERT_THAT(range, testing::Not(testing::Contains(far)));
  EXPECT_EQ(Err(Order(*defender, mine, 0, far, true)), static_cast<int>(WireError::OUT_OF_RANGE));
  EXPECT_EQ(Err(Menu(*defender, mine, far)), static_cast<int>(WireError::OUT_OF_RANGE));
  EXPECT_EQ(Err(Order(*defender, mine, 4, attacking.front().xy)), static_cast<int>(WireError::NOT_OFFERED));
  EXPECT_EQ(Err(Order(*defender, mine, 31, attacking.front().xy)), static_cast<int>(WireError::NOT_OFFERED));
  EXPECT_EQ(Err(Order(*defender, mine, 30, mine.xy)), static_cast<int>(WireError::NOT_OFFERED));  // no move yet
  // A code that no command has is answered like one that is not on offer.
  EXPECT_EQ(Err(Order(*defender, mine, 77777, mine.xy)), static_cast<int>(WireError::NOT_OFFERED));
  EXPECT_EQ(Err(Order(*defender, mine, 3, mine.xy)), static_cast<int>(WireError::NOT_OFFERED));  // nobody near

  // Nothing of it was pushed, and the server still has the armies where they were.
  const Json info = defender->Battle(rid, BATTLE_CMD::REQROOMINFO)["payload"];
  // The server's state now is compared with the one taken before the refused commands.
  Mirror fresh;
  fresh.Take(info);
  for (const auto& [id, army] : mirror.armies) EXPECT_EQ(fresh.armies.at(id), army) << id;
  for (const Json& push : defender->Pushes()) EXPECT_NE(WireInt(push, "cmd"), static_cast<int>(CMD::BATTLEMSG));
}

TEST_F(Battles, AMoveStaysProvisionalUntilTheCommandThatEndsTheTurn) {
  // A copy, because its cell is changed further down while the mirror keeps the old one for
  // comparison.
  WireArmy mine = defending.front();
  const std::vector<int> range = Menu(*defender, mine, mine.xy)["payload"]["mrg"].get<std::vector<int>>();
  // The range may contain the army's own cell, which would be no move at all.
  const auto away = std::ranges::find_if(range, [&](int cell) { return cell != mine.xy; });
  ASSERT_NE(away, range.end());
  const int cell = *away;

  // The menu at the new cell, and the move ahead of an attack, are seen by nobody else.
  EXPECT_EQ(Err(Menu(*defender, mine, cell)), 0);
  // Without the acted flag the server holds the move back until another command confirms or drops
  // it.
  EXPECT_EQ(Err(Order(*defender, mine, 0, cell)), 0);
  const Json seen = attacker->Battle(rid, BATTLE_CMD::REQROOMINFO)["payload"];
  Mirror others;
  others.Take(seen);
  // The other player's view still has the army at its old cell.
  EXPECT_EQ(others.armies.at(mine.id).xy, mine.xy);
  for (const Json& push : attacker->Pushes()) EXPECT_NE(WireInt(push, "cmd"), static_cast<int>(CMD::BATTLEMSG));

  // The player backs out on his screen and asks again at the old cell: the move is gone.
  const Json again = Menu(*defender, mine, mine.xy);
  ASSERT_EQ(Err(again), 0);
  // A move is on offer again, so asking at the old cell has taken the provisional one back.
  EXPECT_THAT(again["payload"]["l2ma"].get<std::vector<int>>(), testing::Contains(0));

  // Now the move with its facing: pushed to both, facing and acted flag included.
  mine.xy = cell;
  ASSERT_EQ(Err(Order(*defender, mine, 0, cell, /*acted=*/true)), 0);
  for (RoomClient* client : {attacker.get(), defender.get()}) {
    const auto push = client->Await(CMD::BATTLEMSG, static_cast<int>(BATTLE_CMD::NOTIFYATOMACTION));
    ASSERT_TRUE(push);
    std::vector<int> kinds;
    for (const Json& atom : (*push)["payload"]["aaa"]) kinds.push_back(WireInt(atom, "cmd"));
    // Other atoms may come in the same push, so the two are only required to be among them.
    EXPECT_THAT(kinds, testing::IsSupersetOf({static_cast<int>(AtomCmd::MOVE), static_cast<int>(AtomCmd::ACTED)}));
    // Both clients get the same push and the one mirror takes it twice, which must leave the same
    // result as taking it once.
    mirror.Apply((*push)["payload"]);
  }
  EXPECT_EQ(mirror.armies.at(mine.id).xy, cell);
  EXPECT_EQ(mirror.armies.at(mine.id).dir, 3);
  EXPECT_TRUE(mirror.armies.at(mine.id).acted);
  // The army has acted, so even an order to stay where it is gets refused.
  EXPECT_EQ(Err(Order(*defender, mine, 0, cell, true)), static_cast<int>(WireError::ARMY_CANNOT_ACT));
}

TEST_F(Battles, RequestsSentAtOnceAreAnsweredOneAfterAnotherInTheirOrder) {
  // Battle requests are played away from the lobby, yet a lobby request sent behind one is answered after it, and so
  // many that the server stops reading for a while are all answered.
  const WireArmy& mine = defending.front();
  // Builds a request's bytes without sending them, so that hundreds can go out in one write
  // instead of each waiting for its reply.
  const auto battle = [this](int seq, BATTLE_CMD cmd, Json entries) {
    entries["cmd"] = static_cast<int>(cmd);
    entries["rid"] = rid;
    return WriteJson(MakeRequest(Json{{"payload", std::move(entries)}}, seq, CMD::BATTLEMSG));
  };
  constexpr int kMenus = 400;  // some 40 KB
  std::string bytes = battle(1001, BATTLE_CMD::REQARMYMENU, Json{{"id", mine.id}, {"xy", mine.xy}}) +
                      WriteJson(MakeRequest(Json::object(), 1002, CMD::GETROOMS)) +
                      battle(1003, BATTLE_CMD::REQROOMINFO, Json::object());
  for (int i = 0; i < kMenus; ++i) bytes += battle(1004 + i, BATTLE_CMD::REQARMYMENU, Json{{"id", mine.id}});
  defender->SendBytes(bytes);

  std::vector<Json> replies;
  // There are 3 + 400 replies to come. Pushes have seq 0 and may come in between, so they are not
  // counted.
  while (replies.size() < 3 + kMenus) {
    std::optional<Json> message = defender->NextPush(10);
    ASSERT_TRUE(message) << replies.size() << " replies";
    if (WireInt(*message, "seq") != 0) replies.push_back(std::move(*message));
  }
  for (std::size_t i = 0; i < replies.size(); ++i) {
    // The replies must carry the numbers 1001 to 1403 without a gap: the last menu was sent as
    // 1004 + 399.
    ASSERT_EQ(WireInt(replies[i], "seq"), static_cast<int>(1001 + i));
    ASSERT_EQ(Rc(replies[i]), 0) << i;
  }
  // The contents must fit the numbers as well: a menu, then the lobby's list, then the room's
  // state with three armies on each side.
  EXPECT_TRUE(replies[0]["payload"].contains("l2ma"));
  ASSERT_EQ(replies[1]["payload"]["rooms"].size(), 1u);
  EXPECT_EQ(ParseRoomMeta(replies[1]["payload"]["rooms"][0]).state, static_cast<int>(ROOMSTATE::BATTLE));
  EXPECT_EQ(replies[2]["payload"]["armys"].size(), 6u);
  EXPECT_TRUE(replies.back()["payload"].contains("l2ma"));
}

TEST_F(Battles, PushesGoOnlyToThoseWhoAskedForTheRoom) {
  auto other = LoggedIn("bystander");
  ASSERT_EQ(Err(defender->Battle(rid, BATTLE_CMD::REQPLAYERTURNEND)), 0);
  // Awaited first, so that the turn has certainly changed before the bystander's silence is
  // judged.
  const auto turned = attacker->Await(CMD::BATTLEMSG, static_cast<int>(BATTLE_CMD::NOTIFYTURNCHANGE));
  ASSERT_TRUE(turned);
  EXPECT_EQ(WireInt((*turned)["payload"], "cp"), attacker->uid);
  // He is logged in but has not asked for this room, so the battle is kept from him.
  EXPECT_FALSE(other->Await(CMD::BATTLEMSG, 0, 0.5));
}

TEST_F(Battles, APlayerWhoDropsOutComesBackToTheWholeState) {
  const WireArmy mine = defending.front();
  const std::vector<int> range = Menu(*defender, mine, mine.xy)["payload"]["mrg"].get<std::vector<int>>();
  const int cell = range.back();
  ASSERT_EQ(Err(Order(*defender, mine, 0, cell, true)), 0);
  // The code is copied first, because the next line destroys the client that holds it.
  const std::string code = defender->code;
  // Destroying the client closes its connection without quitting the room.
  defender.reset();

  const auto offline = attacker->Await(CMD::BATTLEMSG, static_cast<int>(BATTLE_CMD::NOTIFYUSERSTATE));
  ASSERT_TRUE(offline);
  EXPECT_FALSE(WireBool((*offline)["payload"], "ol", true));
  Json info = attacker->Battle(rid, BATTLE_CMD::REQROOMINFO)["payload"];
  for (const Json& player : info["players"]) {
    // Only the attacker is still online. The defender remains in the list, since his seat is kept.
    EXPECT_EQ(WireBool(player, "ol"), WireInt(player, "uid") == attacker->uid);
  }

  auto back = Connect();
  const Json login = back->Login("defender", "", code);
  ASSERT_EQ(Rc(login), 0);
  // The login's reply names the room he still belongs to, so a client that has lost everything
  // else knows where to go back.
  EXPECT_THAT(login["payload"]["roomids"].get<std::vector<int>>(), testing::ElementsAre(rid));
  const auto online = attacker->Await(CMD::BATTLEMSG, static_cast<int>(BATTLE_CMD::NOTIFYUSERSTATE));
  ASSERT_TRUE(online);
  EXPECT_TRUE(WireBool((*online)["payload"], "ol"));
  const Json reply = back->Battle(rid, BATTLE_CMD::REQROOMINFO);
  ASSERT_EQ(Rc(reply), 0);
  Mirror fresh;
  fresh.Take(reply["payload"]);
  // The move made before the connection was lost is in the state he gets back, and so is its acted
  // flag.
  EXPECT_EQ(fresh.armies.at(mine.id).xy, cell);
  EXPECT_TRUE(fresh.armies.at(mine.id).acted);
  EXPECT_EQ(fresh.current, back->uid);
  // It is still his turn, and he can go on.
  EXPECT_EQ(Err(back->Battle(rid, BATTLE_CMD::REQPLAYERTURNEND)), 0);
}

// A player who gives random orders, against the computer, to the end; after each of his commands and turns the
// armies that his client has made of the pushes equal the server's.
TEST_F(Rooms, AWholeBattleAgainstTheComputerKeepsEveryClientInStep) {
  auto player = LoggedIn("player");
  const int rid = Create(*player, {player->uid, 1, -1, -1}, "", 4);
  ASSERT_NE(rid, 0);
  Mirror mirror;
  const Json first = player->Battle(rid, BATTLE_CMD::REQROOMINFO);
  ASSERT_EQ(Rc(first), 0);
  mirror.Take(first["payload"]);
  // The seed is fixed, so the orders are drawn from the same sequence on each run.
  Random random(7);
  bool won = false;
  bool removed = false;
  std::set<int> kinds_seen;
  // Takes the pushes that have already arrived, without waiting, and applies the battle's to the
  // mirror. It also notes the battle's result, the room's removal and the kinds of atoms seen.
  const auto catch_up = [&] {
    while (std::optional<Json> push = player->NextPush(0)) {
      if (WireInt(*push, "cmd") == static_cast<int>(CMD::NOTIFYROONSTATECHANGE)) {
        removed |= WireInt((*push)["payload"], "change") == static_cast<int>(ROOMSTATE_CHANGE::DELETE);
      }
      if (WireInt(*push, "cmd") != static_cast<int>(CMD::BATTLEMSG)) continue;
      if (mirror.Apply((*push)["payload"]) == static_cast<int>(BATTLE_CMD::NOTIFYGAMEOVER))
        won = WireBool((*push)["payload"], "win");
      if (WireInt((*push)["payload"], "cmd") == 7) {
        for (const Json& atom : (*push)["payload"]["aaa"]) kinds_seen.insert(WireInt(atom, "cmd"));
      }
    }
  };
  // The order matters: the state is asked for first and the pushes are applied afterwards. By the
  // time the reply is here, the pushes before it are too, so the mirror stands at the same moment
  // as the reply.
  const auto check = [&] {
    // The reply comes after every push sent before it.
    const Json reply = player->Battle(rid, BATTLE_CMD::REQROOMINFO);
    catch_up();
    // Once the battle is over the room may be gone and the reply an error, so there is nothing
    // left to compare.
    if (mirror.over) return;
    // A failed assertion here leaves only the lambda, not the whole test.
    ASSERT_EQ(Rc(reply), 0);
    Mirror server;
    server.Take(reply["payload"]);
    for (const auto& [id, army] : server.armies)
      EXPECT_EQ(Mirror::Shown(mirror.armies.at(id)), Mirror::Shown(army)) << id;
    EXPECT_EQ(server.current, mirror.current);
  };

  int turns = 0;
  // The limit keeps a battle that nobody wins from running forever.
  for (; !mirror.over && turns < 200; ++turns) {
    // The computer's turn is played and pushed before check has its reply, so each round starts
    // with the player in turn again.
    ASSERT_EQ(mirror.current, player->uid);
    for (auto& [id, army] : mirror.armies) {
      // The army is a reference into the mirror, so these flags include what earlier orders of the
      // same turn have done to it.
      if (army.uid != player->uid || army.dead || army.acted || army.chaos) continue;
      const Json menu = player->Battle(rid, BATTLE_CMD::REQARMYMENU, Json{{"id", id}, {"xy", army.xy}})["payload"];
      if (WireInt(menu, "err") != 0 || !menu.contains("l2ma")) continue;
      std::vector<int> offered = menu["l2ma"].get<std::vector<int>>();
      std::erase_if(offered, [](int code) { return code == 1; });
      if (offered.empty()) continue;
      // The index relies on Range leaving out its upper bound: with three codes on offer it must
      // give 0, 1 or 2.
      const int code = offered[random.Range(0, static_cast<int>(offered.size()))];
      int dxy = army.xy;
      bool stop = false;
      if (code == 0) {
        const std::vector<int> cells = menu["mrg"].get<std::vector<int>>();
        dxy = cells[random.Range(0, static_cast<int>(cells.size()))];
        // Without the acted flag the move would stay provisional, and no push would show it.
        stop = true;
      }
      for (const char* key : {"atk", "rsh", "arh", "fah", "tgth", "hid", "chs", "inn", "rck"}) {
        const std::map<int, const char*> keys{{3, "atk"}, {7, "rsh"},  {5, "arh"},  {27, "fah"}, {6, "tgth"},
                                              {9, "hid"}, {10, "chs"}, {11, "inn"}, {18, "rck"}};
        // The menu lists the possible targets of a command under its own key, as army ids, while
        // the order wants a cell. For code 3 with "atk" holding [12, 15], the target is the cell
        // where army 12 stands.
        if (keys.contains(code) && keys.at(code) == std::string(key) && !menu[key].empty()) {
          dxy = mirror.armies.at(menu[key][0].get<int>()).xy;
        }
      }
      // This list holds cells rather than army ids, so the first one is used as it is.
      if (code == 8 && !menu["fir"].empty()) dxy = menu["fir"][0].get<int>();
      Json entries{{"id", id},
                   {"l2c", code},
                   {"xy", army.xy},
                   {"dxy", dxy},
                   {"dir", random.Range(0, 4)},
                   {"zx", army.formation}};
      if (stop) entries["ac"] = true;
      const Json done = player->Battle(rid, BATTLE_CMD::REQARMYCMD, std::move(entries));
      EXPECT_EQ(Err(done), 0) << "command " << code;
      check();
      // An order can end the battle or the turn, and the remaining armies may then no longer be
      // ordered.
      if (mirror.over || mirror.current != player->uid) break;
    }
    if (mirror.over) break;
    // The turn may already have passed on by itself; ending it a second time would be refused.
    if (mirror.current == player->uid) {
      ASSERT_EQ(Err(player->Battle(rid, BATTLE_CMD::REQPLAYERTURNEND)), 0);
    }
    check();
  }
  // The battle must come to its end within the limit, whoever wins it.
  EXPECT_TRUE(mirror.over) << turns << " turns";
  // Random orders could wander about without a fight, which would test very little.
  EXPECT_TRUE(kinds_seen.contains(static_cast<int>(AtomCmd::ATTACK)) ||
              kinds_seen.contains(static_cast<int>(AtomCmd::ARCH)));
  // The finished room is gone.
  EXPECT_EQ(Rc(player->Battle(rid, BATTLE_CMD::REQROOMINFO)), static_cast<int>(WireError::NO_SUCH_ROOM));
  // The removal may be pushed after the battle's last message, so the pushes are read once more.
  catch_up();
  EXPECT_TRUE(removed);
  // The result is printed and not checked, because random orders may well lose.
  std::cout << "the battle took " << turns << " turns and was " << (won ? "won" : "lost") << '\n';
}

TEST_F(Rooms, GarbageCostsOnlyItsOwnConnection) {
  auto steady = LoggedIn("steady");
  // Input that is not JSON, not an object or lacks a number, then messages beyond 64 KiB, then
  // deep nesting. The last one is valid JSON, with a hundred objects inside the outer one, hence
  // the 101 closing braces, and is refused for its depth alone.
  const std::vector<std::string> garbage = {
      "not json at all",
      "[1,2,3]",
      "{\"cmd\": 1}",
      std::string(70000, '['),
      "{\"seq\": 2, \"cmd\": 1, \"pad\": \"" + std::string(70 << 10, 'x') + "\"}",
      std::string(100, '{') + std::string(100, '}'),
      [] {
        std::string deep;
        for (int i = 0; i < 100; ++i) deep += "{\"a\":";
        return "{\"seq\":2,\"cmd\":5,\"x\":" + deep + "1" + std::string(101, '}');
      }(),
  };
  for (const std::string& bytes : garbage) {
    // Each piece gets a connection of its own, since the server closes it.
    auto bad = Connect();
    bad->SendBytes(bytes);
    EXPECT_TRUE(bad->ClosedByServer(3)) << bytes.substr(0, 40);
  }
  // Several messages in one write, and one cut across writes, are all answered.
  auto split = Connect();
  const std::string two = WriteJson(MakeRequest(Json{{"username", "x"}, {"password", ""}}, 5, CMD::AUTH)) +
                          WriteJson(MakeRequest(Json::object(), 6, CMD::GETROOMS));
  // The first seven bytes are not a whole message, so the server has to keep them until the rest
  // arrives.
  split->SendBytes(two.substr(0, 7));
  split->SendBytes(two.substr(7));
  // The login in the first message had no password and failed, so this connection is still not
  // logged in.
  EXPECT_EQ(Rc(split->Request(CMD::GETROOMS, Json::object())), static_cast<int>(WireError::NOT_LOGGED_IN));
  // A player connected all the while has noticed nothing.
  EXPECT_EQ(Rc(steady->Request(CMD::GETROOMS, Json::object())), 0);
  // The oversized message was full of this letter, so its contents have not been copied into the
  // log.
  EXPECT_FALSE(log.Contains("xxxxxxxx"));
}

TEST_F(Rooms, ConnectionsAndUnsentOutputAreBounded) {
  server::RoomOptions options;
  options.connections = 3;
  options.unsent_bytes = 64 << 10;
  // With the usual budget the many requests below would be answered "busy" instead of with long
  // lists.
  options.messages_per_second = options.address_messages_per_second = 1e6;
  // One host has to be able to open a hundred rooms.
  options.limits.rooms_of_user = 1000;
  Start(options);
  auto host = LoggedIn("host");
  auto stalled = LoggedIn("stalled");
  auto third = LoggedIn("third");
  // Three connections are the limit, and all three are logged in, so none of them gives way to a
  // fourth.
  auto fourth = Connect();
  EXPECT_TRUE(fourth->ClosedByServer(2));

  // Many rooms make each list long; a client that asks and never reads is cut off.
  for (int i = 0; i < 100; ++i) ASSERT_NE(Create(*host, {host->uid, 0, -1, -1}), 0);
  std::string asks;
  // There are 2000 requests, each answered with a list of 100 rooms, which is far more than the 64
  // KiB that may wait unsent.
  for (int seq = 100; seq < 2100; ++seq) asks += WriteJson(MakeRequest(Json::object(), seq, CMD::GETROOMS));
  stalled->SendBytes(asks);
  // Without reading a byte, however slowly the server makes its replies.
  for (int wait = 0; wait < 600 && !log.Contains("does not read"); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(log.Contains("does not read"));
  // Asked only after the log shows that the server has given up on this client, so that looking at
  // the connection cannot relieve the server earlier.
  EXPECT_TRUE(stalled->ClosedByServer(5));
  // The host on another connection is still served.
  EXPECT_EQ(Rc(host->Request(CMD::GETROOMS, Json::object())), 0);
}

}  // namespace
}  // namespace quorvel
