#include "server/rooms/room_server.h"

#include <pthread.h>
#include <unistd.h>

#include <asio.hpp>

#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

#include "engine/base/engine_log.h"
#include "multiplayer/wire/envelope.h"
#include "server/rooms/message_budget.h"
#include "server/rooms/newcomers.h"

namespace quorvel::server {
namespace {

using asio::ip::tcp;
using namespace std::chrono_literals;

constexpr auto kTickInterval = 250ms;
constexpr std::size_t kReadBytes = 16 << 10;
constexpr const char* kLateKey = "(late)";
// While the connections that have not logged in fill their pool, one that has not said a word yet has this long.
constexpr double kCrowdedLoginSeconds = 3;
// Messages beyond its budget that a connection may send, each answered "busy", before it is closed.
constexpr double kRefusedMessages = 20;
// An address may run as far beyond its budget as a second's worth; new connections from it wait until it is out of
// debt.
constexpr double kAddressDebtSeconds = 1;
// About a second of work for each thread, as a password takes some 80 ms: a login that waits longer is better told
// to come back.
constexpr std::size_t kWaitingPerThread = 12;

// Worker threads, each with its own connection to the users' file: a few for passwords and one for login codes, which
// are cheap and so never wait behind a password. Passwords wait in a bounded queue: those of addresses that fail less
// go first, addresses that fail alike take turns, and those of addresses that have failed often get a third of the
// threads at most, so that guessers wait for one another and leave the machine to the rest.
class ThreadedDesk final : public LoginDesk {
 public:
  ThreadedDesk(asio::io_context& loop, const Path& file, PasswordCost cost, int threads, std::size_t queue,
               std::size_t queue_of_address)
      : loop_(loop),
        queue_of_address_(queue_of_address),
        password_queue_(queue > 0 ? queue : kWaitingPerThread * static_cast<std::size_t>(std::max(threads, 1))) {
    passwords_.most_suspect = std::max(threads / 3, 1);
    codes_.most_suspect = 1 << 30;
    for (int i = 0; i < std::max(threads, 1) + 1; ++i) accounts_.push_back(std::make_unique<Accounts>(file, cost));
    for (std::size_t i = 0; i < accounts_.size(); ++i) {
      const bool codes = i == 0;
      workers_.emplace_back([this, &accounts = *accounts_[i], codes] {
        pthread_setname_np(pthread_self(), codes ? "login codes" : "logins");
        Work(accounts, codes ? codes_ : passwords_);
      });
    }
  }
  ~ThreadedDesk() override {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    codes_.wake.notify_all();
    passwords_.wake.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

  bool Submit(Job job, Done done, Cost cost, const std::string& from, double failures) override {
    Queue& queue = cost == Cost::kCode ? codes_ : passwords_;
    {
      const std::lock_guard lock(mutex_);
      if (queue.size >= (cost == Cost::kCode ? kCodeQueue : password_queue_)) return false;
      Waiting& own = queue.by_address[from];
      if (cost == Cost::kPassword && own.jobs.size() >= queue_of_address_) return false;
      if (own.jobs.empty()) queue.turns.push_back(from);
      own.failures = failures;
      own.jobs.emplace_back(std::move(job), std::move(done));
      ++queue.size;
    }
    queue.wake.notify_one();
    return true;
  }

 private:
  static constexpr std::size_t kCodeQueue = 4096;
  static constexpr double kSuspectFailures = 5;  // lately, of an address
  struct Waiting {
    std::deque<std::pair<Job, Done>> jobs;
    double failures = 0;  // as of its last job
  };
  struct Queue {
    std::condition_variable wake;
    std::map<std::string, Waiting> by_address;
    std::deque<std::string> turns;  // the addresses with jobs, in the order of their turns
    std::size_t size = 0;
    int suspect_running = 0, most_suspect = 0;

    static bool Suspect(double failures) { return failures >= kSuspectFailures; }
    // The first in turn of those that fail least, unless it is suspect and enough of those run.
    std::optional<std::deque<std::string>::iterator> Choose() {
      if (turns.empty()) return std::nullopt;
      auto chosen = turns.begin();
      double least = by_address.at(*chosen).failures;
      for (auto turn = turns.begin(); turn != turns.end(); ++turn) {
        if (const double failures = by_address.at(*turn).failures; failures < least) {
          least = failures;
          chosen = turn;
        }
      }
      if (Suspect(least) && suspect_running >= most_suspect) return std::nullopt;
      return chosen;
    }
    std::pair<std::pair<Job, Done>, bool> Take(std::deque<std::string>::iterator chosen) {
      const std::string from = std::move(*chosen);
      turns.erase(chosen);
      Waiting& own = by_address.at(from);
      const bool suspect = Suspect(own.failures);
      std::pair<Job, Done> next = std::move(own.jobs.front());
      own.jobs.pop_front();
      if (own.jobs.empty()) {
        by_address.erase(from);
      } else {
        turns.push_back(from);
      }
      --size;
      if (suspect) ++suspect_running;
      return {std::move(next), suspect};
    }
  };

  void Work(Accounts& accounts, Queue& queue) {
    for (;;) {
      std::pair<Job, Done> next;
      bool suspect = false;
      {
        std::unique_lock lock(mutex_);
        std::optional<std::deque<std::string>::iterator> chosen;
        queue.wake.wait(lock, [this, &queue, &chosen] { return stopping_ || (chosen = queue.Choose()).has_value(); });
        if (stopping_) return;
        std::tie(next, suspect) = queue.Take(*chosen);
      }
      std::optional<LoggedIn> user;
      bool failed = false;
      try {
        user = next.first(accounts);
      } catch (const std::exception& error) {
        LogError(std::string("room server: the users' file failed: ") + error.what());
        failed = true;
      }
      asio::post(loop_, [done = std::move(next.second), user = std::move(user), failed] { done(user, failed); });
      if (suspect) {
        {
          const std::lock_guard lock(mutex_);
          --queue.suspect_running;
        }
        queue.wake.notify_all();
      }
    }
  }

  asio::io_context& loop_;
  const std::size_t queue_of_address_;
  const std::size_t password_queue_;
  std::vector<std::unique_ptr<Accounts>> accounts_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  Queue codes_, passwords_;
  bool stopping_ = false;
};

// Battle jobs on a pool of threads, each room's on a strand of its own, so that one thread at a time plays a battle.
// The strands are kept by the event loop's thread alone.
class PooledBattles final : public BattleDesk {
 public:
  PooledBattles(asio::io_context& loop, int threads)
      : loop_(loop), pool_(static_cast<std::size_t>(std::max(threads, 1))) {}
  ~PooledBattles() override { Stop(); }

  void Submit(int room, Job job) override {
    auto strand = strands_.try_emplace(room, asio::make_strand(pool_)).first->second;
    asio::post(strand, [this, job = std::move(job)] { asio::post(loop_, job()); });
  }
  void Forget(int room) override { strands_.erase(room); }

  // Waits for the jobs that run; the others are dropped.
  void Stop() {
    pool_.stop();
    pool_.join();
  }

 private:
  asio::io_context& loop_;
  asio::thread_pool pool_;
  std::map<int, asio::strand<asio::thread_pool::executor_type>> strands_;
};

}  // namespace

class RoomServer::Impl final : public Transport {
 public:
  Impl(std::shared_ptr<const World> world, const RoomOptions& options)
      : options_(options),
        acceptor_(loop_),
        timer_(loop_),
        desk_(loop_, options.accounts, options.password_cost, options.login_threads, options.login_queue,
              options.login_queue_of_address),
        battles_(loop_, options.battle_threads),
        service_(std::move(world), *this, desk_, Clock(), options.limits, &battles_) {
    asio::error_code error;
    const tcp::endpoint endpoint(asio::ip::make_address(options.address, error),
                                 static_cast<asio::ip::port_type>(options.port));
    if (error) throw std::runtime_error("room server: not an address: " + options.address);
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(tcp::acceptor::reuse_address(true));
    acceptor_.bind(endpoint, error);
    if (error)
      throw std::runtime_error("room server: cannot listen on port " + std::to_string(options.port) + ": " +
                               error.message());
    acceptor_.listen();
    address_ = options.address;
    port_ = acceptor_.local_endpoint().port();
    Accept();
    Tick();
    for (int i = 0; i < std::max(options.sender_threads, 1); ++i) {
      senders_.push_back(std::make_unique<asio::io_context>());
      sender_work_.push_back(asio::make_work_guard(*senders_.back()));
    }
    for (auto& sender : senders_) {
      sender_threads_.emplace_back([&sender] {
        pthread_setname_np(pthread_self(), "room sends");
        sender->run();
      });
    }
    thread_ = std::thread([this] {
      pthread_setname_np(pthread_self(), "rooms");
      loop_.run();
    });
  }

  ~Impl() override {
    loop_.stop();
    thread_.join();
    // No battle job or send may post to the loop once it is gone.
    battles_.Stop();
    for (auto& sender : senders_) sender->stop();
    for (std::thread& sender : sender_threads_) sender.join();
  }

  const std::string& Address() const { return address_; }
  int Port() const { return port_; }

  void Send(ClientId client, const std::string& text) override {
    const auto found = connections_.find(client);
    if (found == connections_.end() || found->second->closed) return;
    Connection& connection = *found->second;
    connection.batch.push_back(text);
    // What one message handler sends to a connection goes out in one write, after the handler.
    if (connection.flushing) return;
    connection.flushing = true;
    asio::post(loop_, [this, shared = found->second] {
      shared->flushing = false;
      if (shared->closed) return;
      asio::post(shared->sends, [this, writer = shared->writer, batch = std::exchange(shared->batch, {})]() mutable {
        Queue(writer, std::move(batch));
      });
    });
  }

  void Resume(ClientId client) override {
    const auto found = connections_.find(client);
    if (found == connections_.end() || found->second->closed || !found->second->paused) return;
    found->second->paused = false;
    Read(client, found->second);
  }

  void LoggedIn(ClientId client) override { newcomers_.Remove(client); }

  void Close(ClientId client) override {
    const auto found = connections_.find(client);
    if (found == connections_.end() || found->second->closed) return;
    found->second->closed = true;
    asio::error_code ignored;
    found->second->socket.shutdown(tcp::socket::shutdown_both, ignored);
    found->second->socket.close(ignored);
    asio::post(found->second->sends, [writer = found->second->writer] {
      writer->closed = true;
      asio::error_code ignored;
      writer->socket.close(ignored);
    });
    if (const auto of_address = addresses_.find(found->second->address);
        of_address != addresses_.end() && --of_address->second == 0) {
      addresses_.erase(of_address);
    }
    newcomers_.Remove(client);
    --open_;
    // Later, since the service may be going through its clients now.
    asio::post(loop_, [this, client] {
      connections_.erase(client);
      service_.OnClose(client);
    });
  }

 private:
  // The sending half of a connection: a second handle of its socket, on a thread that sends, so that the kernel's work
  // of sending is not the event loop's. Only that thread touches it.
  struct Writer {
    Writer(tcp::socket socket, ClientId id) : socket(std::move(socket)), id(id) {}
    tcp::socket socket;
    const ClientId id;
    std::deque<std::string> outbox;
    std::size_t unsent = 0;
    bool writing = false;
    bool closed = false;
  };
  // Only the event loop's thread touches it.
  struct Connection {
    Connection(tcp::socket socket, std::shared_ptr<Writer> writer, std::size_t largest, std::string address,
               double opened, double messages_per_second)
        : socket(std::move(socket)),
          writer(std::move(writer)),
          sends(this->writer->socket.get_executor()),
          splitter(largest),
          address(std::move(address)),
          opened(opened),
          budget(messages_per_second, kRefusedMessages, opened) {}
    tcp::socket socket;
    const std::shared_ptr<Writer> writer;
    const asio::any_io_executor sends;  // the writer's thread
    MessageSplitter splitter;
    std::array<char, kReadBytes> buffer{};
    std::vector<std::string> batch;  // sent by the present handler
    bool flushing = false;
    bool paused = false;  // not read while the service holds its messages
    bool closed = false;
    const std::string address;
    const double opened;    // seconds
    double first_byte = 0;  // of the unfinished message
    bool spoke = false;     // has sent a whole message
    MessageBudget budget;
  };
  using Shared = std::shared_ptr<Connection>;

  static RoomService::Clock Clock() {
    return [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
  }

  void Accept() {
    acceptor_.async_accept([this](const asio::error_code& error, tcp::socket socket) {
      if (error == asio::error::operation_aborted) return;
      if (!error) Admit(std::move(socket));
      Accept();
    });
  }

  // Whether the server has, or makes, room for one more connection from this address. When the connections that have
  // not logged in fill their pool, or all connections fill theirs, the newcomer takes the place of one of those that
  // have not.
  bool MakeRoom(const std::string& address) {
    if (const auto of_address = addresses_.find(address);
        of_address != addresses_.end() && of_address->second >= options_.connections_of_address) {
      return false;
    }
    // An address that keeps sending too many messages connects again once it is out of debt.
    if (const auto budget = address_budgets_.find(address);
        budget != address_budgets_.end() && budget->second.InDebt(Now())) {
      return false;
    }
    while (open_ >= options_.connections || newcomers_.Size() >= options_.unauthenticated) {
      const std::optional<ClientId> oldest = newcomers_.Displaceable();
      if (!oldest) return false;
      const std::string& from = connections_.at(*oldest)->address;
      if (displaced_.ShouldLog(from, Now())) {
        LogWarning("room server: connections from " + from + " that had not logged in gave way to newcomers");
      }
      Close(*oldest);
    }
    return true;
  }

  void Admit(tcp::socket socket) {
    asio::error_code ignored;
    const tcp::endpoint peer = socket.remote_endpoint(ignored);
    const std::string address = peer.address().to_string(ignored);
    if (!MakeRoom(address)) {
      if (refusals_.ShouldLog(address, Now())) LogWarning("room server: no room for more connections from " + address);
      socket.close(ignored);
      return;
    }
    socket.set_option(tcp::no_delay(true), ignored);
    const ClientId id = ++last_client_;
    auto writer = SendingHalf(socket, id);
    if (!writer) return void(socket.close(ignored));
    auto connection = std::make_shared<Connection>(std::move(socket), std::move(writer), options_.message_bytes,
                                                   address, Now(), options_.messages_per_second);
    connections_.emplace(id, connection);
    ++open_;
    ++addresses_[address];
    newcomers_.Add(id, address, connection->opened);
    service_.OnOpen(id, address);
    Read(id, connection);
  }

  static double Now() { return Clock()(); }

  // Closes the connections that have not logged in in time, and those whose unfinished message is too old, unless a
  // user is logged in on them. While those that have not logged in fill their pool, one that has sent nothing yet has
  // less time.
  void Sweep() {
    const double now = Now();
    const bool crowded = newcomers_.Size() >= std::min(options_.unauthenticated, options_.connections);
    const double silent_seconds =
        crowded ? std::min(options_.login_seconds, kCrowdedLoginSeconds) : options_.login_seconds;
    std::vector<ClientId> late;
    for (const auto& [id, connection] : connections_) {
      if (connection->closed || service_.IsLoggedIn(id)) continue;
      const double login_seconds = connection->spoke ? options_.login_seconds : silent_seconds;
      const bool no_login = now - connection->opened > login_seconds;
      const bool unfinished =
          connection->splitter.Pending() > 0 && now - connection->first_byte > options_.message_seconds;
      if (no_login || unfinished) late.push_back(id);
    }
    for (const ClientId id : late) Close(id);
    std::erase_if(address_budgets_,
                  [this, now](auto& budget) { return !addresses_.contains(budget.first) && budget.second.Full(now); });
    if (!late.empty() && refusals_.ShouldLog(kLateKey, now)) {
      LogInfo("room server: closed " + std::to_string(late.size()) + " connections that did not log in in time");
    }
  }

  void Read(ClientId id, const Shared& connection) {
    connection->socket.async_read_some(
        asio::buffer(connection->buffer), [this, id, connection](const asio::error_code& error, std::size_t bytes) {
          if (connection->closed) return;
          if (error) return Close(id);
          if (connection->splitter.Pending() == 0) connection->first_byte = Now();
          for (const std::string& message : connection->splitter.Feed({connection->buffer.data(), bytes})) {
            connection->spoke = true;
            if (!WithinBudget(id, *connection, message)) {
              if (connection->closed) return;
              continue;
            }
            service_.OnText(id, message);
            if (connection->closed) return;
          }
          // As soon as it passes the limit, whether or not it ever ends.
          if (connection->splitter.Skipping() || connection->splitter.DroppedOversize() > 0) {
            LogWarning("room server: a connection sent a message too long and is closed");
            return Close(id);
          }
          if (service_.Holding(id)) return void(connection->paused = true);
          Read(id, connection);
        });
  }

  // Whether the message may go on to the service. One beyond the budget of its connection or its address is answered
  // "busy", and counted still, so that a connection that keeps on is closed and its address waits to connect again.
  bool WithinBudget(ClientId id, Connection& connection, std::string_view text) {
    const double now = Now();
    MessageBudget& of_address = address_budgets_
                                    .try_emplace(connection.address, options_.address_messages_per_second,
                                                 options_.address_messages_per_second * kAddressDebtSeconds, now)
                                    .first->second;
    const bool allowed = connection.budget.Allows(now) && of_address.Allows(now);
    connection.budget.Spend();
    of_address.Spend();
    if (allowed) return true;
    if (floods_.ShouldLog(connection.address, now)) {
      LogWarning("room server: " + connection.address +
                 " sends too many messages; the excess is refused, and connections that keep on are closed");
    }
    if (connection.budget.Exhausted()) {
      Close(id);
      return false;
    }
    Json request;
    try {
      request = ParseJson(text);
    } catch (const JsonError&) {
    }
    if (!request.is_object() || !request.contains("seq")) {
      Close(id);
      return false;
    }
    Json payload = Json::object();
    payload[kRetryAfter] = 1;
    Send(id, WriteJson(MakeReply(static_cast<CMD>(WireInt(request, "cmd")), WireInt(request, "seq"),
                                 static_cast<int>(WireError::SERVER_BUSY), kTooManyMessages, std::move(payload))));
    return false;
  }

  // A second handle of the socket, for one of the threads that send.
  std::shared_ptr<Writer> SendingHalf(tcp::socket& socket, ClientId id) {
    const int copy = ::dup(socket.native_handle());
    if (copy < 0) return nullptr;
    asio::io_context& sender = *senders_[id % senders_.size()];
    tcp::socket half(sender);
    asio::error_code error;
    half.assign(socket.local_endpoint(error).protocol(), copy, error);
    if (error) {
      ::close(copy);
      return nullptr;
    }
    return std::make_shared<Writer>(std::move(half), id);
  }

  // On the writer's thread, as all that follows.
  void Queue(const std::shared_ptr<Writer>& writer, std::vector<std::string> batch) {
    if (writer->closed) return;
    for (std::string& text : batch) {
      writer->unsent += text.size();
      writer->outbox.push_back(std::move(text));
    }
    if (writer->unsent > options_.unsent_bytes) {
      writer->closed = true;
      asio::post(loop_, [this, id = writer->id] {
        LogWarning("room server: a connection that does not read is closed");
        Close(id);
      });
      return;
    }
    if (!writer->writing) Write(writer);
  }

  void Write(const std::shared_ptr<Writer>& writer) {
    writer->writing = true;
    auto pieces = std::make_shared<std::vector<asio::const_buffer>>();
    for (const std::string& text : writer->outbox) pieces->push_back(asio::buffer(text));
    asio::async_write(writer->socket, *pieces, [this, writer, pieces](const asio::error_code& error, std::size_t) {
      writer->writing = false;
      if (writer->closed) return;
      if (error) return;  // the read fails as well, and closes it
      for (std::size_t i = 0; i < pieces->size(); ++i) {
        writer->unsent -= writer->outbox.front().size();
        writer->outbox.pop_front();
      }
      if (!writer->outbox.empty()) Write(writer);
    });
  }

  void Tick() {
    timer_.expires_after(kTickInterval);
    timer_.async_wait([this](const asio::error_code& error) {
      if (error) return;
      service_.Tick();
      Sweep();
      Tick();
    });
  }

  RoomOptions options_;
  // Before the loop, whose handlers may hold the last handle of a writer's socket.
  std::vector<std::unique_ptr<asio::io_context>> senders_;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> sender_work_;
  std::vector<std::thread> sender_threads_;
  asio::io_context loop_;
  tcp::acceptor acceptor_;
  asio::steady_timer timer_;
  ThreadedDesk desk_;
  PooledBattles battles_;
  RoomService service_;
  std::map<ClientId, Shared> connections_;
  std::map<std::string, std::size_t> addresses_;          // connections from each
  std::size_t open_ = 0;                                  // connections not closed
  Newcomers newcomers_;                                   // those on which nobody has logged in
  std::map<std::string, MessageBudget> address_budgets_;  // of the addresses that connect or have lately
  // Only for logging once a minute.
  Throttle refusals_{ThrottleRule{}}, displaced_{ThrottleRule{}}, floods_{ThrottleRule{}};
  ClientId last_client_ = 0;
  std::string address_;
  int port_ = 0;
  std::thread thread_;
};

RoomServer::RoomServer(std::shared_ptr<const World> world, const RoomOptions& options)
    : impl_(std::make_unique<Impl>(std::move(world), options)) {}

RoomServer::~RoomServer() = default;

const std::string& RoomServer::Address() const { return impl_->Address(); }
int RoomServer::Port() const { return impl_->Port(); }

}  // namespace quorvel::server
