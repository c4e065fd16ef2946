/*
 * Builds a city's marker and moves its banner. The constructor places the parts once and the
 * setters then change them in place. Blink and Bob are endless routines that both drive the
 * banner, one through its scale and the other through its nudge, so they run until a setter calls
 * StopAllRoutines.
 */
#include "ui/views/campaign/city_marker.h"

namespace quorvel {
namespace {

constexpr float kLargestPulse = 1.5f;
constexpr float kBobHeight = 4, kBobSpeed = 5;

// Runs from 0 up to `height` and back, without end.
float PingPong(float distance, float height) { return height - std::abs(std::fmod(distance, 2 * height) - height); }

}  // namespace

l1_ui_city::l1_ui_city()
    : m_city(Add<Image>("town", "campaign/city")),
      m_flag(AddLoop(*this, "flag", "campaign/flag")),
      m_mastername(AddText(m_flag, "lord", "", theme::kMapFigure, kCentre)),
      plate_(Add<Row>("plate", 0, Insets{4, 0})),
      m_cityname(AddText(plate_, "name", "", theme::kSmall, kCentre)),
      m_shibing(AddText(*this, "soldiers", "", theme::kMapFigure, kCentre)),
      m_selected_ind(AddLoop(*this, "selected", "campaign/selected", 0.15f)) {
  size = {44, 48};
  // The pivot is a fraction of the size, so the division keeps it on the point (2, 1) for a
  // picture of another size.
  m_flag.pivot = {2 / m_flag.size.x, 1 / m_flag.size.y};  // the foot of the pole
  m_flag.position = {6, 6};
  m_mastername.Place(kCentre, {0.5f, 2}, {14, 12});
  plate_.sprite = Sprite::Load("theme/label");
  plate_.Place(kCentre, {0, -18}, {0, 13}).fit_width = true;
  m_shibing.Place(kCentre, {0, -29}, {60, 10});
  // Around the town and clear of its name below.
  m_selected_ind.Place(kCentre, {0, 6}, m_selected_ind.size).SetActive(false);
}

void l1_ui_city::SetShibing(int soldiers) {
  m_shibing.text = std::to_string(soldiers);
  m_shibing.alpha = soldiers > 0 ? 1 : 0.6f;
}

void l1_ui_city::SetFlash(bool on) {
  StopAllRoutines();
  // A stopped Blink leaves the scale of its last frame behind.
  m_flag.scale = {1, 1};
  if (on) StartRoutine([&] { return Blink(); });
}

void l1_ui_city::SetShake(bool on) {
  StopAllRoutines();
  m_flag.nudge = {};
  on ? m_flag.Play() : m_flag.Pause();
  if (on) StartRoutine([&] { return Bob(); });
}

Task<> l1_ui_city::Blink() {
  for (float time = 0;; time += Scheduler::Current().DeltaTime()) {
    // At 0.75 s the offset is 0.5 - |0.75 - 0.5| = 0.25, giving a scale of 1.25.
    m_flag.scale = Vec2{1, 1} * (1 + PingPong(time, kLargestPulse - 1));
    co_await NextFrame();
  }
}

Task<> l1_ui_city::Bob() {
  for (float time = 0;; time += Scheduler::Current().DeltaTime()) {
    // At 1 s the distance is 5 and the nudge 4 - |5 - 4| = 3; up and down takes 8 / 5 = 1.6 s.
    m_flag.nudge.y = PingPong(time * kBobSpeed, kBobHeight);
    co_await NextFrame();
  }
}

}  // namespace quorvel
