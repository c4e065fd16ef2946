#pragma once

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/scene/stage.h"

namespace quorvel {

struct DriverError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Runs a stage without a window on a virtual clock and uses it as a player would. Controls are named by a path such as
// "confirm/ok": the last name is the control's and the others are among its ancestors'. What cannot be done throws a
// `DriverError` that lists what is on the screen.
class StageDriver {
 public:
  static constexpr float kFrameSeconds = 1.f / 30;
  static constexpr float kPatience = 30;

  explicit StageDriver(Stage& stage) : stage_(stage) {}

  Stage& stage() { return stage_; }
  const std::string& Scene() const { return stage_.SceneName(); }

  StageDriver& Frames(int count = 1);
  StageDriver& Seconds(float seconds);
  // Game time stands nearly still while a request is pending, so that a real server can answer.
  bool TryUntil(const std::function<bool()>& condition, float seconds = kPatience);
  StageDriver& Until(const std::function<bool()>& condition, float seconds = kPatience);
  StageDriver& UntilShown(const std::string& path, float seconds = kPatience);
  StageDriver& UntilScene(const std::string& name, float seconds = kPatience);

  // Waits until the control can be hit, scrolling to it if need be, taps it and lets a scene change finish.
  StageDriver& Tap(const std::string& path);
  StageDriver& TapAt(Vec2 canvas_point);
  StageDriver& Drag(Vec2 from, Vec2 to);
  StageDriver& Wheel(Vec2 at, float steps);
  // Replaces the content of an input field.
  StageDriver& Type(const std::string& path, const std::string& text);
  StageDriver& Press(Key key);

  // The topmost shown node of that path, or null.
  Node* Find(const std::string& path);
  bool Shown(const std::string& path) { return Find(path) != nullptr; }
  template <typename T = Node>
  T& Get(const std::string& path) {
    if (T* node = dynamic_cast<T*>(Find(path))) return *node;
    throw Failure("no such node: " + path);
  }
  // A point where a tap reaches the node.
  std::optional<Vec2> TapPoint(Node& node);
  bool CanTap(const std::string& path);
  std::vector<Node*> Tappable();
  // All shown text below a node, or on the whole screen, without its tags; one line for each text.
  std::string TextOf(const std::string& path = {});
  bool Says(const std::string& words) { return TextOf().find(words) != std::string::npos; }

  // Texts that overflow their boxes and controls that lie off the screen.
  std::vector<std::string> LayoutFaults();
  // Texts with Han characters outside the given names. A text that is a piece of one name, such as a lord's first
  // letter on a banner, is of that name.
  std::vector<std::string> HanOutside(const std::set<std::string>& names);
  // Texts with Latin letters outside the given names, in the same way.
  std::vector<std::string> LatinOutside(const std::set<std::string>& names);
  void SaveFrame(const Path& file);

  DriverError Failure(const std::string& what);

  // Called after every frame.
  std::function<void()> after_frame;
  // Says when real time must pass for something besides HTTP, such as a socket.
  std::function<bool()> awaits_network;

 private:
  std::vector<std::string> ScriptOutside(const std::set<std::string>& names, bool (*of_script)(char32_t),
                                         const std::string& script);
  std::vector<Node*> FindAll(const std::string& path);
  std::optional<Vec2> Reach(const std::string& path);

  Stage& stage_;
};

// The names from the canvas down to a node.
std::string PathOf(const Node& node);

}  // namespace quorvel
