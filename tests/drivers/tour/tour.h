#pragma once

#include <map>

#include "drivers/game/game_driver.h"
#include "engine/base/engine_log.h"

namespace quorvel {

// One walk of a route: in which language and orientation, and what it found wrong.
struct TourPass {
  std::string language;  // "zh", "en", "jp" or "kr"
  bool portrait = true;
  Path out;  // empty: the screens are drawn and checked but not saved
  std::vector<std::string> findings;
  int screens = 0;
};

// The real game, booted to its touch screen in the pass's language and orientation.
class Tour : public GameDriver {
 public:
  explicit Tour(TourPass& pass, GameOptions options = {});
  ~Tour();

  // Checks what is on the screen, and what was logged on the way there, and saves the picture.
  Tour& Look(const std::string& screen);

  // A route that provokes an error on purpose clears this afterwards.
  LogCapture log;

 private:
  void ReadLog(const std::string& screen);
  std::string FullName(const std::string& screen) const;

  TourPass& pass_;
};

// Registers a route: `const TourRoute route("menus", Walk);`.
struct TourRoute {
  using Walk = void (*)(TourPass&);

  TourRoute(const std::string& name, Walk walk) { All()[name] = walk; }
  static std::map<std::string, Walk>& All();
};

}  // namespace quorvel
