/*
 * Fights drafted wars between two commanders, one war for each seed in a row, and counts every
 * exception and logged error as a finding. Define ties the command line to an Options and gives
 * back a closure that runs a BattleSoak. Play drafts the war, gives each faction one of the two
 * commanders, advances a scheduler of its own until the battle's task is done, and adds to the
 * tallies. Run prints those tallies at the end and returns the number of findings.
 */
#include <CLI/CLI.hpp>
#include <iostream>
#include <map>

#include "battle/ai/computer.h"
#include "battle/rules/turns.h"
#include "battle/support/drafted_war.h"
#include "battle/support/random_player.h"
#include "battle/support/referee.h"
#include "core/text/translate.h"
#include "drivers/soak/soak.h"
#include "engine/base/engine_log.h"
#include "engine/base/scheduler.h"

namespace quorvel {
namespace {

struct Options {
  uint64_t seed = 1;
  int battles = 100;
  std::string ai = "v1";
  std::string against;
};

using Counts = std::map<std::string, int>;

void Print(const char* title, const Counts& counts) {
  std::cout << title << ':';
  for (const auto& [name, count] : counts) std::cout << ' ' << name << '=' << count;
  std::cout << '\n';
}

std::unique_ptr<Commander> MakeCommander(const std::string& name, Random& random) {
  // Any name but "random" and "v1" gives V2; the IsMember check in Define keeps unknown names from
  // getting here.
  if (name == "random") return std::make_unique<RandomPlayer>(random);
  return std::make_unique<l2_ai>(name == "v1" ? L2AI_VERSION::V1 : L2AI_VERSION::V2);
}

class BattleSoak {
 public:
  int Run(const Options& options) {
    Translate::Instance().SetLang(Translate::LANGUAGE::ENG);
    for (int index = 0; index < options.battles; ++index) {
      // With --seed 5 --battles 3 the seeds are 5, 6 and 7; with --against as well, each is fought
      // twice with the sides swapped, six battles in all.
      Play(options.seed + index, options.ai, options.against.empty() ? options.ai : options.against);
      if (!options.against.empty()) Play(options.seed + index, options.against, options.ai);
    }
    Print("winners", winners_);
    Print("endings", endings_);
    Print("commands", commands_);
    return findings_;
  }

 private:
  // The seed alone decides the war, so `--seed S --battles 1` replays a finding.
  void Play(uint64_t seed, const std::string& attacking, const std::string& defending) {
    // Made before the war is drafted, so that errors logged during the setup count too.
    const LogCapture log;
    DraftedWar drafted(world_, seed);
    // The commanders are handed the same generator as the battle, so one stream of draws, started
    // by the seed, serves them all.
    const std::unique_ptr<Commander> attacker = MakeCommander(attacking, drafted.random);
    const std::unique_ptr<Commander> defender = MakeCommander(defending, drafted.random);
    for (DataGroup* group : drafted.story->groups) {
      group->isplayer = (drafted.Attacks(*group) ? attacker : defender)->Deploys();
    }
    Scheduler scheduler;
    Referee referee;
    // Seeds that divide by 4 run with waits on, so four battles in a row cover both settings and a
    // replayed seed keeps its own.
    referee.waits = seed % 4 == 0;
    Battle battle(*drafted.story, drafted.war, world_.tables.cfg, drafted.random, referee,
                  [&](const DataGroup& group) -> Commander& { return drafted.Attacks(group) ? *attacker : *defender; });
    // The battle takes the referee in its constructor, so the pointer back can be set only now,
    // and must be before RunBattle.
    referee.battle = &battle;

    std::vector<std::string> findings;
    try {
      Task<BattleEnd> run = RunBattle(battle);
      while (!run.Done()) scheduler.Advance(1);
      // A battle that throws before its result is read is in neither tally, so the endings can add
      // up to fewer than the battles fought.
      ++endings_[EnumName(run.Result())];
      // With v1 attacking v2, the key is v1_attacking or v2_defending.
      ++winners_[drafted.war.m_win ? attacking + "_attacking" : defending + "_defending"];
    } catch (const std::exception& finding) {
      findings.push_back(finding.what());
    }
    findings.insert(findings.end(), log.errors.begin(), log.errors.end());
    for (const std::string& finding : findings) std::cout << "seed " << seed << ": " << finding << '\n';
    findings_ += static_cast<int>(findings.size());
    // Outside the try, so the commands of a battle that failed are counted as well.
    for (const auto& [cmd, count] : referee.commands) commands_[EnumName(cmd)] += count;
  }

  const PackagedWorld world_{};
  Counts winners_, endings_, commands_;
  int findings_ = 0;
};

SoakCommand::Run Define(CLI::App& command) {
  // Parsing writes into the options after Define has returned, so the closure shares their
  // ownership to keep them alive.
  const auto options = std::make_shared<Options>();
  const CLI::IsMember commanders({"v1", "v2", "random"});
  command.add_option("--seed", options->seed, "Of the first battle; the others count on from it")->required();
  command.add_option("--battles", options->battles, "How many")->check(CLI::PositiveNumber);
  command.add_option("--ai", options->ai, "Who commands; random gives any order a player could")->check(commanders);
  command.add_option("--against", options->against, "Fight each war twice, swapping sides with this one")
      ->check(commanders);
  return [options] { return BattleSoak().Run(*options); };
}

const SoakCommand kBattleSoak("battle", "Fights battles with allies on every map", Define);

}  // namespace
}  // namespace quorvel
