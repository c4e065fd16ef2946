/*
 * Builds the speech box and runs the lines spoken in it. Show puts up one line and returns at
 * once; Open is a coroutine that calls Show once to set up the speaker, then swaps the text line
 * by line and polls each frame for a tap. The tap handler and that loop talk through Clicked,
 * while m_hookinput decides whether a tap also closes the box.
 */
#include "ui/toolkit/talk.h"

#include "core/records/display_names.h"
#include "core/store/datacenter.h"

namespace quorvel {
namespace {

constexpr float kWidest = 340, kAboveBottom = 30, kTallestLine = 200;

}  // namespace

ui_talk::ui_talk()
    : box(Add<Row>("box", theme::kPadding, theme::kPadding)),
      m_talkhead1(box.Add<ui_headimg>("head")),
      words_(box.Add<Column>("words", 2)),
      m_talkname1(AddText(words_, "name", "", theme::kHeading)),
      m_talktext1(AddText(words_, "line", "", theme::kBody, kTopLeft)),
      m_talkclick1(AddClickPrompt(words_.Add("footer"))) {
  Fill();
  box.sprite = Sprite::Load("theme/panel");
  box.align = kTop;
  box.blocks_input = true;
  box.Place(kBottom, {0, kAboveBottom}, {}).fit_height = true;
  m_talkhead1.Extent(theme::kPortraitSize.x, theme::kPortraitSize.y);
  m_talktext1.ellipsis = true;
  m_talkclick1.Place(kBottomRight, {2, -2}, {10, 10}).Parent()->size.y = 8;
  SetActive(false);
}

void ui_talk::Arrange(Vec2 own_size) {
  box.size.x = std::min(own_size.x - 2 * theme::kGap, kWidest);
  // The text gets what the portrait, padding and spacing leave of the box, so the box's width must
  // be set first. The line's height is then measured at this width and capped.
  const float width = box.size.x - box.padding.Total().x - box.spacing - theme::kPortraitSize.x;
  m_talktext1.Extent(std::min(m_talktext1.PreferredHeight(width), kTallestLine));
}

void ui_talk::SetSpeaker(int speaker) {
  // Officers in play take precedence; any other number is read as an NPC, with a face id in place
  // of a hero id.
  if (const DataHero* hero = FindHeroInPlay(speaker)) {
    m_talkname1.text = hero->Name();
    m_talkhead1.SetHeroId(speaker);
  } else {
    m_talkname1.text = GetNPCName(NPC{speaker});
    m_talkhead1.SetFaceId(GetNPCFID(NPC{speaker}));
  }
}

void ui_talk::Show(int speaker, std::string line, bool clickable) {
  Raise(*this);
  m_hookinput = clickable;
  on_click = nullptr;
  if (clickable) {
    on_click = [this] {
      Clicked = true;
      if (m_hookinput) Close();
    };
  }
  clickable ? m_talkclick1.Play() : m_talkclick1.Stop();
  SetSpeaker(speaker);
  m_talktext1.text = std::move(line);
  Clicked = false;
}

Task<> ui_talk::Open(int speaker, std::vector<std::string> lines) {
  Show(speaker, "", true);
  // Show has just set this, and left so, the first tap would close the box with lines still to
  // come.
  m_hookinput = false;
  // What awaits it may go on after the scene, and the box with it, has gone.
  const WeakNode<ui_talk> self(this);
  // An empty list closes the box straight away. Once the box is hidden, the remaining lines pass
  // without a wait.
  for (std::string& line : lines) {
    if (!self) co_return;
    self->m_talktext1.text = std::move(line);
    self->Clicked = false;
    while (self && !self->Clicked && self->ActiveSelf()) co_await NextFrame();
  }
  if (self) self->Close();
}

void ui_talk::Close() {
  SetActive(false);
  m_talkclick1.Stop();
}

}  // namespace quorvel
