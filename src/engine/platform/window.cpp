/*
 * Connects an SDL window to the stage: events go in as input, and the stage's picture comes out
 * through the renderer. Each turn of Run handles the events, reads the size, steps the stage,
 * follows its orientation and text focus, and then draws. The last list drawn is kept, so an
 * unchanged picture costs no rendering; events that may spoil the window's contents clear it.
 * Positions pass from window units to pixels and then to the canvas.
 */
#include "engine/platform/window.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/base/numbers.h"

namespace quorvel {
namespace {

using Clock = std::chrono::steady_clock;
using Kind = InputEvent::Kind;

constexpr float kLongestFrame = 0.1f;  // after a stall the game goes on rather than catching up
constexpr float kMostOfDisplay = 0.92f;
constexpr int kIconPixels = 128;
constexpr Color kSurround = Color::Rgb(0x1B1714);

Vec2 FittingSize(bool portrait, int display) {
  const Vec2 usual = UsualWindowSize(portrait);
  SDL_Rect room;
  if (SDL_GetDisplayUsableBounds(display, &room) != 0) return usual;
  // One factor for both sides keeps the shape, and 1 as the upper bound keeps the window from
  // growing. A usual size of 1000 x 2000 in a room of 1920 x 1000 gets min(1, 1.77, 0.46) and
  // becomes 460 x 920.
  return usual * std::min({1.f, room.w * kMostOfDisplay / usual.x, room.h * kMostOfDisplay / usual.y});
}

std::shared_ptr<SDL_Window> OpenWindow(const std::string& title, bool portrait) {
  // The click that gives the window the focus also reaches the game, the desktop's compositor
  // stays on, and the screensaver, which SDL would block, may start. SDL reads hints as it starts
  // up, so they come before the video subsystem.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("no display: ") + SDL_GetError());
  // SDL falls back to an invisible window, which is of use only when it was asked for.
  if (!SDL_getenv("SDL_VIDEODRIVER") && std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen") {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("no display: neither X11 nor Wayland is available");
  }
  const Vec2 size = FittingSize(portrait, 0);
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ToInt(size.x),
                                        ToInt(size.y), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  // The window has to go before the subsystem it belongs to, so one deleter does both in that
  // order.
  return {window, [](SDL_Window* closing) {
            SDL_DestroyWindow(closing);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
          }};
}

// Finds the keys that edit rather than type. Characters arrive as SDL_TEXTINPUT instead, so other
// keys give nothing here.
std::optional<Key> EditingKey(SDL_Keycode code) {
  constexpr std::pair<SDL_Keycode, Key> kKeys[] = {{SDLK_RETURN, Key::Enter},        {SDLK_KP_ENTER, Key::Enter},
                                                   {SDLK_BACKSPACE, Key::Backspace}, {SDLK_DELETE, Key::Delete},
                                                   {SDLK_LEFT, Key::Left},           {SDLK_RIGHT, Key::Right},
                                                   {SDLK_HOME, Key::Home},           {SDLK_END, Key::End}};
  for (const auto& [known, key] : kKeys) {
    if (known == code) return key;
  }
  return std::nullopt;
}

}  // namespace

Window::Window(Stage& stage, const std::string& title, const Sprite& icon)
    : stage_(stage),
      window_(OpenWindow(title, stage.Portrait())),
      renderer_(SDL_CreateRenderer(window_.get(), -1, 0)),
      portrait_(stage.Portrait()) {
  // The raster lives until the end of this statement, which is enough because SDL copies the icon.
  if (icon) SDL_SetWindowIcon(window_.get(), icon.Raster({kIconPixels, kIconPixels})->View().get());
  SDL_SetWindowMinimumSize(window_.get(), ToInt(kPortraitReference.x), ToInt(kPortraitReference.x));
  // Gives the stage its size before the first event is handled, since pointer positions are scaled
  // by it.
  ReadSize();
}

void Window::Run() {
  Clock::time_point previous = Clock::now();
  while (!stage_.QuitRequested()) {
    const Clock::time_point start = Clock::now();
    for (SDL_Event event; SDL_PollEvent(&event);) Handle(event);
    ReadSize();
    // Exchanging `previous` makes each step cover the time since the last turn began. A stall of 2
    // seconds still steps by only 0.1.
    stage_.Step(std::min(std::chrono::duration<float>(start - std::exchange(previous, start)).count(), kLongestFrame));
    FollowOrientation();
    FollowFocus();
    Draw();
    // Counts from the start of the turn, so the work done is part of the frame: at a rate of 60 a
    // turn lasts 16666 microseconds. A turn that took longer does not sleep, and a rate of 0
    // counts as 1.
    std::this_thread::sleep_until(start + std::chrono::microseconds(1'000'000 / std::max(stage_.target_frame_rate, 1)));
  }
}

void Window::Draw() {
  DrawList list = Painter::Paint(stage_, Painter::FrameDeadline());
  // The window still shows the last picture, so an equal list needs nothing. An empty `shown_`
  // forces a drawing.
  if (list == shown_) return;
  renderer_.Render(list, kSurround);
  SDL_RenderPresent(renderer_.sdl());
  shown_ = std::move(list);
}

void Window::ReadSize() {
  int width = 0, height = 0;
  // This is the size in pixels, which on a high-density display exceeds the window's own units.
  SDL_GetRendererOutputSize(renderer_.sdl(), &width, &height);
  stage_.SetWindowSize({static_cast<float>(width), static_cast<float>(height)});
}

void Window::FollowOrientation() {
  // Stores the new orientation and compares the old one with it, so the window is resized only in
  // the frame of a change and the user's own resizing stands.
  if (std::exchange(portrait_, stage_.Portrait()) == stage_.Portrait()) return;
  const int display = std::max(SDL_GetWindowDisplayIndex(window_.get()), 0);
  const Vec2 size = FittingSize(portrait_, display);
  SDL_SetWindowSize(window_.get(), ToInt(size.x), ToInt(size.y));
  // Comes after the new size, since centring depends on it, and stays on the display the window is
  // on.
  SDL_SetWindowPosition(window_.get(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                        SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

// The input method runs only while a field has the focus, and shows its candidates beside it.
void Window::FollowFocus() {
  Node* focus = stage_.input().Focus();
  // Acts only when the focus and SDL's text input disagree, so the input method is not restarted
  // in every frame.
  if ((focus != nullptr) == (SDL_IsTextInputActive() == SDL_TRUE)) return;
  if (!focus) return SDL_StopTextInput();
  const Rect box = stage_.CanvasToWindow().Bounds(focus->CanvasRect());
  const SDL_Rect place{ToInt(box.x), ToInt(box.y), ToInt(box.width), ToInt(box.height)};
  SDL_SetTextInputRect(&place);
  SDL_StartTextInput();
}

void Window::PostPointer(Kind kind, int x, int y, Vec2 wheel) {
  int width = 1;
  SDL_GetWindowSize(window_.get(), &width, nullptr);
  // SDL gives mouse positions in window units, the stage works in pixels. With a window 800 units
  // wide and 1600 pixels across, x = 100 becomes 200. The inverse transform then leads to the
  // canvas.
  const Vec2 pixel = Vec2{static_cast<float>(x), static_cast<float>(y)} * (stage_.WindowSize().x / width);
  stage_.input().Post({kind, stage_.CanvasToWindow().Inverse().Apply(pixel), wheel});
}

// SDL reports the first finger as the mouse, so only a second one needs handling.
void Window::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      return stage_.RequestQuit();
    case SDL_RENDER_DEVICE_RESET:
      // The textures were lost with the device. Falling through also clears `shown_`, so the next
      // Draw renders even an unchanged list.
      renderer_.ForgetTextures();
      [[fallthrough]];
    case SDL_WINDOWEVENT:
      // A device reset gets here too, and its event has no window part to read.
      if (event.type == SDL_WINDOWEVENT &&
          (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
        stage_.focus_changed.Raise(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
      }
      return shown_.reset();
    case SDL_MOUSEMOTION:
      return PostPointer(Kind::Move, event.motion.x, event.motion.y);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return HandleMouseButton(event);
    case SDL_MOUSEWHEEL:
      return PostPointer(Kind::Wheel, event.wheel.mouseX, event.wheel.mouseY,
                         {event.wheel.preciseX, event.wheel.preciseY});
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
      return stage_.input().Post(
          {SDL_GetNumTouchFingers(event.tfinger.touchId) > 1 ? Kind::SecondFingerDown : Kind::SecondFingerUp});
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return HandleKey(event);
    case SDL_TEXTINPUT:
      return stage_.input().Post({.kind = Kind::Text, .text = event.text.text});
    case SDL_TEXTEDITING:
      return stage_.input().Post({.kind = Kind::Composition, .text = event.edit.text});
  }
}

void Window::HandleMouseButton(const SDL_Event& event) {
  const bool down = event.type == SDL_MOUSEBUTTONDOWN;
  if (event.button.button == SDL_BUTTON_LEFT) {
    PostPointer(down ? Kind::Press : Kind::Release, event.button.x, event.button.y);
  } else if (event.button.button == SDL_BUTTON_RIGHT) {
    // The right button stands in for a second finger, so that gesture works with a mouse.
    stage_.input().Post({down ? Kind::SecondFingerDown : Kind::SecondFingerUp});
  } else if (event.button.button == SDL_BUTTON_X1 && !down) {
    stage_.input().Post({.kind = Kind::Key, .key = Key::Back});
  }
}

void Window::HandleKey(const SDL_Event& event) {
  const SDL_Keysym& pressed = event.key.keysym;
  if (event.type == SDL_KEYUP) {
    // Escape acts on release, because a held key repeats its press and would go back several
    // times. The editing keys below act on the press and so do repeat.
    if (pressed.sym == SDLK_ESCAPE) stage_.input().Post({.kind = Kind::Key, .key = Key::Back});
  } else if (const auto key = EditingKey(pressed.sym)) {
    stage_.input().Post({.kind = Kind::Key, .key = *key});
  } else if (pressed.sym == SDLK_v && (pressed.mod & KMOD_CTRL)) {
    // SDL hands over a copy that must be freed with SDL_free. It is posted as typed text, so a
    // field needs no separate handling for pasting.
    const std::shared_ptr<char> clipboard(SDL_GetClipboardText(), SDL_free);
    stage_.input().Post({.kind = Kind::Text, .text = clipboard.get()});
  }
}

}  // namespace quorvel
