/*
 * Pins down the wire format between game and room server: how a byte stream is cut into JSON
 * texts, how envelopes are built and their payloads packed, and how records survive the trip.
 * Envelope texts are compared literally, so key order counts as part of the format.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/storage/encoding.h"
#include "multiplayer/wire/envelope.h"
#include "multiplayer/wire/records.h"

namespace quorvel {
namespace {

using Pieces = std::vector<std::string>;

TEST(MessageSplitter, CutsTheStreamAtTheEndOfEachObject) {
  // In turn: two objects in one read, one object over two reads, braces and an escaped quote
  // inside a string, blanks around an object, and stray text, which comes out as a piece of its
  // own.
  const struct {
    std::vector<std::string> reads;
    Pieces messages;
  } cases[] = {
      {{R"({"a":1}{"b":2})"}, {R"({"a":1})", R"({"b":2})"}},
      {{R"({"a":{"b")", R"(:[1,{}]}})"}, {R"({"a":{"b":[1,{}]}})"}},
      {{R"({"t":"}{\"]"})"}, {R"({"t":"}{\"]"})"}},
      {{"  \n{\"a\":1}\r\n"}, {R"({"a":1})"}},
      {{"xy{\"a\":1}"}, {"xy", R"({"a":1})"}},
  };
  for (const auto& [reads, messages] : cases) {
    MessageSplitter splitter(1000);
    Pieces got;
    for (const auto& read : reads) {
      for (auto& message : splitter.Feed(read)) got.push_back(std::move(message));
    }
    EXPECT_EQ(got, messages) << reads.front();
    EXPECT_EQ(splitter.Pending(), 0u);
  }
}

TEST(MessageSplitter, DropsAnOversizeObjectWholeAndReadsOn) {
  MessageSplitter splitter(16);
  // The first object has 28 bytes against a limit of 16. The brace inside its string must not
  // count as nesting, or the skipping would run on over the second object.
  const Pieces got = splitter.Feed(R"({"long":"0123456789abcdef{"}{"a":1})");
  EXPECT_EQ(got, Pieces{R"({"a":1})"});
  EXPECT_EQ(splitter.DroppedOversize(), 1);
  EXPECT_FALSE(splitter.Skipping());

  // One that never ends says so as soon as it passes the limit, and its skipped bytes count as unfinished.
  EXPECT_TRUE(splitter.Feed(R"({"seq":2,"x":"0123456789)").empty());
  // 24 bytes are in and the object is still open.
  EXPECT_TRUE(splitter.Skipping());
  splitter.Feed(std::string(1000, 'y'));
  EXPECT_TRUE(splitter.Skipping());
  EXPECT_GT(splitter.Pending(), 1000u);
  // Still 1, from the object above: one that has not ended is not counted yet.
  EXPECT_EQ(splitter.DroppedOversize(), 1);
}

TEST(Envelope, CompressedPayloadsComeBackAsObjectsOrNull) {
  Json message = MakePush(CMD::BATTLEMSG, Json{{"a", 1}});
  CompressPayload(message);
  EXPECT_EQ(message["payloadtype"], "c");
  EXPECT_TRUE(message["payload"].is_string());
  ASSERT_TRUE(InflatePayload(message, 1 << 20));
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(message["payload"], (Json{{"a", 1}}));

  // Unpacks well but holds an array, so the call succeeds and the payload becomes null. Only the
  // damaged one below returns false.
  Json list{{"seq", 0}, {"payloadtype", "c"}, {"payload", Base64encode(CompressUtil::CompressBytes("[1,2]"))}};
  EXPECT_TRUE(InflatePayload(list, 1 << 20));
  EXPECT_TRUE(list["payload"].is_null());

  Json damaged{{"seq", 0}, {"payloadtype", "c"}, {"payload", "not base64 at all!"}};
  EXPECT_FALSE(InflatePayload(damaged, 1 << 20));
  EXPECT_TRUE(damaged["payload"].is_null());
}

TEST(Envelope, RequestsEndWithSeqAndCmdAndRepliesCarryErrOnlyOnFailure) {
  const Json request = MakeRequest(Json{{"roomid", 4}}, 9, CMD::QUITGAME);
  EXPECT_EQ(WriteJson(request), R"({"roomid":4,"seq":9,"cmd":4})");
  EXPECT_EQ(WriteJson(MakeReply(CMD::AUTH, 2, 0, "ignored", Json())), R"({"cmd":1,"seq":2,"rc":0,"payload":null})");
  EXPECT_EQ(WriteJson(MakeReply(CMD::AUTH, 2, 3, "bad", Json())),
            R"({"cmd":1,"seq":2,"rc":3,"err":"bad","payload":null})");
}

TEST(Records, SeatsGoOnTheWireInSeatOrder) {
  // Four different values, so that any swap shows: the second place goes to defender 1, not
  // attacker 2.
  MultiplayCreateRoomParam param;
  param.uid_attacker_1 = 5;
  param.uid_attacker_2 = -1;
  param.uid_defender_1 = 1;
  param.uid_defender_2 = 0;
  EXPECT_EQ(param.Seats(), (std::array<int, kSeats>{5, 1, -1, 0}));
}

TEST(Records, RoomsReadWhatTheyHoldAndKnowTheirUsers) {
  // The id is a string and still reads as 7, the unknown key is passed over, and the missing names
  // still give four entries. An array as id throws.
  const RoomMeta room = ParseRoomMeta(ParseJson(R"({"roomid":"7","userids":[-1,0,1,7],"extra":true})"));
  EXPECT_EQ(room.roomid, 7);
  EXPECT_TRUE(room.containUser(7));
  EXPECT_FALSE(room.containUser(8));
  EXPECT_EQ(room.displaynames.size(), 4u);
  EXPECT_EQ(ParseRoomMeta(ToWire(room)).userids, room.userids);
  EXPECT_THROW(ParseRoomMeta(ParseJson(R"({"roomid":[1]})")), JsonError);
}

TEST(Records, AnArmyCrossesTheWireUnchanged) {
  // The halves of `xy` differ, 3 << 16 | 7 being 196615, so exchanging them would show.
  const WireArmy army{.id = 12,
                      .uid = 3,
                      .soldiers = 4500,
                      .wounded = 120,
                      .acted = true,
                      .xy = 3 << 16 | 7,
                      .chaos = true,
                      .formation = 2,
                      .dir = 3,
                      .tili = 80,
                      .qili = 40,
                      .dead = false};
  EXPECT_EQ(ParseWireArmy(ToWire(army)), army);
  EXPECT_EQ(ParseWireArmy(ParseJson(R"({"id":5})")).soldiers, 0);
}

}  // namespace
}  // namespace quorvel
