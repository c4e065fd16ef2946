/*
 * Sends logins through a RoomService and checks which ones reach the password check, which are
 * held back and for how long. `Login` opens a new connection each time, and the desk answers
 * before `Submit` returns, so the reply is already in the sink when it is read. The desk counts
 * its checks, which tells a login refused beforehand from one that was checked and found wrong.
 * Time stands still unless a test moves `now`.
 */
#include <gtest/gtest.h>
#include <malloc.h>

#include <map>
#include <nlohmann/json.hpp>

#include "engine/base/engine_log.h"
#include "engine/base/files.h"
#include "multiplayer/wire/envelope.h"
#include "server/rooms/room_service.h"

namespace quorvel::server {
namespace {

struct Sink final : Transport {
  void Send(ClientId client, const std::string& text) override { sent[client].push_back(ParseJson(text)); }
  void Close(ClientId /*client*/) override {}
  std::map<ClientId, std::vector<Json>> sent;
};

// Checks at once, and counts what it was given; `full` turns passwords away as a desk whose queue is full.
struct CountingDesk final : LoginDesk {
  // `accounts` is opened inside `folder`, so `folder` must stay declared before it.
  CountingDesk() : accounts(folder.path() / "accounts.db", PasswordCost::Least()) {}
  bool Submit(Job job, Done done, Cost cost, const std::string& /*from*/, double /*failures*/) override {
    // False means that the job was not taken: `done` is not called and nothing is counted.
    if (cost == Cost::kPassword && full) return false;
    ++(cost == Cost::kPassword ? passwords : codes);
    // The comma calls `done` first and then returns true: the job was taken, but it failed without
    // a result.
    if (broken) return done(std::nullopt, true), true;
    done(job(accounts), false);
    return true;
  }
  TemporaryFolder folder;
  Accounts accounts;
  int passwords = 0, codes = 0;
  bool full = false;
  bool broken = false;  // as a store that cannot be read
};

struct LoginLimits : testing::Test {
  LoginLimits() {
    // The name's count runs out after three failures and the address's after six, so a test can
    // reach one limit without touching the other.
    limits.logins_of_name = {.free = 3, .delay = 10, .longest = 300, .leak = 1000};
    limits.logins_of_address = {.free = 6, .delay = 10, .longest = 300, .leak = 1000};
  }
  // Built at the first login, so a test may still change `limits` before that. Later changes to
  // them come too late.
  RoomService& Service() {
    if (!service)
      service.emplace(
          World::Load(), sink, desk, [this] { return now; }, limits);
    return *service;
  }
  // The reply to a login on a new connection from the address.
  Json Login(const std::string& address, const std::string& name, const std::string& password,
             const std::string& code = "") {
    // A fresh id for each login keeps the replies apart, and no login depends on the state of an
    // earlier connection.
    const ClientId client = ++last;
    Service().OnOpen(client, address);
    Service().OnText(client, WriteJson(MakeRequest(Json{{"username", name}, {"password", password}, {"authcode", code}},
                                                   1, CMD::AUTH)));
    return sink.sent.at(client).back();
  }
  static int Rc(const Json& reply) { return WireInt(reply, "rc", -1); }
  static int RetryAfter(const Json& reply) { return WireInt(reply["payload"], kRetryAfter, -1); }

  LogCapture log;
  Sink sink;
  CountingDesk desk;
  RoomLimits limits;
  double now = 1000;
  ClientId last = 0;
  std::optional<RoomService> service;
};

constexpr int kOk = 0;
constexpr int kWrong = static_cast<int>(WireError::WRONG_LOGIN);
constexpr int kHeld = static_cast<int>(WireError::SERVER_BUSY);

TEST_F(LoginLimits, WrongPasswordsForANameWaitLongerEachTimeWithoutBeingChecked) {
  ASSERT_EQ(Rc(Login("10.0.0.1", "guan", "right")), kOk);
  const Json first = Login("10.0.0.1", "guan", "right");
  const std::string code = WireText(first["payload"], "authcode");
  ASSERT_EQ(desk.passwords, 2);

  // From three addresses, so that only the name's count tells.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Rc(Login("10.0.1." + std::to_string(i), "guan", "guess")), kWrong);
  const Json held = Login("10.0.2.1", "guan", "right");
  EXPECT_EQ(Rc(held), kHeld);
  EXPECT_EQ(WireText(held, "err"), kLoginThrottled);
  EXPECT_EQ(RetryAfter(held), 10);
  // Two right logins and three guesses make five: the held login was not checked, although its
  // password was right.
  EXPECT_EQ(desk.passwords, 5);

  // A login by code is never held back, and another name is free.
  EXPECT_EQ(Rc(Login("10.0.2.1", "guan", "", code)), kOk);
  EXPECT_EQ(desk.codes, 1);
  EXPECT_EQ(Rc(Login("10.0.2.1", "zhang", "other")), kOk);

  now += 10;
  // After the wait one more try is checked. It is the fourth failure, and the hold doubles from 10
  // to 20 seconds.
  EXPECT_EQ(Rc(Login("10.0.1.1", "guan", "guess")), kWrong);
  EXPECT_EQ(RetryAfter(Login("10.0.1.1", "guan", "right")), 20);
  now += 20;
  EXPECT_EQ(Rc(Login("10.0.2.1", "guan", "right")), kOk);
  // The right one clears the name's count.
  EXPECT_EQ(Rc(Login("10.0.1.1", "guan", "guess")), kWrong);
  // This second guess is the one that tells: with the old count of four still standing, the guess
  // before it would have started a new hold.
  EXPECT_EQ(Rc(Login("10.0.1.1", "guan", "guess")), kWrong);
  EXPECT_FALSE(log.Contains("right"));
  EXPECT_FALSE(log.Contains("guess"));
}

TEST_F(LoginLimits, OneAddressThatGuessesManyNamesIsHeldBackAndLoggedOnce) {
  // The first login with a name creates its user, so the guesses below meet existing passwords.
  for (int i = 0; i < 8; ++i) ASSERT_EQ(Rc(Login("10.0.0.1", "name" + std::to_string(i), "right")), kOk);
  // One guess for each name stays below the limit of three, so only the address can be held.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Rc(Login("10.0.0.9", "name" + std::to_string(i), "guess")), kWrong);
  const int checked = desk.passwords;
  // The wait stays at 10 through all ten tries: a login that is held back does not count as
  // another failure.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(RetryAfter(Login("10.0.0.9", "name7", "guess")), 10);
  EXPECT_EQ(desk.passwords, checked);
  EXPECT_EQ(std::ranges::count_if(log.warnings,
                                  [](const std::string& line) { return line.find("10.0.0.9") != std::string::npos; }),
            1);
  // `name7` was only asked for while the address was held, so nothing was counted against the
  // name.
  EXPECT_EQ(Rc(Login("10.0.0.8", "name7", "right")), kOk);
}

TEST_F(LoginLimits, AFullDeskTurnsPasswordsAwayAtOnceButNotCodes) {
  // The code has to be fetched while the desk still takes passwords.
  const std::string code = WireText(Login("10.0.0.1", "liu", "pw")["payload"], "authcode");
  desk.full = true;
  // Ten tries are more than either limit allows, so the login that succeeds afterwards shows that
  // none was counted.
  for (int i = 0; i < 10; ++i) {
    const Json busy = Login("10.0.0.1", "liu", "pw");
    EXPECT_EQ(Rc(busy), kHeld);
    EXPECT_EQ(WireText(busy, "err"), kLoginBusy);
    EXPECT_EQ(RetryAfter(busy), 1);
  }
  EXPECT_EQ(Rc(Login("10.0.0.1", "liu", "", code)), kOk);
  // Turned away, they counted against nobody.
  desk.full = false;
  EXPECT_EQ(Rc(Login("10.0.0.1", "liu", "pw")), kOk);
  // A store that fails is busy too, and says when to come back.
  desk.broken = true;
  const Json failed = Login("10.0.0.1", "liu", "pw");
  EXPECT_EQ(WireText(failed, "err"), kLoginBusy);
  EXPECT_EQ(RetryAfter(failed), 1);
}

TEST_F(LoginLimits, WithTheDefaultLimitsTheFifthWrongPasswordIsTheLastOneChecked) {
  // Takes effect only because no login has built the service yet.
  limits = RoomLimits{};
  ASSERT_EQ(Rc(Login("10.0.0.1", "guan", "right")), kOk);
  const int checked = desk.passwords;
  // From addresses of their own and a little apart, as a guesser sends them.
  for (int i = 0; i < 5; ++i) {
    now += 0.3;
    EXPECT_EQ(Rc(Login("10.0.1." + std::to_string(i), "guan", "guess")), kWrong) << i;
  }
  now += 0.3;
  EXPECT_EQ(WireText(Login("10.0.2.1", "guan", "guess"), "err"), kLoginThrottled);
  // Five more checks for six guesses: the sixth was answered without the desk.
  EXPECT_EQ(desk.passwords, checked + 5);
}

TEST_F(LoginLimits, NamesOfOneUserAreCountedAsOne) {
  ASSERT_EQ(Rc(Login("10.0.0.1", "Guan", "right")), kOk);
  for (const std::string name : {"GUAN", "ｇｕａｎ", "guan"}) EXPECT_EQ(Rc(Login("10.0.1.1", name, "guess")), kWrong);
  // Comes from another address, so the hold can only be that of the name, which three other
  // spellings have used up.
  EXPECT_EQ(WireText(Login("10.0.1.2", "Ｇuan", "guess"), "err"), kLoginThrottled);
}

TEST_F(LoginLimits, TextsThatCanNameNobodyAreRefusedBeforeTheyAreCountedOrKept) {
  // Read before the service exists, so the allowance of 8 MiB also has to cover what loading it
  // takes.
  const std::size_t before = mallinfo2().uordblks;
  for (int i = 0; i < 500; ++i) {
    std::string name(60000, 'x');
    // The number makes each name different, so a table keyed by name would grow with every try.
    name += std::to_string(i);
    EXPECT_EQ(Rc(Login("10.0.0.1", name, "guess")), kWrong);
    // Drops the recorded replies, which would otherwise count as memory in use.
    sink.sent.clear();
  }
  EXPECT_EQ(Rc(Login("10.0.0.1", "a\nb", "guess")), kWrong);
  EXPECT_EQ(Rc(Login("10.0.0.1", "zhang", std::string(129, 'p'))), kWrong);
  // The long names, the line break and the password of 129 characters were all refused without
  // asking the desk.
  EXPECT_EQ(desk.passwords, 0);
  // 500 names kept would take 30 MB.
  EXPECT_LT(mallinfo2().uordblks, before + (std::size_t{8} << 20));
  // Nor did they count against the address.
  EXPECT_EQ(Rc(Login("10.0.0.1", "zhang", "right")), kOk);
}

}  // namespace
}  // namespace quorvel::server
