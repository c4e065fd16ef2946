#pragma once

#include "ui/toolkit/parts.h"

namespace quorvel {

// A picture that plays, completes and hides itself. Callers set `OnCompleted` or poll `m_completed`.
class AnimatedImage : public Image {
 public:
  using Image::Image;

  // Shows it and plays from the beginning.
  virtual void Play();
  // Marks it completed and hides it, without calling `OnCompleted`.
  virtual void Stop();
  // Leaves it shown and still.
  void Pause() { StopAllRoutines(); }
  bool Completed() const { return m_completed; }
  // Plays and waits for the end; not for one that destroys itself.
  Task<> PlayToEnd();

  bool m_autoplay = true;  // when first shown
  bool m_auto_destroy = false;
  bool m_completed = false;
  Action OnCompleted;

 protected:
  // Returns when the animation has run its course.
  virtual Task<> PlayInternal() = 0;
  void Complete();

 private:
  void Start() override;
  Task<> Run();

  bool ever_played_ = false;
};

// Shows its frames in turn. By default it destroys itself when it completes.
class ui_anim_frames : public AnimatedImage {
 public:
  enum class ANIMTYPE { COUNTS = 0, LOOP = 1 };

  ui_anim_frames(std::vector<Sprite> frames, float interval, ANIMTYPE type = ANIMTYPE::COUNTS);

  // One advance without waiting.
  void FrameTimer();

  std::vector<Sprite> m_frames;
  float m_interval;
  ANIMTYPE m_animtype;
  int m_counts = 1;

 private:
  Task<> PlayInternal() override;
  // False after the last frame of the last pass.
  bool Advance();

  std::size_t m_cur_frame = 0;
  int m_countdown = 0;
};

// Grows or shrinks evenly.
class ui_anim_scale : public AnimatedImage {
 public:
  using ANIMTYPE = ui_anim_frames::ANIMTYPE;
  using AnimatedImage::AnimatedImage;

  Vec2 from{1, 1}, to{1, 1};
  float m_interval = 1;
  ANIMTYPE m_animtype = ANIMTYPE::COUNTS;
  int m_counts = 1;

 private:
  Task<> PlayInternal() override;
};

// An animation that a `ui_anim_control` drives.
class ui_anim_base : public AnimatedImage {
 public:
  using AnimatedImage::AnimatedImage;
  bool IsPlaying() const { return !m_completed; }
};

class ui_anim_rotate : public ui_anim_base {
 public:
  enum class ANIMTYPE { ANGLE = 0, LOOP = 1 };
  using ui_anim_base::ui_anim_base;

  // Also stops the group's animations below it.
  void Stop() override;

  float rotate_speed = 0;  // degrees a second
  ANIMTYPE m_animtype = ANIMTYPE::ANGLE;
  float m_dest_angles = 360;

 private:
  Task<> PlayInternal() override;
};

// Drives the `ui_anim_base` animations that are shown below it when it wakes.
class ui_anim_control : public Node {
 public:
  void Play();
  void Stop();
  bool IsPlaying() const;

 private:
  void Awake() override;

  std::vector<WeakNode<ui_anim_base>> anims;
};

// A looping picture of the packaged frames "<prefix>_0"..., which stands still until it is played.
ui_anim_frames& AddLoop(Node& parent, std::string name, std::string_view prefix, float interval = 0.1f);

// The small, looping mark that asks for a tap.
ui_anim_frames& AddClickPrompt(Node& parent);

}  // namespace quorvel
