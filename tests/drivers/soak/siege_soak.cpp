/*
 * Fights one faction's attack on a city again and again, from seeds in a row, and prints how often
 * and how fast it won, how the battles ended and which commands the human side was given. Each
 * Play copies and activates the story afresh, picks the target, fills a DataBattle with both
 * sides' armies and food, links it, and only then builds the Battle. Factions marked as a player's
 * get the chosen tactics and the others an l2_ai. SiegeReferee counts commands as they are
 * presented, and every battle adds to one Tally; exceptions during a battle and logged errors make
 * up the count that Run returns.
 */
#include <CLI/CLI.hpp>
#include <iostream>
#include <map>
#include <set>

#include "battle/ai/computer.h"
#include "battle/ai/searches.h"
#include "battle/rules/geometry.h"
#include "battle/rules/orders.h"
#include "battle/rules/turns.h"
#include "battle/support/referee.h"
#include "campaign/rules/city_graph.h"
#include "campaign/rules/military.h"
#include "campaign/rules/war.h"
#include "core/store/game_tables.h"
#include "core/text/translate.h"
#include "drivers/soak/soak.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "engine/base/scheduler.h"

namespace quorvel {
namespace {

// A human faction's first war, as a new player would start it, with the computer's tactics standing in for the
// player's.
struct Options {
  int story = 2;
  int faction = 0;
  int city = 0;  // 0: the one the adviser proposes
  int armies = kMostArmies;
  uint64_t seed = 1;
  int battles = 50;
  std::string ai = "v1";
  // An int so that the parser can fill it; Play casts it back to the enum, and Define limits it to
  // 1 to 3.
  int difficulty = static_cast<int>(StoryDifficult::NORMAL);
  int walls = -1;  // the city's own
};

// Sums over the whole run. A battle that throws before its result is read adds nothing here, only
// a finding.
struct Tally {
  int wins = 0;
  int days = 0;  // of the battles won
  std::map<std::string, int> endings;
  int captured = 0;                     // defenders' officers taken
  std::map<std::string, int> commands;  // the player's
};

// A new player: each army in turn marches as near as it can to the nearest enemy and strikes the weakest beside it,
// with no stratagems, no flanking and no thought for the camp.
class NewPlayer : public Commander {
 public:
  explicit NewPlayer(L2ARMYCMD strike) : strike_(strike) {}

  // One call sees to one army, or ends the turn when none is left. The army strikes from where it
  // stands; failing that, it marches nearer and strikes from there; failing that, it is given a
  // direction to face.
  Task<> GiveOrders(Battle& battle) override {
    // A changed m_remaintime means a new day, on which the armies left standing may be picked
    // again.
    if (day_ != battle.war.m_remaintime) idle_.clear();
    day_ = battle.war.m_remaintime;
    l2_ui_army* army = nullptr;
    for (l2_ui_army* unit : battle.in_turn->units) {
      if (!army && TakesOrders(battle, *unit) && !idle_.contains(unit)) army = unit;
    }
    if (!army) co_return co_await EndTurn(battle);
    // A strike ends the call; the next one picks this army again only if it still takes orders.
    if (co_await Strike(battle, *army)) co_return;
    const l2_ui_army* enemy = tactics::GetNearestEnemy(battle, *army, /*checkattackable=*/false);
    const CellList range = GetMoveRange(battle, *army, army->GridXY(), /*check_stay=*/true);
    // std::ranges::min must not be given an empty range, so the emptiness test has to come first.
    if (enemy && !range.empty()) {
      const GRIDXY nearest = std::ranges::min(range, {}, [&](GRIDXY cell) { return Distance(cell, enemy->GridXY()); });
      // Only a strictly nearer cell is worth a march: from 5 away, a cell at 4 is taken and
      // another at 5 is not, so an army does not shuffle about at the same distance.
      if (Distance(nearest, enemy->GridXY()) < Distance(army->GridXY(), enemy->GridXY())) {
        const Order march{.cmd = L2ARMYCMD::YIDONG, .target = nearest};
        if (co_await Execute(battle, *army, march)) {
          if (!co_await Arrive(battle)) co_return;
          // Strike looks its targets up afresh, so it has to come after Arrive to see those around
          // the new cell.
          if (co_await Strike(battle, *army)) co_return;
        }
      }
    }
    // Facing ends a march; an army that stood still waits for the next day.
    const Order face{.cmd = L2ARMYCMD::FANGXIANG, .dir = enemy ? Towards(*army, *enemy) : army->Dir()};
    co_await Execute(battle, *army, face);
    if (battle.open_move) co_await CancelCommand(battle, CancelledAt::kFormation);
    // Without this the next call would pick the same army again, and the turn might never come to
    // its end.
    if (TakesOrders(battle, *army)) idle_.insert(army);
  }

 private:
  // Gives true only if a strike was executed; no targets and a refused order both give false, and
  // the caller goes on to its next step. Among equals the first is struck: of 300, 120 and 120
  // soldiers, the second.
  Task<bool> Strike(Battle& battle, l2_ui_army& army) {
    const UnitList targets = MenuOf(battle, army).Targets(strike_);
    if (targets.empty()) co_return false;
    const l2_ui_army* weakest = std::ranges::min(targets, {}, &l2_ui_army::Shibing);
    const Order strike{.cmd = strike_, .target = weakest->GridXY()};
    co_return co_await Execute(battle, army, strike);
  }

  // The longer axis decides, and a tie goes to the vertical one; y grows downwards. An offset of
  // (3, 1) gives RIGHT, and (2, -2) gives UP.
  static DIR Towards(const l2_ui_army& army, const l2_ui_army& enemy) {
    const int dx = enemy.GridXY().x - army.GridXY().x;
    const int dy = enemy.GridXY().y - army.GridXY().y;
    if (std::abs(dx) > std::abs(dy)) return dx > 0 ? DIR::RIGHT : DIR::LEFT;
    return dy > 0 ? DIR::DOWN : DIR::UP;
  }

  L2ARMYCMD strike_;
  int day_ = -1;
  // The pointers serve as keys only and are not followed.
  std::set<const l2_ui_army*> idle_;
};

// Counts apart the commands that the player's armies are given.
class SiegeReferee : public Referee {
 public:
  Task<> Present(BattleEvent event) override {
    // `given` points into the event, so the counting must be done before the event is moved on to
    // the base class.
    if (const auto* given = std::get_if<battle_event::CommandGiven>(&event); given && given->army->IsHuman()) {
      ++player_commands[EnumName(given->cmd)];
    }
    co_await Referee::Present(std::move(event));
  }

  std::map<std::string, int> player_commands;
};

class SiegeSoak {
 public:
  explicit SiegeSoak(const Options& options) : options_(options), source_(LoadPackagedStory(options.story)) {}

  int Run() {
    Translate::Instance().SetLang(Translate::LANGUAGE::ENG);
    // Only the first battle describes its setup, as the seed plays no part in choosing the target
    // or the armies.
    for (int index = 0; index < options_.battles; ++index) Play(options_.seed + index, index == 0);
    std::cout << Format("won {0} of {1}", tally_.wins, options_.battles);
    // The test also keeps the division from a zero divisor. The average is cut to whole days: 50
    // days over 4 wins print as 12.
    if (tally_.wins > 0) std::cout << Format(", in {0} days on average", tally_.days / tally_.wins);
    std::cout << Format("; defenders captured {0}\nendings:", tally_.captured);
    for (const auto& [name, count] : tally_.endings) std::cout << ' ' << name << '=' << count;
    std::cout << "\nplayer's commands:";
    for (const auto& [name, count] : tally_.commands) std::cout << ' ' << name << '=' << count;
    std::cout << '\n';
    return findings_;
  }

 private:
  void Play(uint64_t seed, bool describe) {
    const LogCapture log;
    Random random(seed);
    // Each battle gets its own copy, since the setup below changes the story: its difficulty, the
    // faction's isplayer and perhaps the city's walls.
    const std::shared_ptr<DataStory> story = CopyForPlay(*source_, tables_);
    // This and the other throws of the setup lie outside the try below, so a setup that cannot be
    // played ends the whole run instead of counting as a finding for each seed.
    if (!story || !ActivateStory(*story, tables_, /*isNew=*/true)) throw std::runtime_error("unplayable story");
    story->Config().difficult = StoryDifficult{options_.difficulty};
    DataGroup* attacking = story->GetGroup(options_.faction);
    if (!attacking) throw std::runtime_error(Format("no faction {0}", options_.faction));
    // Must be set before the battle runs, as the commander for each faction is chosen by this
    // flag.
    attacking->isplayer = true;
    DataCity* target = options_.city ? story->GetCity(options_.city) : nullptr;
    // Reached with --city 0, and also when GetCity gives null for the id.
    if (!target) {
      const CityList proposed = GetBestGeoNeighborCityToGet(*attacking);
      if (proposed.empty()) throw std::runtime_error("no city to attack");
      target = proposed.front();
    }
    // The owner is needed as the defending side and is dereferenced next.
    if (!target->m_group) throw std::runtime_error(Format("{0} is held by nobody", target->Name()));
    DataGroup& owner = *target->m_group;
    // 0 is a value like any other and takes the fortification away; only a negative number keeps
    // the city's own.
    if (options_.walls >= 0) target->chengfang = options_.walls;

    // As the war command and its pre-battle screen set it up, the player sending his strongest armies.
    DataBattle war;
    war.m_defend_city = target;
    war.m_groupa_id = attacking->id;
    war.m_groupb_id = owner.id;
    // --armies limits the attacker alone; the defender may send up to kMostArmies.
    war.m_groupa_armylist = AICalcHeroToWar(war, *attacking, *target, kLongestMarchDays, options_.armies);
    war.m_groupb_armylist = AICalcHeroToWar(war, owner, *target, kLongestMarchDays, kMostArmies);
    int need = 0;
    for (const DataArmy* army : war.m_groupa_armylist) {
      // Each army is fed only from its arrival on: one that arrives after 3 days is counted for
      // kWarDays - 3 days.
      need += CalcBinliangNeed(army->m_hero->soldier, DataBattle::kWarDays - army->m_daystowar, true);
    }
    // The faction cannot send more than it has: a need of 5000 with 3000 in store gives 3000.
    war.m_groupa_bingliang = std::min(need, attacking->food);
    war.m_groupb_bingliang = CalcWarFood(owner, war.m_groupb_armylist, false);
    war.linkBattle(*story);
    if (describe) Describe(*attacking, war);

    // The defender plays as the computer does in the game.
    const std::unique_ptr<Commander> player = MakePlayer(options_.ai);
    l2_ai computer;
    Scheduler scheduler;
    SiegeReferee referee;
    Battle battle(*story, war, tables_.cfg, random, referee,
                  [&](const DataGroup& group) -> Commander& { return group.isplayer ? *player : computer; });
    referee.battle = &battle;
    try {
      Task<BattleEnd> run = RunBattle(battle);
      while (!run.Done()) scheduler.Advance(1);
      ++tally_.endings[EnumName(run.Result())];
      if (war.m_win) {
        ++tally_.wins;
        // m_remaintime counts down, so a win with 10 days left took kWarDays - 10.
        tally_.days += DataBattle::kWarDays - war.m_remaintime;
      }
      // Counted whoever wins, unlike the days above.
      for (const DataArmy* army : war.m_groupb_armylist) tally_.captured += army->m_underarrest;
      for (const auto& [name, count] : referee.player_commands) tally_.commands[name] += count;
    } catch (const std::exception& finding) {
      std::cout << "seed " << seed << ": " << finding.what() << '\n';
      ++findings_;
    }
    for (const std::string& error : log.errors) std::cout << "seed " << seed << ": " << error << '\n';
    // Every logged error is a finding of its own, besides an exception, so one battle can add
    // several.
    findings_ += static_cast<int>(log.errors.size());
  }

  static std::unique_ptr<Commander> MakePlayer(const std::string& name) {
    // "attack" and "charge" differ only in the command that NewPlayer strikes with; a name that
    // matches nothing here gives V2.
    if (name == "attack") return std::make_unique<NewPlayer>(L2ARMYCMD::TONGCHANG);
    if (name == "charge") return std::make_unique<NewPlayer>(L2ARMYCMD::TUJI);
    return std::make_unique<l2_ai>(name == "v1" ? L2AI_VERSION::V1 : L2AI_VERSION::V2);
  }

  static void Describe(const DataGroup& player, const DataBattle& war) {
    const auto side = [](const char* name, const ArmyList& armies, int food) {
      int soldiers = 0;
      std::cout << name << ':';
      for (const DataArmy* army : armies) {
        soldiers += army->m_hero->soldier;
        std::cout << Format(" {0} {1} (day {2})", army->m_hero->Name(), army->m_hero->soldier, army->m_daystowar);
      }
      std::cout << Format("; {0} soldiers, food {1}\n", soldiers, food);
    };
    // May be null, which is printed as "none".
    const DataHero* adviser = player.Canmou();
    std::cout << Format("{0}, fortification {1}; adviser {2}, {3} officers in {4} cities\n", war.m_defend_city->Name(),
                        war.m_defend_city->chengfang, adviser ? adviser->Name() : "none", player.GetDataHeros().size(),
                        player.GetCities().size());
    side("attacker", war.m_groupa_armylist, war.m_groupa_bingliang);
    side("defender", war.m_groupb_armylist, war.m_groupb_bingliang);
  }

  // A reference, so the options must outlive the soak; the closure in Define holds them for as
  // long as it runs.
  const Options& options_;
  const GameTables tables_ = LoadPackagedTables();
  // Loaded once and left unchanged, so that every battle starts from the same story.
  const std::unique_ptr<DataStory> source_;
  Tally tally_;
  int findings_ = 0;
};

SoakCommand::Run Define(CLI::App& command) {
  const auto options = std::make_shared<Options>();
  command.add_option("--story", options->story, "Which one");
  command.add_option("--faction", options->faction, "The player's, by id")->required();
  command.add_option("--city", options->city, "The city attacked, by id; by default the adviser's choice");
  command.add_option("--armies", options->armies, "How many the player sends, strongest first")
      ->check(CLI::Range(1, kMostArmies));
  command.add_option("--seed", options->seed, "Of the first battle; the others count on from it")->required();
  command.add_option("--battles", options->battles, "How many")->check(CLI::PositiveNumber);
  command
      .add_option("--ai", options->ai,
                  "The player's tactics: the computer's, or a new player's who only attacks or charges")
      ->check(CLI::IsMember({"v1", "v2", "attack", "charge"}));
  command.add_option("--difficulty", options->difficulty, "1 easy, 2 normal, 3 hard")->check(CLI::Range(1, 3));
  command.add_option("--walls", options->walls, "The city's fortification, in place of its own");
  return [options] { return SiegeSoak(*options).Run(); };
}

const SoakCommand kSiegeSoak("siege", "Fights a player's first war, the computer commanding both sides", Define);

}  // namespace
}  // namespace quorvel
