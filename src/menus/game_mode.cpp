/*
 * Offers three cards, each leading to another scene. Two note which kind of story to list and open
 * the same scene; the third prepares a random story and goes straight to its options, or stays
 * here with a message if none could be prepared.
 */
#include "menus/game_mode.h"

#include "core/services/misc.h"
#include "menus/game_choice.h"
#include "menus/story_list.h"

namespace quorvel {
namespace {

Action ListStories(SelectStory::StoryMode mode) {
  return WithSound([mode] {
    // Set before loading, so that the mode is in place when the scene starts.
    SelectStory::mode = mode;
    Misc::LoadScene("selectstory");
  });
}

}  // namespace

GameMode::GameMode() : MenuPage(LANG::str("MENU_NEW_GAME"), LeadTo("startscene")) {
  using enum SelectStory::StoryMode;
  Box& cards = AddTurningBox(body, "cards", 6);
  AddCard(cards, "story_mode", {"season/banner_0", "scroll", "MODE_HISTORY", "MODE_HISTORY_BLURB"},
          ListStories(HISTORY))
      .SetSkin(theme::MainButton());
  AddCard(cards, "random_mode", {"season/banner_2", "war", "MODE_RANDOM", "MODE_RANDOM_BLURB"},
          WithSound([this] { StartAtRandom(); }));
  AddCard(cards, "download_mode", {"season/banner_3", "people", "MODE_DOWNLOAD", "MODE_DOWNLOAD_BLURB"},
          ListStories(DOWNLOAD));
}

void GameMode::StartAtRandom() {
  if (!PrepareRandomStory()) return Tell("MSG_STORY_REFUSED");
  Misc::LoadScene("storycfg");
}

}  // namespace quorvel
