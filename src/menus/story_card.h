#pragma once

#include "core/records/story.h"
#include "menus/menu_parts.h"

namespace quorvel {

// Presents one story: its title over its season, its description and its greatest lords.
class StoryCard : public Panel {
 public:
  StoryCard();

  // The story must be the one in play, whose pictures the portraits may be.
  void Show(const DataStory& story);
  // Only a hint on what to do.
  void ShowNone(std::string hint);

 private:
  Image& banner_;
  Text& title_;
  ScrollText& m_txt_storycontent;
  Row& lords_;
};

}  // namespace quorvel
