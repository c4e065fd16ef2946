/*
 * Plays pictures that change frame, scale or angle over time. Play starts a routine that runs the
 * class's own PlayInternal; when that returns, Complete hides the picture, calls OnCompleted and
 * may destroy it. Stop ends the routine early with no callback. Either way m_completed is set,
 * which PlayToEnd and the group control read.
 */
#include "ui/toolkit/animations.h"

#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

// Begins with the children, so the root is not in its own list; ui_anim_rotate::Stop would
// otherwise call itself without end.
std::vector<WeakNode<ui_anim_base>> GroupAnimationsBelow(Node& root) {
  std::vector<WeakNode<ui_anim_base>> found;
  for (Node* child : root.Children()) {
    child->ForEachActive([&](Node& node) {
      if (auto* animation = dynamic_cast<ui_anim_base*>(&node)) found.emplace_back(animation);
    });
  }
  return found;
}

}  // namespace

void AnimatedImage::Start() {
  if (m_autoplay && !ever_played_) Play();
}

void AnimatedImage::Play() {
  // Set before the node is shown, so that Start does not play it a second time.
  ever_played_ = true;
  SetActive(true);
  m_completed = false;
  StopAllRoutines();
  StartRoutine([&] { return Run(); });
}

Task<> AnimatedImage::Run() {
  co_await PlayInternal();
  Complete();
}

// Stop ends this wait just as Complete does. Pause does not, because it leaves m_completed false.
Task<> AnimatedImage::PlayToEnd() {
  Play();
  while (!m_completed) co_await NextFrame();
}

void AnimatedImage::Stop() {
  StopAllRoutines();
  m_completed = true;
  SetActive(false);
}

void AnimatedImage::Complete() {
  Stop();
  // Runs a copy, so the callback may replace OnCompleted while it runs.
  if (const Action callback = OnCompleted) callback();
  if (m_auto_destroy) Destroy();
}

ui_anim_frames::ui_anim_frames(std::vector<Sprite> frames, float interval, ANIMTYPE type)
    : AnimatedImage(frames.empty() ? Sprite() : frames.front()),
      m_frames(std::move(frames)),
      m_interval(interval),
      m_animtype(type) {
  m_auto_destroy = true;
}

Task<> ui_anim_frames::PlayInternal() {
  m_countdown = m_counts;
  m_cur_frame = 0;
  if (m_frames.empty() || m_interval <= 0) {
    // With nothing to play, a counted animation still ends, so that nobody waits for ever.
    do {
      co_await NextFrame();
    } while (m_animtype == ANIMTYPE::LOOP);
    co_return;
  }
  sprite = m_frames.front();
  do {
    co_await WaitSeconds(m_interval);
  } while (Advance() && ActiveSelf());
}

// With 3 frames the index goes 1, 2, 0, and the return to 0 ends a pass. Only then does the
// countdown fall, so an m_counts of 2 gives false on the sixth advance.
bool ui_anim_frames::Advance() {
  if (++m_cur_frame >= m_frames.size()) m_cur_frame = 0;
  if (!m_frames.empty()) sprite = m_frames[m_cur_frame];
  return m_cur_frame != 0 || m_animtype == ANIMTYPE::LOOP || --m_countdown != 0;
}

void ui_anim_frames::FrameTimer() {
  if (!Advance()) Complete();
}

Task<> ui_anim_scale::PlayInternal() {
  int countdown = m_counts;
  for (float timer = 0; ActiveSelf();) {
    // An interval of 0 keeps the scale at its starting value, and each frame then counts as a
    // pass.
    scale = Lerp(from, to, m_interval > 0 ? std::clamp(timer / m_interval, 0.f, 1.f) : 0);
    timer += Scheduler::Current().DeltaTime();
    if (timer >= m_interval) {
      if (m_animtype == ANIMTYPE::COUNTS && --countdown == 0) break;
      timer = 0;
    }
    co_await NextFrame();
  }
}

Task<> ui_anim_rotate::PlayInternal() {
  for (rotation = 0; ActiveSelf();) {
    rotation += rotate_speed * Scheduler::Current().DeltaTime();
    // The absolute value lets a negative speed finish too: at -90 degrees a second, 360 are
    // reached after about 4 seconds.
    if (m_animtype == ANIMTYPE::ANGLE && std::abs(rotation) >= m_dest_angles) break;
    co_await NextFrame();
  }
}

void ui_anim_rotate::Stop() {
  // Complete calls this override as well, so a finished rotation also stops those below it.
  for (const auto& below : GroupAnimationsBelow(*this)) below->Stop();
  ui_anim_base::Stop();
}

void ui_anim_control::Awake() {
  anims = GroupAnimationsBelow(*this);
  LogInfo(Format("awake control{0}", anims.size()));
}

void ui_anim_control::Play() {
  for (const auto& animation : anims) {
    if (animation) animation->Play();
  }
}

void ui_anim_control::Stop() {
  for (const auto& animation : anims) {
    if (animation) animation->Stop();
  }
}

bool ui_anim_control::IsPlaying() const {
  return std::ranges::any_of(anims, [](const auto& animation) { return animation && animation->IsPlaying(); });
}

ui_anim_frames& AddLoop(Node& parent, std::string name, std::string_view prefix, float interval) {
  auto& loop =
      parent.Add<ui_anim_frames>(std::move(name), Sprite::LoadFrames(prefix), interval, ui_anim_frames::ANIMTYPE::LOOP);
  // With the defaults, Start would play the loop unasked, and the end of a run would destroy it.
  loop.m_autoplay = loop.m_auto_destroy = false;
  return loop;
}

ui_anim_frames& AddClickPrompt(Node& parent) {
  return parent.Add<ui_anim_frames>("prompt", Sprite::LoadFrames("theme/prompt"), 0.25f,
                                    ui_anim_frames::ANIMTYPE::LOOP);
}

}  // namespace quorvel
