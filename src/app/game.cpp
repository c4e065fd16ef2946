/*
 * Sets up the process-wide state and the stage, and takes them down again. The data folder is
 * opened first, because the preferences are read from it; mode, random seed, servers and the
 * language hook follow, and then a scene is loaded. The boot scene installs and loads the game's
 * data itself, while a developer's scene has that done for it in the constructor.
 */
#include "app/game.h"

#include <unistd.h>

#include <random>

#include "app/pre_start.h"
#include "app/wiring.h"
#include "core/services/preference.h"
#include "core/services/release_version.h"
#include "core/store/datacenter.h"
#include "core/store/run_mode.h"
#include "devtools/launcher.h"
#include "engine/base/random.h"
#include "engine/canvas/fonts.h"
#include "engine/platform/preference_store.h"

namespace quorvel {
namespace {

void OpenDataFolder(const Path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // An existing folder is no error for create_directories, so this also checks that the process
  // may read, write and enter it.
  if (!error && ::access(folder.c_str(), R_OK | W_OK | X_OK) != 0) error.assign(errno, std::generic_category());
  if (error) throw std::runtime_error(Format("cannot use the data folder {0}: {1}", folder.string(), error.message()));
  GameDB::SetDataFolder(folder);
  PreferenceStore::Current().Open(folder);
}

// "a/b//" becomes "a/b". For an empty string, or one of slashes alone, find_last_not_of gives
// npos, which wraps to 0 when 1 is added, so the result is empty.
std::string WithoutTrailingSlash(const std::string& url) { return url.substr(0, url.find_last_not_of('/') + 1); }

void SetServers(const GameOptions& options) {
  KARVWWWHelper::product_server_root = WithoutTrailingSlash(options.server);
  KARVWWWHelper::dev_server_root = WithoutTrailingSlash(options.dev_server);
  KARVWWWHelper::server_switch = options.dev_server.empty() ? STORY_SERVER::FROM_SERVER : STORY_SERVER::FROM_LOCAL;
}

void FollowLanguage() {
  const Translate::LANGUAGE language = Translate::Instance().Lang();
  if (language == Translate::LANGUAGE::JAP) return SetHanForms(HanForms::Japanese);
  SetHanForms(language == Translate::LANGUAGE::KOR ? HanForms::Korean : HanForms::TraditionalChinese);
}

}  // namespace

Game::Game(const GameOptions& options) : stage_(std::make_unique<Stage>()) {
  OpenDataFolder(options.data_dir);
  RunMode::dev = options.dev;
  // A seed of 0 counts as given; only a missing one is drawn from random_device.
  GameRandom().Seed(options.seed ? *options.seed : std::random_device()());
  SetServers(options);
  // Subscribed before a scene is loaded, because PreStart sets the language while it is being
  // built.
  language_changed_ = Translate::Instance().language_changed.Subscribe(FollowLanguage);

  ReleaseVersion::Instance();
  // Already now, so that the window opens in the player's orientation.
  Preference::Retrieve();

  // The callback writes to this Game, so the stage that holds these settings must not outlive it.
  const PreStart::Settings boot{.system_language = options.system_language,
                                .ForceInitDb = options.force_init_db,
                                .on_failure = [this](const std::string& reason) { failure_ = reason; }};
  stage_->RegisterScene(PreStart::kScene, [boot](Node& canvas) { canvas.Add<PreStart>("boot", boot).Fill(); });
  WireGame(*stage_);
  if (options.scene.empty()) {
    stage_->LoadSceneNow(PreStart::kScene);
    return;
  }
  PrepareForFirstRunning(options.force_init_db);
  Datacenter::Initialize();
  Datacenter::Instance().RetrieveGlobal();
  LaunchDevScene(*stage_, FindDevCase(options.scene, options.test_case));
}

Game::~Game() {
  // The scene's tasks use the story, and the story's scripts use the stage's clock, so they go in this order.
  stage_->RegisterScene("closed", [](Node&) {});
  stage_->LoadSceneNow("closed");
  Datacenter::Shutdown();
  stage_.reset();
  // These objects belong to the process and would otherwise carry the old folder and modes into
  // the next Game.
  PreferenceStore::Current() = {};
  GameDB::SetDataFolder({});
  RunMode::dev = RunMode::l1_test = RunMode::l2_test = false;
}

}  // namespace quorvel
