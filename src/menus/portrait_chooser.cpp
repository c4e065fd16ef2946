/*
 * Shows a random set of portraits and returns the one tapped. `Open` draws the first set and waits
 * until the sheet is hidden, which both Back and `OnBtnFace` do; only the latter leaves a number
 * behind.
 */
#include "menus/portrait_chooser.h"

#include "core/services/media.h"
#include "core/store/datacenter.h"
#include "engine/base/engine_log.h"
#include "menus/custom_officers.h"
#include "ui/toolkit/record_pictures.h"

namespace quorvel {

ui_selectface::ui_selectface()
    : Sheet(LANG::str("EDITOR_PORTRAIT"), [this] { Dismiss(); }),
      slots_(AddList(panel, "faces").content.Add<Grid>("slots", 3, Vec2{0, theme::kPortraitSize.y}, Vec2{0, 1})) {
  slots_.OnOrientation([this](bool portrait) { slots_.columns = portrait ? 3 : 4; });
  AddButton(panel, "refresh", LANG::str("EDITOR_OTHER_PORTRAITS"), WithSound([this] { RefreshFace(); }));
}

Task<std::optional<int>> ui_selectface::Open() {
  // Without this, Back would return the choice made at an earlier opening.
  SelectedFaceId.reset();
  Present();
  RefreshFace();
  while (ActiveSelf()) co_await NextFrame();
  co_return SelectedFaceId;
}

void ui_selectface::RefreshFace() {
  slots_.DestroyChildren();
  const std::vector<int> numbers = DrawDifferent(Datacenter::Instance().GetFaceIDList(), kSlots, GameRandom());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    auto& face = slots_.Add("slot").Add<ui_headimg>(Format("face_{0}", i + 1));
    face.Head.sprite = GetFace(numbers[i]);
    // The number is captured by value because `numbers` is gone by the time the portrait is
    // tapped.
    face.on_click = WithSound([this, number = numbers[i]] { OnBtnFace(number); });
  }
}

void ui_selectface::OnBtnFace(int number) {
  LogInfo(Format("select face:{0}", number));
  SelectedFaceId = number;
  Dismiss();
}

}  // namespace quorvel
