#include <CLI/CLI.hpp>
#include <deque>
#include <iostream>
#include <map>
#include <optional>

#include "campaign/rules/data_checks.h"
#include "campaign/support/world_checks.h"
#include "campaign/turn/controller.h"
#include "core/services/preference.h"
#include "core/store/datacenter.h"
#include "core/text/translate.h"
#include "drivers/game/game_driver.h"
#include "drivers/soak/soak.h"
#include "engine/base/engine_log.h"
#include "engine/base/random.h"
#include "engine/canvas/input_field.h"
#include "engine/platform/system.h"
#include "ui/toolkit/button_menu.h"

namespace quorvel {
namespace {

struct Options {
  uint64_t seed = 1;
  int frames = 20'000;
  std::string data_dir;
  int patience = 5'400;  // frames with nothing to tap: three minutes of game time
  bool trace = false;
  std::string language = "en";  // the device's, which the game starts in
};

// The system locale of a device in one of the game's languages.
std::string LocaleOf(const std::string& language) {
  return language == "zh" ? "zh_TW" : language == "jp" ? "ja" : language == "kr" ? "ko" : "en";
}

using Counts = std::map<std::string, int>;

void Print(const char* title, const Counts& counts) {
  std::cout << title << ':';
  for (const auto& [name, count] : counts) std::cout << ' ' << name << '=' << count;
  std::cout << '\n';
}

// A player's taps lean towards what moves the game on, so that a run starts games, gives commands, fights, saves
// and loads; ways back stay likely enough that no screen holds it. A button is known by its name, or by the key of
// its label in the language table, so that a run leans the same way in every language.
float WeightOf(const std::string& name, const std::string& label) {
  static const std::map<std::string, float> kByName = {
      {"new_game", 4},   {"continue", 2},    {"touch_to_start", 4},    {"agree", 4},       {"ok", 3},
      {"yes", 3},        {"end_month", 3},   {"domestic", 2},          {"personnel", 2},   {"military", 3},
      {"system", 1.5f},  {"back", 0.4f},     {"cancel", 0.4f},         {"close", 0.4f},    {"no", 0.5f},
      {"exit", 0.3f},    {"deny", 0.05f},    {"officer_editor", 0.3f}, {"feedback", 0.2f}, {"news", 0.2f},
      {"privacy", 0.2f}, {"language", 0.3f}, {"end_turn", 2}};
  static const std::map<std::string, float> kByPrefix = {{"army_", 2}, {"city_", 1.5f}, {"cell_", 2}};
  // The campaign's save, load and war commands, the menus' save and load, and the battle's attack.
  static const std::map<std::string, float> kByLabelKey = {
      {"BAOCUNJINDU", 2}, {"DUQUJINDU", 1.5f}, {"SAVE", 2}, {"LOAD", 1.5f}, {"ZHANZHENG", 4}, {"L2_CMD_TONGCHANG", 4}};
  float weight = 1;
  if (const auto found = kByName.find(name); found != kByName.end()) weight = found->second;
  for (const auto& [prefix, factor] : kByPrefix) {
    if (name.starts_with(prefix)) weight = factor;
  }
  if (label.empty()) return weight;
  for (const auto& [key, factor] : kByLabelKey) {
    if (label == LANG::str(key)) weight *= factor;
  }
  return weight;
}

const DataStory* StoryInPlay() { return Datacenter::Initialized() ? Datacenter::Instance().CurStory.get() : nullptr; }

// What a player might type into a box.
constexpr const char* kTypings[] = {"7", "120", "-3", "Liu", "关羽", "", "99999999999", "a b c", "😀", "{0}<b>x</b>"};

class Monkey {
 public:
  explicit Monkey(const Options& options) : options_(options), random_(options.seed) {
    data_dir_ = options.data_dir.empty() ? scratch_.path() : Path(options.data_dir);
    DivertPages([this](const std::string&) { ++events_["page_opened"]; });
  }
  ~Monkey() { DivertPages(nullptr); }

  int Run() {
    try {
      Boot();
      while (frame_ < options_.frames && findings_.empty()) Act();
    } catch (const DriverError& error) {
      Find(error.what());
    } catch (const std::exception& error) {
      Find(std::string("crash: ") + error.what());
    }
    Print("scenes", scenes_);
    Print("commands", commands_);
    Print("events", events_);
    std::cout << "frames: " << frame_ << '\n';
    for (const std::string& finding : findings_) {
      std::cout << "seed " << options_.seed << " frame " << frame_ << ": " << finding << '\n';
    }
    if (!findings_.empty()) {
      std::cout << "last steps:";
      for (const std::string& step : trail_) std::cout << "\n  " << step;
      std::cout << '\n';
    }
    return static_cast<int>(findings_.size());
  }

 private:
  // A quit restarts the game on the same data folder, as a player who opens it again.
  void Boot() {
    game_.reset();
    game_.emplace(GameOptions{
        .data_dir = data_dir_, .seed = random_.Range(1, 1 << 30), .system_language = LocaleOf(options_.language)});
    if (!game_->game().Failure().empty()) throw std::runtime_error("boot failed: " + game_->game().Failure());
    game_->after_frame = [this] { AfterFrame(); };
    // A scene loaded again may put its controller where the last one was.
    unloading_ = game_->stage().scene_unloading.Subscribe([this] { watched_ = nullptr; });
    game_->Boot();
  }

  void AfterFrame() {
    ++frame_;
    GameDriver& game = *game_;
    if (game.Scene() != scene_) {
      scene_ = game.Scene();
      ++scenes_[scene_];
      Step("scene " + scene_);
    }
    if (l1_logic* logic = l1_logic::Instance(); scene_ == "l1map" && logic && logic != watched_) WatchMonths(*logic);
    if (const DataStory* story = StoryInPlay(); story && scene_ == "l1map") {
      const int month = story->MonthGone();
      if (month != month_) {
        month_ = month;
        ++events_["month"];
        CheckStory();
      }
    }
    ReadLog();
  }

  // At a month's end, with every human's turn and the month's processing over, the world is whole; the computer's
  // attacks are checked as they are sent.
  void WatchMonths(l1_logic& logic) {
    watched_ = &logic;
    const auto report = [this](const Findings& found) {
      for (const std::string& finding : found) Find("broken world: " + finding);
    };
    month_ended_ = logic.month_ended.Subscribe([this, report, &logic] {
      ++events_["month_checked"];
      report(CheckWorld(logic.story()));
    });
    attack_sent_ = logic.attack_sent.Subscribe(
        [report](const DataGroup& attacker, const DataCity& target, const ArmyList& armies) {
          report(CheckAttack(attacker, target, armies.size()));
        });
    war_joined_ = logic.war_joined.Subscribe([report](const DataBattle& war) { report(CheckWarSides(war)); });
  }

  // Once a month: a battle leaves the fallen for the campaign to settle as it re-enters, and the menus hold a copy
  // that is not linked yet.
  void CheckStory() {
    if (const DataStory* story = StoryInPlay()) DbgDataCheck(*story);
  }

  void ReadLog() {
    for (const std::string& error : log_.errors) Find("logged error: " + error);
    for (const std::string& warning : log_.warnings) {
      if (ReportsSomethingMissing(warning)) Find("missing: " + warning);
    }
    log_.Clear();
  }

  void Act() {
    GameDriver& game = *game_;
    if (game.stage().QuitRequested()) {
      ++events_["quit"];
      Step("quit and start again");
      return Boot();
    }
    const std::vector<Node*> tappable = game.Tappable();
    const std::vector<Node*> draggable = Draggable();
    if (tappable.empty() && draggable.empty()) {
      game.Frames();
      if (++idle_ >= options_.patience) {
        throw game.Failure(Format("no way on: nothing to tap for {0} frames", idle_));
      }
      return;
    }
    idle_ = 0;
    const float roll = random_.Value();
    if (roll < 0.06f && !draggable.empty()) {
      DragSomething(*random_.Pick(draggable));
    } else if (roll < 0.065f) {
      Step("back key");
      game.Press(Key::Back);
    } else if (roll < 0.066f) {
      Turn();
    } else if (!tappable.empty()) {
      TapSomething(tappable);
    }
    game.Frames(random_.Range(1, 12));
  }

  void TapSomething(const std::vector<Node*>& tappable) {
    std::vector<float> weights;
    float total = 0;
    for (Node* node : tappable) total += weights.emplace_back(WeightOf(node->name, LabelOf(*node)));
    float pick = random_.Range(0.f, total);
    std::size_t chosen = 0;
    while (chosen + 1 < tappable.size() && pick >= weights[chosen]) pick -= weights[chosen++];
    Node& node = *tappable[chosen];

    const std::string label = LabelOf(node);
    Step("tap " + PathOf(node) + (label.empty() ? "" : " \"" + label + "\""));
    if (dynamic_cast<ui_dynmenu*>(node.Parent()) && !label.empty()) ++commands_[scene_ + ":" + label];
    const bool field = dynamic_cast<InputField*>(&node) != nullptr;
    const Vec2 point = PointOn(node);
    if (random_.Value() < 0.04f) {
      // An impatient player's double tap: both land before the game has drawn the first one's answer.
      Step("and again at once");
      ++events_["double_tap"];
      game_->stage().input().Post({InputEvent::Kind::Press, point});
      game_->stage().input().Post({InputEvent::Kind::Release, point});
    }
    game_->TapAt(point);
    if (field) TypeSomething();
  }

  // Anywhere on a large control such as a map, so that its cells are tapped too.
  Vec2 PointOn(Node& node) {
    constexpr float kLarge = 48;
    Node& root = game_->stage().Root();
    const Rect area = node.CanvasRect().Intersection(root.CanvasRect());
    if (area.width > kLarge && area.height > kLarge) {
      for (int attempt = 0; attempt < 4; ++attempt) {
        const Vec2 point = Vec2{area.x, area.y} + area.Size() * Vec2{random_.Value(), random_.Value()};
        if (ClickTarget(root.HitTest(point, root.Locate())) == &node) return point;
      }
    }
    return *game_->TapPoint(node);
  }

  void TypeSomething() {
    const std::string text = kTypings[random_.Range(0, std::size(kTypings))];
    Step("type \"" + text + "\"");
    game_->stage().input().Post({.kind = InputEvent::Kind::Text, .text = text});
    game_->Frames();
    if (random_.Value() < 0.8f) game_->Press(Key::Back);
  }

  void DragSomething(Node& node) {
    const Vec2 from = *game_->TapPoint(node);
    const Vec2 to = from + Vec2{random_.Range(-120.f, 120.f), random_.Range(-120.f, 120.f)};
    Step("drag " + PathOf(node));
    game_->Drag(from, to);
  }

  void Turn() {
    using enum DeviceHelper::ORIENTATION;
    const bool portrait = game_->stage().Portrait();
    Step(portrait ? "turn to landscape" : "turn to portrait");
    ++events_["turned"];
    Preference::SetScreenOrientation(portrait ? LANDSCAPE : PORTRAIT);
  }

  std::vector<Node*> Draggable() {
    std::vector<Node*> nodes;
    game_->stage().Root().ForEachActive([&](Node& node) {
      if (node.on_drag && game_->TapPoint(node)) nodes.push_back(&node);
    });
    return nodes;
  }

  std::string LabelOf(Node& node) {
    std::string text = game_->TextOf(PathOf(node));
    text = text.substr(0, text.find('\n'));
    return text.size() > 40 ? text.substr(0, 40) : text;
  }

  void Step(std::string step) {
    trail_.push_back(Format("{0}: {1}", frame_, step));
    if (options_.trace) std::cout << trail_.back() << '\n';
    if (trail_.size() > 40) trail_.pop_front();
  }

  void Find(std::string finding) { findings_.push_back(std::move(finding)); }

  const Options options_;
  Random random_;
  TemporaryFolder scratch_;
  Path data_dir_;
  LogCapture log_;  // before the game, which logs as it ends
  std::optional<GameDriver> game_;
  std::string scene_;
  int month_ = -1;
  const l1_logic* watched_ = nullptr;  // whose month ends are checked
  Subscription month_ended_, attack_sent_, war_joined_, unloading_;
  int frame_ = 0;
  int idle_ = 0;
  Counts scenes_, commands_, events_;
  std::deque<std::string> trail_;
  std::vector<std::string> findings_;
};

SoakCommand::Run Define(CLI::App& command) {
  const auto options = std::make_shared<Options>();
  command.add_option("--seed", options->seed, "The same seed gives the same taps")->required();
  command.add_option("--frames", options->frames, "How long, at 30 frames a second")->check(CLI::PositiveNumber);
  command.add_option("--data-dir", options->data_dir, "Where the game keeps its files; an empty folder if not given");
  command.add_option("--patience", options->patience, "Frames with nothing to tap before the screen counts as stuck")
      ->check(CLI::PositiveNumber);
  command.add_flag("--trace", options->trace, "Print every step as it is taken");
  command.add_option("--language", options->language, "The device's language, which the game starts in")
      ->check(CLI::IsMember({"zh", "en", "jp", "kr"}))
      ->capture_default_str();
  return [options] { return Monkey(*options).Run(); };
}

const SoakCommand kMonkeySoak("monkey", "Taps and drags at random on whatever the game shows", Define);

}  // namespace
}  // namespace quorvel
