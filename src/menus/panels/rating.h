#pragma once

#include "ui/toolkit/record_pictures.h"

namespace quorvel {

// An officer asks the player to rate this version. Only "later" lets the question come again.
class ui_rate : public Dialog {
 public:
  ui_rate();

  // Completes once a button is pressed or the prompt is closed.
  Task<> Open(const DataHero& hero);
  void Close() { Dismiss(); }

  bool Clicked = false;

 private:
  void Answer(bool for_good);

  ui_headimg* m_headimg;
  Text* m_txt_heroname;
};

}  // namespace quorvel
