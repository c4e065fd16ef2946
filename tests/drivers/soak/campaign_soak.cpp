/*
 * Lets a Spectator play a story for some years, then plays it again from the same seed and
 * compares the two saved games. Run calls Play with reports on, and a second time in silence only
 * if the first gave no findings; a difference between the saves is then a finding itself. Play
 * goes on twelve months at a time, prints its figures through Report, and calls SaveAndReload
 * before it reads the findings and the saved game.
 */
#include <CLI/CLI.hpp>
#include <iostream>

#include "campaign/support/spectator.h"
#include "core/storage/game_db.h"
#include "drivers/soak/soak.h"

namespace quorvel {
namespace {

struct Options {
  int story = 2;
  int years = 50;
  uint64_t seed = 1;
  int report_every = 0;
  std::string save;
};

void Report(Spectator& spectator) {
  const DataStory& story = spectator.story();
  // Stays 0 when the story has no factions left.
  size_t largest = 0;
  for (const DataGroup* group : story.groups) largest = std::max(largest, group->GetCities().size());
  const auto serving = std::ranges::count_if(story.heros, [](const DataHero* hero) { return hero->isWork(); });
  std::cout << Format(
      "{0}-{1:D2}: wars={2} cities_taken={3} settled={4} factions={5} largest={6} starved={7} serving={8}\n",
      story.Year(), story.Month(), spectator.wars, spectator.cities_taken, spectator.cities_settled,
      story.groups.size(), largest, spectator.starved.size(), serving);
}

// Plays the story and gives its findings and the game as it was saved at the end.
std::pair<Findings, std::string> Play(const Options& options, bool report) {
  Spectator spectator(options.story, options.seed);
  // The first year's officers, to compare the last with. The replay that checks the seed prints nothing.
  if (report && options.report_every > 0) Report(spectator);
  for (int year = 1; year <= options.years; ++year) {
    spectator.Watch(12);
    // The last year is left out because the report after the loop covers it: 50 years with
    // --report-every 20 print at the start, after 20 and 40 years, and at the end.
    if (report && year < options.years && options.report_every > 0 && year % options.report_every == 0) {
      Report(spectator);
    }
  }
  if (report) Report(spectator);
  spectator.SaveAndReload();
  // Tested after SaveAndReload, so that a finding made there also holds the file back; the silent
  // replay writes none.
  if (report && !options.save.empty() && spectator.findings.empty()) {
    std::filesystem::copy_file(GameDB::GetSavePath(1), options.save, std::filesystem::copy_options::overwrite_existing);
  }
  return {spectator.findings, spectator.SavedGame()};
}

int Run(const Options& options) {
  auto [findings, game] = Play(options, true);
  // The replay doubles the running time, so it is skipped once there is a finding; only its saved
  // game is used.
  if (findings.empty() && Play(options, false).second != game) findings.push_back("the same seed gives another game");
  for (const std::string& finding : findings) std::cout << finding << '\n';
  return static_cast<int>(findings.size());
}

SoakCommand::Run Define(CLI::App& command) {
  const auto options = std::make_shared<Options>();
  command.add_option("--story", options->story, "Which one")->required();
  command.add_option("--years", options->years, "How long, unless somebody wins")->check(CLI::PositiveNumber);
  command.add_option("--seed", options->seed, "The same seed gives the same game")->required();
  command.add_option("--report-every", options->report_every, "Print the figures every so many years");
  command.add_option("--save", options->save, "Write the final state as a save file");
  return [options] { return Run(*options); };
}

const SoakCommand kCampaignSoak("campaign", "Lets the computer play every faction of a story", Define);

}  // namespace
}  // namespace quorvel
