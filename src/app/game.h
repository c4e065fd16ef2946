#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/files.h"
#include "engine/scene/stage.h"

namespace quorvel {

struct GameOptions {
  Path data_dir;
  std::string server;      // the web server's root; empty for none
  std::string dev_server;  // replaces it in a developer's run
  std::optional<std::uint64_t> seed;
  bool dev = false;
  bool force_init_db = false;
  std::string system_language = "en";
  std::string scene;      // a developer's scene to open in place of the boot
  std::string test_case;  // one of that scene's cases; empty for its first
};

// The whole game on a stage, standing in its boot scene. It needs no window, and only one exists at a time.
class Game {
 public:
  // Throws with a one-line reason when the data folder is unusable or a developer's scene cannot be opened.
  explicit Game(const GameOptions& options);
  ~Game();

  Stage& stage() { return *stage_; }
  // Why the game could not start; empty when it could.
  const std::string& Failure() const { return failure_; }

 private:
  std::unique_ptr<Stage> stage_;
  Subscription language_changed_;
  std::string failure_;
};

}  // namespace quorvel
