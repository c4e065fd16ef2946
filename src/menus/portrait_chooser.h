#pragma once

#include <optional>

#include "menus/panels/sheet.h"

namespace quorvel {

// Offers a random page of portraits, "face_1" and so on.
class ui_selectface : public Sheet {
 public:
  ui_selectface();

  // The number of the chosen portrait; nothing after Back.
  Task<std::optional<int>> Open();

 private:
  static constexpr std::size_t kSlots = 12;

  void RefreshFace();
  void OnBtnFace(int number);

  Grid& slots_;
  std::optional<int> SelectedFaceId;
};

}  // namespace quorvel
