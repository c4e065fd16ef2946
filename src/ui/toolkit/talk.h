#pragma once

#include "ui/toolkit/animations.h"
#include "ui/toolkit/record_pictures.h"

namespace quorvel {

// The box in which an officer, or one of the `NPC` speakers, says a line. While it waits for a tap, a tap anywhere
// counts.
class ui_talk : public Node {
 public:
  ui_talk();

  // A clickable line closes on a tap; any other stays until it is replaced or closed.
  void Show(int speaker, std::string line, bool clickable);
  // Both complete after the last tap, or once the box is hidden.
  Task<> Open(int speaker, std::string line) { return Open(speaker, std::vector{std::move(line)}); }
  Task<> Open(int speaker, std::vector<std::string> lines);
  void Close();
  void Arrange(Vec2 own_size) override;

  bool Clicked = false;
  Row& box;  // at the bottom unless the scene moves it

 private:
  void SetSpeaker(int speaker);

  ui_headimg& m_talkhead1;
  Column& words_;
  Text& m_talkname1;
  Text& m_talktext1;
  ui_anim_frames& m_talkclick1;
  bool m_hookinput = false;
};

}  // namespace quorvel
