#include "ui/toolkit/effects.h"

#include "core/services/device_helper.h"
#include "engine/base/engine_log.h"
#include "engine/base/numbers.h"
#include "engine/canvas/renderer.h"

namespace quorvel {
namespace {

constexpr int kStripPixels = 4;
constexpr float kRippleUnits = 14, kRippleWaves = 30, kRippleTravel = 9;
constexpr Color kIllusionHaze{120, 60, 170, 90};

}  // namespace

ui_fullscreen_effect::ui_fullscreen_effect(Node& view) : mapview(view) { SetActive(false); }

Bitmap ui_fullscreen_effect::CaptureScreen() { return CaptureWindow(); }

Task<> ui_fullscreen_effect::TestCapture() {
  SetActive(false);
  co_await NextFrame();
  const Rect view = mapview.CanvasRect();
  const Rect pixels = Stage::Current().CanvasToWindow().Bounds(view);
  const Bitmap screen = CaptureScreen();
  strips_.clear();
  for (int y = 0; y < ToInt(pixels.height); y += kStripPixels) {
    strips_.push_back(std::make_shared<const Bitmap>(
        screen.Cropped(ToInt(pixels.x), ToInt(pixels.y) + y, ToInt(pixels.width), kStripPixels)));
  }
  Place(kBottomLeft, Parent()->ToLocal({view.x, view.y}), view.Size()).clip = true;
  SetActive(true);
  LogInfo(Format("rect={0},{1},{2},{3}", pixels.x, pixels.y, pixels.width, pixels.height));
}

Task<> ui_fullscreen_effect::Play(float interval) {
  co_await TestCapture();
  for (float timer = 0; (timer += Scheduler::Current().DeltaTime()) < interval;) {
    radius_ = 1 - std::abs(timer / (interval / 2) - 1);
    co_await NextFrame();
  }
  radius_ = 0;
  strips_.clear();
  SetActive(false);
}

void ui_fullscreen_effect::Draw(Painter& painter, Vec2 own_size) {
  for (std::size_t i = 0; i < strips_.size(); ++i) {
    const float down = static_cast<float>(i * kStripPixels) / painter.PixelsPerUnit();
    const float shift = std::sin(down / own_size.y * kRippleWaves + radius_ * kRippleTravel) * kRippleUnits * radius_;
    painter.DrawPixels(strips_[i], {shift, own_size.y - down});
  }
  painter.FillRect(Rect::At({}, own_size), kIllusionHaze.Faded(radius_));
}

void ui_flash::SetEnable(bool b) {
  m_bflash = b;
  tweens.StopAll();
  Parent()->alpha = m_alpha_max;
  if (auto* image = dynamic_cast<Image*>(Parent())) image->color = kWhite;
}

void ui_flash::Update() {
  float& opacity = Parent()->alpha;
  if (!m_bflash || tweens.Running() || (opacity != m_alpha_min && opacity != m_alpha_max)) return;
  const float other = opacity == m_alpha_min ? m_alpha_max : m_alpha_min;
  tweens.Run(opacity, other, m_inteval, [&opacity](float value) { opacity = value; }, {Ease::Linear});
}

ui_imageuvmove::ui_imageuvmove(Sprite tile, Vec2 tiles_per_second) : Image(std::move(tile)), speed(tiles_per_second) {
  fit = Fit::Tile;
}

void ui_rawimage::Draw(Painter& painter, Vec2 own_size) {
  fit = Fit::Tile;
  tile_size = sprite.Size() / painter.PixelsPerUnit();
  Image::Draw(painter, own_size);
}

ui_text_gradient::ui_text_gradient(std::string content, TextStyle look, Color topColor, Color bottomColor)
    : Text(std::move(content), theme::Coloured(look, topColor)) {
  style.gradient_bottom = bottomColor;
}

void ui_safearea::Awake() {
  Fill();
  const Rect safe = DeviceHelper::Instance().UISafeArea;
  const Vec2 screen = DeviceHelper::Instance().UIScreenSize;
  if (safe.x <= 0 && safe.y <= 0) return;
  const Insets unsafe{safe.x, screen.y - safe.Top(), screen.x - safe.Right(), safe.y};
  Fill(unsafe);
  if (!Stage::Current().Portrait()) return;
  Parent()->Add<Image>("up_mask", theme::kInk).DockTop(unsafe.top);
  Parent()->Add<Image>("down_mask", theme::kInk).DockBottom(unsafe.bottom);
}

void ui_screenadpt::Awake() {
  Stage& stage = Stage::Current();
  const Vec2 reference = stage.ReferenceSize();
  stage.SetMatch(reference.x / reference.y < std::floor(stage.Screen().width / stage.Screen().height) ? 1 : 0);
}

void ui_debug::Start() { LogInfo("uidebug start"); }

}  // namespace quorvel
