#pragma once

#include "core/records/story.h"
#include "menus/menu_parts.h"

namespace quorvel {

// The scene "storycfg": the options of a new game, and the way into its first month.
class StoryCfg : public MenuPage {
 public:
  StoryCfg();

 private:
  struct Option {
    Toggle* toggle;
    bool StoryConfig::*value;
  };

  void AddDifficulty(Node& panel);
  void AddToggles(Node& panel);
  void Begin();

  Slider* m_sd_difficult;
  Toggle* m_tg_attr_playerhero;
  std::vector<Option> options_;
};

// The name of a difficulty; empty for a value that is none.
std::string DifficultyName(StoryDifficult difficulty);

}  // namespace quorvel
