/*
 * Builds the form for a new game from the config of the current story, and writes the controls
 * back to it only when the game begins, so that going back leaves the config as it was. A table of
 * member pointers ties the toggles to their flags: one loop creates them, another reads them. The
 * last toggle has no flag and only decides whether the stored player officers are brought in
 * before the map loads.
 */
#include "menus/game_options.h"

#include "campaign/rules/entry_reason.h"
#include "core/services/misc.h"
#include "core/services/release_version.h"
#include "core/store/datacenter.h"
#include "core/store/new_game.h"
#include "engine/base/numbers.h"

namespace quorvel {
namespace {

using enum StoryDifficult;

// A row here is all that a further flag needs: AddToggles makes its toggle in this order, and
// Begin copies it back through the same pointer.
constexpr struct {
  const char *name, *caption_key;
  bool StoryConfig::*value;
} kOptions[] = {
    {"old_age", "OPTION_LIFE_DEAD", &StoryConfig::life_dead},
    {"battle_deaths", "OPTION_BATTLE_DEAD", &StoryConfig::battle_dead},
    {"family", "OPTION_FAMILY", &StoryConfig::family_rel},
    {"affinity", "OPTION_LIKE", &StoryConfig::like_rel},
    {"growth", "OPTION_GROW", &StoryConfig::grow},
    {"zone_of_control", "OPTION_ZOC", &StoryConfig::zoc},
    {"custom_officers", "OPTION_CUSTOM_HEROES", &StoryConfig::cuheroen},
};

// Who will be played; as many as fit.
void AddHumanLords(Node& panel) {
  constexpr float kHeight = 53;
  constexpr std::size_t kMostShown = 5;
  Row& row = AddRow(panel, "lords", kHeight);
  row.spacing = 1;
  for (const DataGroup* group : CurrentStory().groups) {
    // A group without a master has no face to show. Five portraits, each 44 wide, take 224 with
    // the four gaps of 1 between them.
    if (group->isplayer && group->Master() && row.Children().size() < kMostShown)
      AddNamedPortrait(row, *group->Master());
  }
}

}  // namespace

std::string DifficultyName(StoryDifficult difficulty) {
  if (difficulty == EASY) return LANG::str("EASY");
  if (difficulty == NORMAL) return LANG::str("NORMAL");
  return difficulty == HARD ? LANG::str("DIFFCULT") : "";
}

StoryCfg::StoryCfg() : MenuPage(LANG::str("OPTION_TITLE"), LeadTo("gamemode")) {
  constexpr float kLandscapeWidth = 420, kBeginHeight = 28;
  body.align = kCentre;
  Panel& panel = body.Add<Panel>("form");
  panel.OnOrientation([&panel](bool portrait) { panel.Extent(kFit, portrait ? 0 : kLandscapeWidth); });
  AddHumanLords(panel);
  AddDifficulty(panel);
  AddDivider(panel);
  AddToggles(panel);
  AddMainButton(panel, "ok", LANG::str("OPTION_BEGIN"), WithSound([this] { Begin(); })).Extent(kBeginHeight);
}

void StoryCfg::AddDifficulty(Node& panel) {
  constexpr float kNameWidth = 48;
  Row& row = AddFormRow(panel, "difficulty", "OPTION_DIFFICULTY");
  m_sd_difficult = &AddSlider(row, "difficulty", static_cast<float>(EASY), static_cast<float>(HARD));
  Text& name = AddText(row, "difficulty_name", DifficultyName(EASY), theme::kHeading, kCentre);
  name.Extent(kNameWidth);
  m_sd_difficult->whole_numbers = true;
  // Hooked up before SetValue below, so that the label follows the stored difficulty instead of
  // staying at EASY.
  m_sd_difficult->on_changed = [&name](float value) { name.text = DifficultyName(StoryDifficult{ToInt(value)}); };
  m_sd_difficult->SetValue(static_cast<float>(CurrentStory().Config().difficult));
}

void StoryCfg::AddToggles(Node& panel) {
  constexpr float kToggleHeight = 22;
  Grid& grid = panel.Add<Grid>("options", 1, Vec2{0, kToggleHeight}, Vec2{theme::kPadding, 0});
  // The seven flags and the toggle after them make eight cells: four rows in landscape, eight in
  // portrait.
  grid.Extent(kFit).OnOrientation([&grid](bool portrait) { grid.columns = portrait ? 1 : 2; });
  for (const auto& [name, caption_key, value] : kOptions) {
    options_.push_back({&AddToggle(grid, name, LANG::str(caption_key), CurrentStory().Config().*value), value});
  }
  // Kept out of options_ because StoryConfig has no flag for it; Begin asks the toggle itself.
  m_tg_attr_playerhero = &AddToggle(grid, "player_officers", LANG::str("OPTION_PLAYER_HEROES"));
  m_tg_attr_playerhero->on_changed = [](bool on) {
    // Not the scene's task: what arrives after the game has begun is kept for the next one.
    if (on) ReleaseVersion::Instance().StartRoutine(ReleaseVersion::UpdatePlayerHeros);
  };
}

void StoryCfg::Begin() {
  const Datacenter& store = Datacenter::Instance();
  DataStory& story = CurrentStory();
  // The config comes first: the test of cuheroen below must see what the player chose, not what
  // the story came with.
  for (const auto& [toggle, value] : options_) story.Config().*value = toggle->IsOn();
  story.Config().difficult = StoryDifficult{ToInt(m_sd_difficult->Value())};

  CampaignEntry::m_interrupt = L1_INTERRUPT::NEW;
  if (story.Config().cuheroen) FixCustomHero(story, store.m_customHeros);
  if (m_tg_attr_playerhero->IsOn()) FixPlayerHero(story, store.m_playerheros);
  Misc::LoadScene("l1map");
}

}  // namespace quorvel
