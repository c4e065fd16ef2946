#pragma once

#include <map>
#include <set>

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
  // Names that a route brings from outside the game's records, such as players' nicknames and other players' stories.
  std::set<std::string> outside_names;
};

// Who reads a screen. The toolkit's parts that no screen of the game shows keep their Chinese captions.
enum class Readers { Players, Developers };

// The real game, booted to its touch screen in the pass's language and orientation.
class Tour : public GameDriver {
 public:
  explicit Tour(TourPass& pass, GameOptions options = {});
  ~Tour();

  // Checks what is on the screen, and what was logged on the way there, and saves the picture.
  Tour& Look(const std::string& screen, Readers readers = Readers::Players);

  TourPass& Pass() { return pass_; }

  // A route that provokes an error on purpose clears this afterwards.
  LogCapture log;

 private:
  void ReadLog(const std::string& screen);
  // The names of the records that the game holds, as they are shown in the pass's language.
  std::set<std::string> RecordNames() const;
  std::string FullName(const std::string& screen) const;

  TourPass& pass_;
};

// The tour's languages in the order of the start menu's language box, and of `Translate::LANGUAGE`.
inline const std::vector<std::string> kTourLanguages = {"zh", "en", "jp", "kr"};
// The code under which the web server knows a tour language: "cn", "en", "jap" or "kor".
std::string ServerLanguage(const std::string& language);

// Registers a route: `const TourRoute route("menus", Walk);`.
struct TourRoute {
  using Walk = void (*)(TourPass&);

  TourRoute(const std::string& name, Walk walk) { All()[name] = walk; }
  static std::map<std::string, Walk>& All();
};

}  // namespace quorvel
