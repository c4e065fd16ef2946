/*
 * Tests HTTP requests, preferences, opening of pages and audio against the real platform layer.
 * The HTTP fixture runs a local server on its own thread and advances the stage until a request is
 * done. Its stalled route answers only when the fixture is torn down, which lets the tests see
 * timeouts and cancellation. The others need no server; they use a temporary folder, a diverted
 * page opener or sound made in memory.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <future>

#include "drivers/stage/stage_driver.h"
#include "engine/base/engine_log.h"
#include "engine/platform/audio.h"
#include "engine/platform/http.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/system.h"

namespace quorvel {
namespace {

class Http : public testing::Test {
 protected:
  Http() {
    server.Get("/hello", [](const auto&, auto& reply) { reply.set_content("你好", "text/plain"); });
    server.Get("/to-file", [](const auto&, auto& reply) { reply.set_redirect("file:///etc/hostname"); });
    server.Get("/stall", [this](const auto&, auto&) { finished.wait(); });
    server.Post("/echo", [](const auto& request, auto& reply) { reply.body = request.get_param_value("a b"); });
    // The system picks a free port. Binding happens before the thread starts, so the address is
    // known by then.
    root = "http://127.0.0.1:" + std::to_string(server.bind_to_any_port("127.0.0.1"));
    listener = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
  }
  ~Http() override {
    // This must come first: a handler still waiting in the stalled route would keep the server
    // from finishing, and the join would hang.
    finish.set_value();
    server.stop();
    listener.join();
  }

  HttpReply Await(Task<HttpReply> request) {
    game.Until([&] { return request.Done(); });
    return request.Result();
  }

  // `resumed` is a reference kept in the coroutine, so the caller's variable has to outlive the
  // task.
  Task<> AwaitStalledReply(bool& resumed) {
    const HttpOptions options;
    co_await HttpGet(root + "/stall", options);
    resumed = true;
  }

  std::promise<void> finish;
  std::shared_future<void> finished = finish.get_future();
  httplib::Server server;
  std::thread listener;
  std::string root;
  Stage stage;
  StageDriver game{stage};
};

TEST_F(Http, GetsAndPostsForms) {
  float progress = 0;
  EXPECT_EQ(Await(HttpGet(root + "/hello", {.on_progress = [&](float done) { progress = done; }})).body, "你好");
  EXPECT_EQ(progress, 1);
  // The value is full of characters that have a meaning in forms, so it returns whole only if it
  // was encoded.
  EXPECT_EQ(Await(HttpPostForm(root + "/echo", {{"x", ""}, {"a b", "1+1&漢=%"}}, {})).body, "1+1&漢=%");
}

TEST_F(Http, EveryFailureIsAnError) {
  // These are a missing page, a redirect away from the web, a file address and an empty one.
  for (const std::string& url : {root + "/absent", root + "/to-file", std::string("file:///etc/hostname"), {}}) {
    EXPECT_FALSE(Await(HttpGet(url, {})).Ok()) << url;
  }
  EXPECT_FALSE(Await(HttpGet(root + "/stall", {.timeout = 0.05f})).Ok());
  EXPECT_FALSE(Await(HttpGet(root + "/stall", {.timeout = 0, .stall_timeout = 0.05f})).Ok());
}

TEST_F(Http, UnloadingTheSceneCancelsItsRequests) {
  bool resumed = false;
  stage.RegisterScene("next", [](Node&) {});
  StartAsync([&] { return AwaitStalledReply(resumed); });
  stage.LoadScene("next");
  // The load has not finished yet, so the request is still pending here.
  EXPECT_EQ(PendingHttpRequests(), 1);
  game.UntilScene("next");
  EXPECT_EQ(PendingHttpRequests(), 0);
  EXPECT_FALSE(resumed);
}

TEST(Preferences, SurviveARestartAndADamagedFile) {
  const TemporaryFolder folder;
  PreferenceStore store;
  store.Open(folder.path());
  store.SetFloat("eff_volume", 0.8f);
  store.SetString("auth.username", "玄德");
  store.Open(folder.path());
  EXPECT_EQ(store.GetFloat("eff_volume"), 0.8f);
  // The key holds a string, so reading it as an integer gives the fallback 7.
  EXPECT_EQ(store.GetInt("auth.username", 7), 7);

  ASSERT_TRUE(ReplaceFile(folder.path() / "preferences.json", "[1"));
  const LogCapture log;
  store.Open(folder.path());
  // A damaged file leaves the store without its old values and logs one error instead of throwing.
  EXPECT_FALSE(store.Has("eff_volume"));
  EXPECT_EQ(log.errors.size(), 1u);
}

TEST(Pages, OnlyWebAddressesOpen) {
  const LogCapture log;
  std::vector<std::string> opened;
  DivertPages([&](const std::string& url) { opened.push_back(url); });
  for (const char* url : {"file:///etc/passwd", "--help", "https://example.org/a;b"}) OpenPage(url);
  // The callback refers to `opened`, so it is taken away before that goes out of scope.
  DivertPages(nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/a;b"});
}

// Silent frames of 128 kbit/s at 44.1 kHz.
std::string SilentMp3(int frames) {
  std::string bytes;
  // The length 4 is given because the header ends in a zero byte, which would otherwise end the
  // literal. A frame is 144 × 128000 / 44100 bytes, cut to 417: 4 of header and 413 of silence.
  for (int i = 0; i < frames; ++i) bytes += std::string("\xFF\xFB\x90\x00", 4) + std::string(413, '\0');
  return bytes;
}

TEST(Audio, PlaysMp3FromMemoryWithOrWithoutADevice) {
  Scheduler clock;
  for (const bool with_device : {false, true}) {
    const auto device = with_device ? std::make_unique<AudioDevice>() : nullptr;
    AudioSource source;
    EXPECT_FALSE(AudioClip::FromMp3("RIFF, not MP3"));
    source.clip = AudioClip::FromMp3(SilentMp3(40));
    ASSERT_TRUE(source.clip);
    source.loop = with_device;
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // Forty frames of 1152 samples last about 1.04 s, so without a device two seconds on the clock
    // end the clip. With one it loops, and only Stop ends it.
    with_device ? source.Stop() : clock.Advance(2);
    EXPECT_FALSE(source.IsPlaying());
  }
}

}  // namespace
}  // namespace quorvel
