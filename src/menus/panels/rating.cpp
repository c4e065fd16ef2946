/*
 * Builds a rating prompt and lets a coroutine wait for the answer. `Answer` sets `Clicked` and
 * hides the dialog, while `Open` tests both once a frame, so hiding it without an answer ends the
 * wait too.
 */
#include "menus/panels/rating.h"

#include "core/records/hero.h"
#include "core/services/release_version.h"

namespace quorvel {

ui_rate::ui_rate() {
  Row& speaker = AddRow(panel, "speaker", theme::kPortraitSize.y);
  speaker.spacing = theme::kPadding;
  m_headimg = &speaker.Add<ui_headimg>("head");
  m_headimg->Extent(theme::kPortraitSize.x);
  Column& words = speaker.Add<Column>("words", 2);
  m_txt_heroname = &AddText(words, "name", "", theme::kHeading);
  AddText(words, "talk", LANG::str("RATE_TALK"), theme::kBody, kTopLeft).Extent(0);

  Row& answers = AddRow(panel, "answers");
  AddButton(answers, "cancel", LANG::str("RATE_NEVER"), WithSound([this] { Answer(true); }));
  AddButton(answers, "later", LANG::str("RATE_LATER"), WithSound([this] { Answer(false); }));
  AddMainButton(answers, "ok", LANG::str("UI_OK"), WithSound([this] { Answer(true); }));
}

Task<> ui_rate::Open(const DataHero& hero) {
  // The dialog is reused, so a flag left from the last answer would end the wait at once.
  Clicked = false;
  m_headimg->SetFaceId(hero.faceid);
  m_txt_heroname->text = hero.Name();
  Present();
  while (!Clicked && ActiveSelf()) co_await NextFrame();
}

void ui_rate::Answer(bool for_good) {
  if (for_good) ReleaseVersion::setRatedThisVersion();
  Clicked = true;
  Close();
}

}  // namespace quorvel
