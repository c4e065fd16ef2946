/*
 * Checks the room client over a loopback connection to a server whose answers the test scripts.
 * The client's calls return tasks that finish as frames are run, so a test starts a request,
 * drives until something observable has happened, then looks at the result, at what the server
 * recorded and at what the listeners heard. Requests are paired with replies by number, and a
 * closed connection is told to the error listeners. The last test does without a server and hands
 * text to the client directly.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "drivers/stage/stage_driver.h"
#include "engine/base/engine_log.h"
#include "multiplayer/client.h"
#include "multiplayer/support/scripted_room_server.h"

namespace quorvel {
namespace {

using testing::ElementsAre;

Json Object(std::string_view text) { return ParseJson(text); }

// Names the entries in the order the object holds them. The tests compare this with the order in
// which the client wrote them, so it relies on Json keeping insertion order and not sorting.
std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// A login reply for every login, and an empty room list for every room-list request.
std::vector<std::string> Lobby(const Json& request) {
  switch (static_cast<CMD>(WireInt(request, "cmd"))) {
    case CMD::AUTH:
      return {ScriptedRoomServer::Reply(request,
                                        Object(R"({"uid":7,"nickname":"Liu","roomids":[],"authcode":"SECRET-CODE"})"))};
    case CMD::GETROOMS:
      return {ScriptedRoomServer::Reply(request, Object(R"({"rooms":[]})"))};
    default:
      return {ScriptedRoomServer::Reply(request, Json::object())};
  }
}

class RoomClient : public testing::Test {
 protected:
  RoomClient() {
    client.ip = "127.0.0.1";
    client.port = server.Port();
    driver.awaits_network = [this] { return client.AwaitsNetwork(); };
    listening = client.OnData.Subscribe([this](const Json& message) { heard.push_back(message); });
    broken = client.OnErr.Subscribe([this](int code, const std::string&) { errors.push_back(code); });
    driver.Frames();
  }

  // Runs frames until the task is done, with a limit well above the 10 seconds given to a
  // connection attempt. The task is taken by value, so a named one has to be moved in.
  template <class T>
  T Await(Task<T> task) {
    driver.Until([&] { return task.Done(); }, 60);
    return task.Result();
  }
  void Await(Task<> task) {
    driver.Until([&] { return task.Done(); }, 60);
  }

  bool Connect() { return Await(client.Connect(10)); }

  // The messages of one kind that the server received.
  std::vector<Json> ReceivedOf(CMD cmd) {
    std::vector<Json> found;
    for (Json& message : server.Received()) {
      if (WireInt(message, "cmd") == static_cast<int>(cmd)) found.push_back(std::move(message));
    }
    return found;
  }

  // Members are built from the top down and destroyed from the bottom up. The log is captured
  // before the client exists, the driver and the client need the stage, and the subscriptions,
  // being last, end before the lists their handlers write to.
  LogCapture log;
  ScriptedRoomServer server{Lobby};
  Stage stage;
  StageDriver driver{stage};
  MultiplayClient& client = stage.Persistent().Add<MultiplayClient>("client");
  std::vector<Json> heard;
  std::vector<int> errors;
  Subscription listening, broken;
};

TEST_F(RoomClient, NumbersRequestsInTurnAndMatchesRepliesAnsweredOutOfOrder) {
  // The first of two requests is answered only after the second, each with its own number in the payload.
  std::vector<Json> held;
  // Nothing is answered until two requests are held; then both are answered, the newest first.
  // With numbers 1 and 2, the reply carrying n = 2 leaves before the one carrying n = 1, so
  // pairing replies by arrival would swap the payloads.
  server.SetScript([&held](const Json& request) -> std::vector<std::string> {
    held.push_back(request);
    if (held.size() < 2) return {};
    std::vector<std::string> replies;
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
      replies.push_back(ScriptedRoomServer::Reply(*it, Json{{"n", WireInt(*it, "seq")}}));
    }
    return replies;
  });
  ASSERT_TRUE(Connect());
  Task<std::shared_ptr<ReqInfo>> first = client.reqCmd(CMD::GETROOMS, Json::object());
  Task<std::shared_ptr<ReqInfo>> second = client.reqCmd(CMD::GETROOMS, Json::object());
  const std::shared_ptr<ReqInfo> a = Await(std::move(first));
  const std::shared_ptr<ReqInfo> b = Await(std::move(second));
  EXPECT_EQ(b->seq, a->seq + 1);
  EXPECT_EQ(a->payload, (Json{{"n", a->seq}}));
  EXPECT_EQ(b->payload, (Json{{"n", b->seq}}));
  EXPECT_EQ(client.PendingRequests(), 0);
  // The listeners hear replies too, in arrival order.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(WireInt(heard[0], "seq"), b->seq);
  // A request goes out as its entries, then "seq" and "cmd".
  EXPECT_THAT(Keys(server.Received().front()), ElementsAre("seq", "cmd"));

  // Numbers go on across a new connection.
  ASSERT_TRUE(Connect());
  // The first script still holds the two old requests and would answer them again along with the
  // third, so it is replaced before the next request goes out.
  server.SetScript(Lobby);
  const std::shared_ptr<ReqInfo> c = Await(client.reqCmd(CMD::GETROOMS, Json::object()));
  EXPECT_EQ(c->seq, b->seq + 1);
  EXPECT_TRUE(c->Ok());
}

TEST_F(RoomClient, PushesReachTheListenersAndOddMessagesAreDroppedUnlogged) {
  // With an empty script the server records requests and answers none, so the test decides what is
  // sent through Push.
  server.SetScript({});
  ASSERT_TRUE(Connect());
  Task<std::shared_ptr<ReqInfo>> pending = client.reqCmd(CMD::GETROOMS, Json::object());
  driver.Until([&] { return server.Received().size() == 1; });
  const int seq = WireInt(server.Received().front(), "seq");
  // A push with seq 0, a reply to nothing, a text that is no JSON (split over two writes), a message without a
  // seq, and a list: only the first two reach the listeners, and the pending request stays pending.
  server.Push(R"({"cmd":8,"seq":0,"payload":{"change":3,"rid":4}})");
  server.Push(R"({"cmd":5,"seq":999,"rc":0,"payload":{}})");
  server.Push(R"({"cmd":1,"password":"hunt)");
  server.Push(R"(er2"}oops)");
  server.Push(R"({"cmd":5,"rc":0})");
  server.Push(R"([1,2])");
  // This last push marks the end: once it makes the count 3, the messages sent before it have been
  // dealt with. The extra frames would let a wrongly accepted one show up as a fourth.
  server.Push(R"({"cmd":8,"seq":0,"payload":{}})");
  driver.Until([&] { return heard.size() == 3; }).Frames(10);
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_EQ(WireInt(heard[0], "seq"), 0);
  EXPECT_FALSE(pending.Done());
  // The drop itself is logged by a fixed text; what must stay out of the log is the content of the
  // dropped message.
  EXPECT_TRUE(log.Contains("NO SEQ,DROP..."));

  server.Push(WriteJson(MakeReply(CMD::GETROOMS, seq, 0, "", Json{{"rooms", Json::array()}})));
  const std::shared_ptr<ReqInfo> answered = Await(std::move(pending));
  EXPECT_TRUE(answered->Ok());
  for (const auto* lines : {&log.infos, &log.warnings, &log.errors}) {
    for (const std::string& line : *lines) EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
  }
}

TEST_F(RoomClient, InflatesCompressedPayloadsAndKeepsOnlyObjects) {
  ASSERT_TRUE(Connect());
  for (const char* payload : {R"({"a":1})", "[1,2]"}) {
    Json push = MakePush(CMD::BATTLEMSG, Object(payload));
    CompressPayload(push);
    server.Push(WriteJson(push));
  }
  driver.Until([&] { return heard.size() == 2; });
  EXPECT_EQ(heard[0]["payload"], Object(R"({"a":1})"));
  // A list as payload does not cost the message its delivery: listeners hear it with a null
  // payload and have to expect that.
  EXPECT_TRUE(heard[1]["payload"].is_null());
}

TEST_F(RoomClient, LogsInWithoutEverLoggingTheSecretsAndMakesTheLobbysRequests) {
  const std::optional<UserMeta> user = Await(client.login("liu", "hunter2", "", 163));
  ASSERT_TRUE(user && client.IsLoggin());
  EXPECT_EQ(user->uid, 7);
  EXPECT_EQ(user->authcode, "SECRET-CODE");
  MultiplayCreateRoomParam create;
  // Seats go out as first attacker, first defender, second attacker, second defender. So 5, -1 and
  // 1 as set here become [5,1,-1,0], the seat left unset being 0.
  create.uid_attacker_1 = 5, create.uid_attacker_2 = -1, create.uid_defender_1 = 1;
  EXPECT_TRUE(Await(client.reqCreateRoom(create)));
  EXPECT_TRUE(Await(client.reqJoinRoom(4, "", 2)));
  EXPECT_TRUE(Await(client.reqJoinRoom(4, "pw", 3)));
  EXPECT_TRUE(Await(client.reqQuitRoom(4)));
  EXPECT_TRUE(Await(client.reqGetRooms()).empty());

  const Json auth = ReceivedOf(CMD::AUTH).at(0);
  EXPECT_THAT(Keys(auth), ElementsAre("username", "password", "authcode", "pushid", "ver", "seq", "cmd"));
  EXPECT_EQ(auth["authcode"], "");
  EXPECT_EQ(ReceivedOf(CMD::CREATEGAME).at(0)["userids"], Object("[5,1,-1,0]"));
  const std::vector<Json> joins = ReceivedOf(CMD::JOINGAME);
  EXPECT_THAT(Keys(joins.at(0)), ElementsAre("roomid", "pos", "seq", "cmd"));
  EXPECT_THAT(Keys(joins.at(1)), ElementsAre("roomid", "password", "pos", "seq", "cmd"));
  for (const auto* lines : {&log.infos, &log.warnings, &log.errors}) {
    for (const std::string& line : *lines) {
      EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
      EXPECT_EQ(line.find("SECRET-CODE"), std::string::npos) << line;
    }
  }

  // A refused login forgets the user; so does a refused request, which yields false.
  server.SetScript(
      [](const Json& request) -> std::vector<std::string> { return {ScriptedRoomServer::Reply(request, Json(), 3)}; });
  EXPECT_FALSE(Await(client.reqCreateRoom(create)));
  EXPECT_FALSE(Await(client.login("liu", "", "SECRET-CODE", 163)));
  EXPECT_FALSE(client.IsLoggin());
  // A room-list request that fails gives an empty list, the same as a lobby without rooms.
  EXPECT_TRUE(Await(client.reqGetRooms()).empty());
}

TEST_F(RoomClient, ReadsRoomListsAndSkipsWhatIsNoRoom) {
  server.SetScript([](const Json& request) -> std::vector<std::string> {
    // The 7 is no object and is skipped, and the rooms around it keep their order. An entry with
    // nothing but a roomid still counts as a room.
    return {ScriptedRoomServer::Reply(request, Object(R"({"rooms":[{"roomid":4,"hostname":"甲"},7,{"roomid":9}]})"))};
  });
  ASSERT_TRUE(Connect());
  const std::vector<RoomMeta> rooms = Await(client.reqGetRooms());
  ASSERT_EQ(rooms.size(), 2u);
  EXPECT_EQ(rooms[0].roomid, 4);
  EXPECT_EQ(rooms[0].hostname, "甲");
  EXPECT_EQ(rooms[1].roomid, 9);
}

TEST_F(RoomClient, ClosingFailsEveryPendingRequestAndTellsTheErrorListenersOnce) {
  server.SetScript({});
  ASSERT_TRUE(Connect());
  Task<std::shared_ptr<ReqInfo>> first = client.reqCmd(CMD::GETROOMS, Json::object());
  Task<bool> second = client.reqQuitRoom(3);
  // Both requests must have arrived before the drop, so that they fail while waiting for replies
  // and not while being sent.
  driver.Until([&] { return server.Received().size() == 2; });
  server.Drop();
  const std::shared_ptr<ReqInfo> failed = Await(std::move(first));
  EXPECT_TRUE(failed->failed);
  EXPECT_EQ(failed->rc, ReqInfo::kRcClosed);
  EXPECT_FALSE(Await(std::move(second)));
  // Further frames give a second report the chance to appear. Two requests failed, yet the
  // listeners hear a single -1, since the report belongs to the connection and not to a request.
  driver.Frames(5);
  EXPECT_THAT(errors, ElementsAre(-1));
  EXPECT_FALSE(client.isConnected());
  EXPECT_EQ(client.PendingRequests(), 0);

  // Closing from this side fails them as well.
  ASSERT_TRUE(Connect());
  Task<bool> third = client.reqQuitRoom(3);
  driver.Until([&] { return server.Received().size() == 3; });
  client.logout();
  EXPECT_FALSE(Await(std::move(third)));
}

TEST_F(RoomClient, AfterAReconnectLogsInAgainBeforeAnythingElse) {
  ASSERT_TRUE(Await(client.login("liu", "hunter2", "", 163)));
  server.Drop();
  driver.Until([&] { return !errors.empty(); });
  EXPECT_TRUE(client.IsLoggin());

  // The call finds no connection, so it connects, logs in and then sends its own request. The
  // server has by now seen AUTH, AUTH and GETROOMS: three messages on two connections.
  EXPECT_TRUE(Await(client.reqGetRooms()).empty());
  EXPECT_EQ(server.Connections(), 2);
  const std::vector<Json> received = server.Received();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(WireInt(received[1], "cmd"), static_cast<int>(CMD::AUTH));
  EXPECT_EQ(received[1]["username"], "liu");
  // The code from the first login's reply takes the place of the password, which goes out empty.
  EXPECT_EQ(received[1]["password"], "");
  EXPECT_EQ(received[1]["authcode"], "SECRET-CODE");
  EXPECT_EQ(WireInt(received[2], "cmd"), static_cast<int>(CMD::GETROOMS));
  EXPECT_EQ(client.usermeta->uid, 7);

  // A request whose caller goes away during the new login leaves the others to go on.
  server.Drop();
  driver.Until([&] { return errors.size() == 2; });
  {
    // The task is destroyed at the end of the block, while the login it set off may still be under
    // way. The quit request that follows must still succeed, and on the same third connection.
    const Task<std::vector<RoomMeta>> dropped = client.reqGetRooms();
    driver.Frames(1);
  }
  EXPECT_TRUE(Await(client.reqQuitRoom(1)));
  EXPECT_EQ(server.Connections(), 3);

  // When the new login is refused, the request is not sent and the user is forgotten.
  server.Drop();
  driver.Until([&] { return errors.size() == 3; });
  server.SetScript(
      [](const Json& request) -> std::vector<std::string> { return {ScriptedRoomServer::Reply(request, Json(), 3)}; });
  const std::size_t quits = ReceivedOf(CMD::QUITGAME).size();
  EXPECT_FALSE(Await(client.reqQuitRoom(1)));
  EXPECT_FALSE(client.IsLoggin());
  EXPECT_EQ(ReceivedOf(CMD::QUITGAME).size(), quits);
}

TEST_F(RoomClient, SendsBattleMessagesWithTheRoomLast) {
  server.SetScript({});
  ASSERT_TRUE(Connect());
  CmdMsg message(BATTLE_CMD::REQARMYMENU);
  message.addParam("id", 31);
  // A second value for the same name is refused and the first one kept, as the 31 in the sent text
  // shows.
  EXPECT_THROW(message.addParam("id", 32), std::logic_error);
  client.send2battle(12, message);
  driver.Until([&] { return server.Received().size() == 1; });
  const Json sent = server.Received().front();
  EXPECT_THAT(Keys(sent), ElementsAre("payload", "seq", "cmd"));
  EXPECT_EQ(sent["cmd"], 7);
  EXPECT_EQ(WriteJson(sent["payload"]), R"({"cmd":3,"id":31,"rid":12})");
}

TEST_F(RoomClient, GivesUpConnectingOnlyWhenTheTimeIsOut) {
  client.port = ScriptedRoomServer().Port();  // closed again: nothing listens there
  Task<bool> connecting = client.Connect(10);
  const double started = stage.clock().Now();
  driver.Until([&] { return connecting.Done(); }, 60);
  EXPECT_FALSE(connecting.Result());
  // Nothing listens on the port, so ending at 10 seconds and not before shows that the client goes
  // on trying. The half second on top allows for the frame in which the end is noticed.
  EXPECT_GE(stage.clock().Now() - started, 10.0);
  EXPECT_LT(stage.clock().Now() - started, 10.5);

  // A caller that goes away leaves the attempt to run out; the next caller shares it, and the one after connects.
  {
    const Task<bool> dropped = client.Connect(10);
    driver.Frames(3);
  }
  const int closed = client.port;
  // The attempt still running does not take up the new port. That is why the first call fails
  // although the port is now open, while the second starts an attempt of its own and connects.
  client.port = server.Port();
  EXPECT_FALSE(Await(client.Connect(10)));
  EXPECT_TRUE(Await(client.Connect(10)));
  client.port = closed;

  client.ip = "localhost";
  EXPECT_FALSE(Await(client.Connect(10)));
}

// A request without a reply in time is late, not lost: the server may still carry it out, and its answer is taken
// when it comes. A late one whose connection closes first is lost.
TEST_F(RoomClient, ARequestWithoutAReplyInTimeIsLateAndItsAnswerIsStillTaken) {
  server.SetScript({});
  client.request_timeout = 3;
  ASSERT_TRUE(Connect());
  const double started = stage.clock().Now();
  Task<std::shared_ptr<ReqInfo>> asked = client.reqCmd(CMD::GETROOMS, Json::object());
  const std::shared_ptr<ReqInfo> late = Await(std::move(asked));
  EXPECT_GE(stage.clock().Now() - started, 3.0);
  EXPECT_LT(stage.clock().Now() - started, 3.5);
  EXPECT_EQ(late->rc, ReqInfo::kRcTimedOut);
  // Late is a state of its own, apart from answered and lost. The request also leaves the pending
  // count, though its answer can still be matched to it.
  EXPECT_TRUE(late->Late() && !late->Lost() && !late->Answered());
  EXPECT_EQ(client.PendingRequests(), 0);
  EXPECT_TRUE(client.isConnected());

  server.Push(ScriptedRoomServer::Reply(server.Received().back(), Object(R"({"rooms":[]})")));
  // The late answer is written into the ReqInfo the caller already holds, so waiting on that
  // object is enough and no new request is made.
  Await(MultiplayClient::waitLate(late));
  EXPECT_TRUE(late->Ok() && late->Answered() && !late->Late());
  EXPECT_EQ(late->payload, Object(R"({"rooms":[]})"));
  EXPECT_FALSE(heard.empty()) << "the listeners hear it too";

  Task<std::shared_ptr<ReqInfo>> again = client.reqCmd(CMD::GETROOMS, Json::object());
  const std::shared_ptr<ReqInfo> dropped = Await(std::move(again));
  ASSERT_TRUE(dropped->Late());
  server.Drop();
  Await(MultiplayClient::waitLate(dropped));
  EXPECT_TRUE(dropped->Lost() && !dropped->Answered());
}

TEST_F(RoomClient, ALoginHeldBackSaysWhenToTryAgain) {
  server.SetScript([](const Json& request) -> std::vector<std::string> {
    const bool busy = WireText(request, "username") == "busy";
    // Both refusals carry the same error number, so the text is what tells them apart. The payload
    // names the seconds to wait: 1 for the user called busy, 40 for any other.
    return {WriteJson(MakeReply(CMD::AUTH, WireInt(request, "seq"), static_cast<int>(WireError::SERVER_BUSY),
                                busy ? kLoginBusy : kLoginThrottled, Json{{kRetryAfter, busy ? 1 : 40}}))};
  });
  for (const auto& [name, why, seconds] :
       {std::tuple{"guan", kLoginThrottled, 40}, std::tuple{"busy", kLoginBusy, 1}}) {
    EXPECT_FALSE(Await(client.login(name, "pw", "", 1)));
    ASSERT_NE(client.LastLogin(), nullptr);
    EXPECT_EQ(client.LastLogin()->err, why);
    EXPECT_EQ(client.LastLogin()->RetryAfter(), seconds);
  }
}

TEST(RoomClientSeam, TakesFedTextsAsReceived) {
  Stage stage;
  StageDriver driver{stage};
  MultiplayClient& client = stage.Persistent().Add<MultiplayClient>("client");
  std::vector<Json> heard;
  const Subscription listening = client.OnData.Subscribe([&](const Json& message) { heard.push_back(message); });
  // The first text holds one whole message and the start of a second; the next text holds the
  // rest. The client has to split and join them itself, so the listeners hear two messages, with 9
  // and then 8 in their payloads.
  client.FeedReceived(R"({"cmd":7,"seq":0,"payload":{"cmd":9}}{"cmd":7,)");
  client.FeedReceived(R"("seq":0,"payload":{"cmd":8}})");
  driver.Frames();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1]["payload"]["cmd"], 8);
}

}  // namespace
}  // namespace quorvel
