#pragma once

#include "ui/toolkit/parts.h"

namespace quorvel {

// The button that offers the bonus for a rewarded video. It starts hidden; its owner may place it elsewhere.
class ui_adshelper : public ui_btn {
 public:
  ui_adshelper();

  void Open() { SetActive(true); }
  void Close() { SetActive(false); }

  Action OnClick;
};

}  // namespace quorvel
