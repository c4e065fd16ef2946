/*
 * Builds a question panel and a progress panel, and shows or hides each by activating its node.
 * The buttons only record an answer; Confirm, a coroutine, looks for it once a frame.
 */
#include "app/boot_dialogs.h"

namespace quorvel {

BootDialogs::BootDialogs()
    : confirm_(Add<Image>("confirm", "theme/panel").Place(kCentre, {}, {220, 130})),
      question_(confirm_.Add<Text>("text")),
      progress_(Add<Image>("progress", "theme/panel").Place(kCentre, {}, {220, 64})),
      progress_text_(progress_.Add<Text>("text")),
      bar_(progress_.Add<Image>("bar", "theme/bar_fill")) {
  question_.Fill({10, 10, 10, 38});
  const ButtonSkin skin{Sprite::Load("theme/button")};
  confirm_.Add<Button>("ok", skin, "OK", [this] { answer_ = true; }).Place(kBottom, {40, 10}, {70, 24});
  confirm_.Add<Button>("back", skin, "Back", [this] { answer_ = false; }).Place(kBottom, {-40, 10}, {70, 24});
  progress_text_.Fill({10, 8, 10, 26});
  bar_.DockBottom(8, 12);
  confirm_.SetActive(false);
  progress_.SetActive(false);
}

// One question at a time: a second call would reset the answer that the first still waits for.
Task<bool> BootDialogs::Confirm(std::string question) {
  question_.text = question;
  // Without this, the answer to an earlier question would end the loop at once.
  answer_.reset();
  confirm_.SetActive(true);
  while (!answer_) co_await NextFrame();
  confirm_.SetActive(false);
  co_return *answer_;
}

// Each call replaces both text and fill, so it can be repeated as work goes on.
void BootDialogs::ShowProgress(const std::string& text, float fraction) {
  progress_text_.text = text;
  bar_.fill_amount = fraction;
  progress_.SetActive(true);
}

void BootDialogs::CloseProgress() { progress_.SetActive(false); }

}  // namespace quorvel
