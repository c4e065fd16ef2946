// Plays its input to the room server as the messages of two logged-in clients: a piece that is just "1" or "2"
// turns to that client. The clock moves on with each message, so that turns run out as well.

#include <cstdint>
#include <string>

#include "engine/base/engine_log.h"
#include "engine/base/files.h"
#include "fuzz/cut_seeds.h"
#include "multiplayer/wire/envelope.h"
#include "server/rooms/room_service.h"

namespace quorvel::server {
namespace {

constexpr std::size_t kLongestMessage = 64 << 10;
constexpr double kSecondsPerMessage = 37;

struct Sink final : Transport {
  void Send(ClientId, const std::string& text) override { bytes += text.size(); }
  void Close(ClientId client) override { closed.push_back(client); }
  std::size_t bytes = 0;
  std::vector<ClientId> closed;
};

// Logs in at once, from a file of this run's own.
struct Desk final : LoginDesk {
  Desk() : accounts(folder.path() / "accounts.db", PasswordCost::Least()) {}
  bool Submit(Job job, Done done, Cost /*cost*/, const std::string& /*from*/, double /*failures*/) override {
    done(job(accounts), false);
    return true;
  }
  TemporaryFolder folder;
  Accounts accounts;
};

void Feed(RoomService& service, Sink& sink, ClientId client, const std::string& text) {
  service.OnText(client, text);
  for (const ClientId closed : std::exchange(sink.closed, {})) service.OnClose(closed);
}

}  // namespace
}  // namespace quorvel::server

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  quorvel::fuzz::WarnOfCutSeeds(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel;
  using namespace quorvel::server;
  static const auto world = World::Load();
  static Desk desk;
  const LogCapture quiet;
  Sink sink;
  double now = 1000;
  RoomService service(
      world, sink, desk, [&now] { return now; }, RoomLimits{.seed = 5});
  for (ClientId client : {1, 2}) {
    service.OnOpen(client);
    const std::string name = client == 1 ? "first" : "second";
    Feed(service, sink, client,
         WriteJson(MakeRequest(Json{{"username", name}, {"password", "pw"}, {"authcode", ""}}, 1, CMD::AUTH)));
  }
  ClientId client = 1;
  MessageSplitter splitter(kLongestMessage);
  for (const std::string& piece : splitter.Feed({reinterpret_cast<const char*>(data), size})) {
    if (piece == "1" || piece == "2") {
      client = piece == "1" ? 1 : 2;
      continue;
    }
    Feed(service, sink, client, piece);
    now += kSecondsPerMessage;
    service.Tick();
  }
  return 0;
}
