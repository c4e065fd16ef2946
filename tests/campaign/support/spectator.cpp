/*
 * Lets the computer play a whole story in the campaign scene at high speed and gathers whatever
 * breaks a rule. `Watch` plays month by month: signals from the scene report attacks and wars as
 * they happen, each frame is followed by a click on waiting boxes and a look for a decided war,
 * and the end of a month sets off the checks of the world and of reloading. The save methods
 * finish a run by handing the game to a human faction and comparing what two slots hold.
 */
#include "campaign/support/spectator.h"

#include "campaign/rules/economy.h"
#include "campaign/support/world_checks.h"
#include "campaign/turn/auto_battle_panel.h"
#include "core/store/datacenter.h"
#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

// Nobody is looking, so each frame may outlast any pause.
constexpr float kFrameSeconds = 10;
// The bound turns a month that hangs into a finding instead of an endless loop.
constexpr int kMostFramesInMonth = 50000;

l1_logic& StartWatching(GameDriver& game, int sid) {
  SetUpCampaign(game, sid, {});
  l1_logic& logic = EnterCampaign(game, L1_INTERRUPT::NEW);
  logic.spectating = true;
  return logic;
}

int EmptyCities(const DataStory& story) { return static_cast<int>(story.GetCitiesByGroup(0).size()); }

void Append(Findings& findings, const Findings& more) { findings.insert(findings.end(), more.begin(), more.end()); }

}  // namespace

Spectator::Spectator(int sid, uint64_t seed)
    : game_({.seed = seed}), logic_(StartWatching(game_, sid)), officers_(story().heros.size()) {
  attacks_ =
      logic_.attack_sent.Subscribe([this](const DataGroup& attacker, const DataCity& target, const ArmyList& armies) {
        ++attacks;
        Append(findings, CheckAttack(attacker, target, armies.size()));
      });
  wars_ = logic_.war_joined.Subscribe([this](const DataBattle& war) { Append(findings, CheckWarSides(war)); });
}

void Spectator::Watch(int months) {
  // A month starts only while there are no findings, so those present after it all belong to it
  // and get their date once.
  for (; months > 0 && findings.empty() && story().groups.size() > 1; --months) {
    const LogCapture log;
    const int empty_before = EmptyCities(story());
    if (!PlayMonth()) findings.push_back("the month does not end");
    // This is the net change of a month: 5 empty cities before and 3 after add 2, while a rise
    // adds nothing.
    cities_settled += std::max(0, empty_before - EmptyCities(story()));
    findings.insert(findings.end(), log.errors.begin(), log.errors.end());
    for (std::string& finding : findings) finding = Format("{0}-{1}: {2}", story().Year(), story().Month(), finding);
  }
}

bool Spectator::PlayMonth() {
  bool ended = false;
  const Subscription subscription = logic_.month_ended.Subscribe([&] {
    ended = true;
    Check();
  });
  for (int frame = 0; frame < kMostFramesInMonth && !ended; ++frame) {
    game_.stage().Step(kFrameSeconds);
    ClickAway(logic_);
    Count();
  }
  return ended;
}

// A war is counted once it is decided.
void Spectator::Count() {
  // A war stays uncounted while the simulation panel is open. Keeping the last war in a shared
  // pointer also stops a later battle from reusing its address and passing for the same one.
  if (!story().m_battle || story().m_battle == last_war_ || logic_.m_uisimwar.ActiveSelf()) return;
  last_war_ = story().m_battle;
  ++wars;
  if (last_war_->m_win) ++cities_taken;
}

void Spectator::Check() {
  attacked_.clear();
  DbgDataCheck(story());
  Append(findings, CheckWorld(story()));
  Append(findings, CheckReloading(story(), Datacenter::Instance()));
  if (story().heros.size() != officers_) {
    findings.push_back(Format("{0} officers, from {1}", story().heros.size(), officers_));
  }
  for (const DataGroup* group : story().groups) {
    if (group->GetCities().empty()) findings.push_back(group->DebugName() + " has no city");
    if (group->food == 0) starved.insert(group->id);
  }
}

void Spectator::Save() {
  DataGroup& human = **story().groups.begin();
  // The game was all the computer's until here; the save gets a human faction in turn, with the
  // commands that this faction is due.
  human.isplayer = true;
  story().player.groupid = human.id;
  story().player.cmdnum = CalcCmdNum(human);
  if (!Datacenter::Instance().Save(1)) findings.push_back("the game cannot be saved");
}

void Spectator::SaveAndReload() {
  Save();
  Datacenter& store = Datacenter::Instance();
  // The order counts: slot 1 must be selected and made the active story before slot 2 can hold the
  // loaded game.
  if (!store.SelectStory(1, false) || !store.ActiveStory(false) || !store.Save(2)) {
    findings.push_back("the saved game cannot be loaded and saved again");
  } else if (SavedDocument(*store.m_saves[1]) != SavedGame()) {
    findings.push_back("loading and saving again changes the game");
  }
}

std::string Spectator::SavedGame() const {
  // Slots count from 1 and `m_saves` from 0, so slot 1 is entry 0. An empty slot gives an empty
  // string.
  const DataStory* saved = Datacenter::Instance().m_saves[0].get();
  return saved ? SavedDocument(*saved) : std::string();
}

}  // namespace quorvel
