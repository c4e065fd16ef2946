/*
 * Runs a Match directly, with the time passed in as plain seconds, so that a turn can run out
 * without any waiting. The tests read the match through RoomInfo, Deadline and the pushes it has
 * queued. They share the world that RoomsTest prepares for its suite.
 */
#include <gmock/gmock.h>
#include <set>

#include "server/rooms_fixture.h"

namespace quorvel {
namespace {

using server::Match;
using server::MatchSetup;

struct Matches : testing::Test {
  // Matches does not derive from RoomsTest, so googletest would not run this set-up by itself, and
  // the tests read RoomsTest::world.
  static void SetUpTestSuite() { RoomsTest::SetUpTestSuite(); }

  static std::vector<int> BattleCommands(const std::vector<server::BattlePush>& pushes) {
    std::vector<int> cmds;
    cmds.reserve(pushes.size());
    for (const server::BattlePush& push : pushes) cmds.push_back(WireInt(push.payload, "cmd"));
    return cmds;
  }
};

TEST_F(Matches, AnExpiredTurnIsEndedAfterTheClientsHaveShownWhatCameBefore) {
  constexpr int kPlayer = 40;
  const MatchSetup setup{.seats = {kPlayer, kSeatComputer, kSeatClosed, kSeatClosed},
                         .names = {"p", "AI", "", ""},
                         .armynum = 2,
                         .turn_seconds = 60,
                         .seed = 3};
  Match match(RoomsTest::world, setup, /*now=*/1000);
  ASSERT_EQ(WireInt(match.RoomInfo(1000)["turn"], "cp"), kPlayer);
  EXPECT_EQ(WireInt(match.RoomInfo(1030)["turn"], "tr"), 30);
  EXPECT_DOUBLE_EQ(match.Deadline(), 1000 + 60 + Match::kGraceSeconds);

  // The sixty seconds are over at 1060, but the grace is not, so nothing may happen yet.
  match.Expire(1060);
  EXPECT_TRUE(match.TakePushes().empty());
  match.Expire(match.Deadline());
  const std::vector<server::BattlePush> pushes = match.TakePushes();
  // The turn went to the computer over the night and came back.
  EXPECT_THAT(BattleCommands(pushes), testing::Contains(static_cast<int>(BATTLE_CMD::NOTIFYNEWDAY)));
  EXPECT_EQ(WireInt(pushes.back().payload, "cmd"), static_cast<int>(BATTLE_CMD::NOTIFYTURNCHANGE));
  EXPECT_EQ(WireInt(pushes.back().payload, "cp"), kPlayer);
  // The night that passed has taken one day off.
  EXPECT_EQ(WireInt(match.RoomInfo(1070)["turn"], "dr"), 29);
  // The next turn begins when the clients have played the night and the computer's day.
  double playback = 0;
  for (const server::BattlePush& push : pushes) playback += server::AtomPresenter::PlaybackSeconds(push.payload);
  EXPECT_GE(playback, 4.0);
  // 1065 is the deadline given to Expire above, so the grace is 5 seconds. With 4 seconds of
  // playback the new deadline would be 1065 + 4 + 60 + 5 = 1134.
  EXPECT_DOUBLE_EQ(match.Deadline(), 1065 + playback + 60 + Match::kGraceSeconds);
}

TEST_F(Matches, TheComputerSeatsHaveIdsOfTheirOwn) {
  const MatchSetup setup{.seats = {kSeatComputer, 50, kSeatComputer, kSeatComputer},
                         .names = {"AI", "p", "AI", "AI"},
                         .armynum = 1,
                         .turn_seconds = 60,
                         .seed = 4};
  Match match(RoomsTest::world, setup, 0);
  std::set<int> owners;
  const Json info = match.RoomInfo(0);
  for (const Json& army : info["armys"]) owners.insert(WireInt(army, "uid"));
  // A computer's id is kFirstComputerId plus its seat's index. Seat 1 is the player's, so that
  // offset is left out.
  EXPECT_THAT(owners, testing::UnorderedElementsAre(kFirstComputerId, 50, kFirstComputerId + 2, kFirstComputerId + 3));
  EXPECT_EQ(WireInt(match.RoomInfo(0)["turn"], "cp"), 50);
}

}  // namespace
}  // namespace quorvel
