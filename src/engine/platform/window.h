#pragma once

#include <memory>
#include <string>

#include "engine/canvas/renderer.h"
#include "engine/scene/stage.h"

struct SDL_Window;
union SDL_Event;

namespace quorvel {

// Shows a stage on the desktop and feeds it input and real time.
class Window {
 public:
  // Throws with a one-line reason when there is no display.
  Window(Stage& stage, const std::string& title, const Sprite& icon);

  // Until the window is closed or the stage asks to quit.
  void Run();

 private:
  void Handle(const SDL_Event& event);
  void HandleMouseButton(const SDL_Event& event);
  void HandleKey(const SDL_Event& event);
  void PostPointer(InputEvent::Kind kind, int x, int y, Vec2 wheel = {});
  void FollowOrientation();
  void FollowFocus();
  void ReadSize();
  void Draw();

  Stage& stage_;
  std::shared_ptr<SDL_Window> window_;
  Renderer renderer_;
  bool portrait_;
  std::optional<DrawList> shown_;
};

}  // namespace quorvel
