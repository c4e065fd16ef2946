#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "battle/rules/commands.h"
#include "battle/rules/grid.h"
#include "core/records/battle.h"
#include "core/records/sounds.h"
#include "engine/base/task.h"

namespace quorvel {

// A text of the language table with the values of its placeholders. Without a key, the one value is the text.
struct BattleText {
  const char* key = nullptr;
  std::vector<std::string> args;

  // In the current language.
  std::string Str() const;
};

// The lower-case name is that of the effect's pictures.
QUORVEL_NAMED_ENUM(SkillEffect, CRITICAL, FUBING, LUOSHI, MENGSHOU, FANJI, SHUIJI, SHUISHEN, LEIJI, GUWU, HUIFU, YAOSHU,
                   HUANSHU, GONGXIN, TENGJIA, TENGJIA_FIRE);

// What the rules tell their presenter. The rules go on when the presenter's task ends; it should end at once except
// where a comment says what is awaited. The state of the units and the grid reaches observers through their own
// events (`changed`, `fire_changed`, `flag_changed`), at the moment it changes and in order with these.
namespace battle_event {

// --- Words, sounds and the camera ---

// Awaited.
struct Pause {
  float seconds;
};
// The one-line message, which hides itself.
struct SystemLine {
  BattleText text;
  int seconds;
};
// Awaited until it is touched or, with a time-out above 0, closes itself. One `beside` a choice is not awaited: it
// stands while the player makes the choice that follows, which closes it.
struct MessageBox {
  BattleText text;
  float timeout;
  bool beside = false;
};
// The officer's talk box; awaited until it is touched.
struct Speech {
  const l2_ui_army* speaker;
  BattleText text;
};
// The standing line of instructions; an empty text clears it.
struct Hint {
  BattleText text;
};
// A random game tip about battles.
struct GameTip {};
struct Sound {
  std::variant<BATTLE_EFFECT, EFFECT> sound;
};
// Puts the cell pointer there.
struct Pointer {
  GRIDXY cell;
};
// Centres the view there at once.
struct Focus {
  GRIDXY cell;
};

// --- On the field ---

// The army has been placed and is to be shown from now on, until it is dead or has left.
struct ArmyAppears {
  l2_ui_army* army;
};
struct CampPitched {
  GRIDXY cell;
};
// An army begins to carry out a command; nothing to show. `target` is invalid for a command without one.
struct CommandGiven {
  const l2_ui_army* army;
  L2ARMYCMD cmd;
  GRIDXY target;
};
// Awaited. The army still has its old cell and facing; the rules set the new ones afterwards.
struct March {
  l2_ui_army* army;
  CellList path;
};
// The clash of one melee strike, with its sound; awaited. A critical strike's effect follows as an `Effect`.
struct Melee {
  const l2_ui_army* source;
  const l2_ui_army* target;
  bool critical;
};
// One bout of a charge: the source is hidden while the charge effect and its sound play on the target; awaited.
struct Charge {
  const l2_ui_army* source;
  const l2_ui_army* target;
};
// The flight of arrows, with its sound; awaited.
struct Volley {
  const l2_ui_army* source;
  const l2_ui_army* target;
  bool fire;
  bool critical;
};
// An animation on a cell, its sound starting with it; awaited. HUANSHU covers the whole screen, for 2 seconds.
struct Effect {
  SkillEffect effect;
  GRIDXY cell;
  std::optional<BATTLE_EFFECT> sound;
};
// The number over an army whose soldiers have just changed; awaited only if `wait`. An army left with none is
// destroyed next.
struct SoldiersChanged {
  const l2_ui_army* army;
  int change;
  bool wait;
};
// The same number, in the colour of morale; not awaited.
struct MoraleShaken {
  const l2_ui_army* army;
  int change;
};
// A text that floats up from an army; awaited. The colours are 0xRRGGBBAA.
struct FlyText {
  const l2_ui_army* army;
  BattleText text;
  uint32_t color;
  uint32_t outline;
};
// Nothing to show, since the words come separately. `target` may be null.
struct StratagemFailed {
  const l2_ui_army* caster;
  const l2_ui_army* target;
};

// --- The duel ---

// Awaited: the duel's music, its screen and tip, the two challenges and the ride, until the riders face each other.
struct DuelBegins {
  const DataHero* first;
  const DataHero* second;
  const DataHero* may_flee;  // the player's officer when he has the means to, else null
};
// Awaited: the swing, the blow and the pause after it. The defender falls when `stamina_left` is 0.
struct DuelStrike {
  const DataHero* attacker;
  const DataHero* defender;
  int level;  // 1..3
  PK_EFFECT sound;
  bool blocked;
  int stamina_left;
};
// The officer tries to get away, and rides off if `escaped`. The words and the pause follow.
struct DuelFlight {
  const DataHero* officer;
  bool escaped;
};
// Awaited: the closing pause, the return of the music and of the battlefield.
struct DuelEnds {};

// --- The course of the battle ---

// The days that remain, the weather and the wind are in the war record; so are the soldiers and the food.
struct DayChanged {};
struct WeatherChanged {};
struct TotalsChanged {};
// The music starts, fading up over a second, and the title stands for `seconds`; awaited.
struct Opening {
  BattleText title;
  BGM music;
  float seconds;
};
// All have taken their places and the first turn is being handed over: time to start the story's hook.
struct FightingBegins {};
// The banner follows as a `SystemLine`.
struct TurnBegins {
  const DataGroup* faction;
  bool new_day;  // the first turn of any day but the first
};
// The last event; the result picture is awaited. The war record holds the outcome.
struct BattleEnds {
  BattleEnd reason;
  bool attacker_won;
  bool success;  // for the player; between two human sides, for the attacker
};

using Any = std::variant<Pause, SystemLine, MessageBox, Speech, Hint, GameTip, Sound, Pointer, Focus, ArmyAppears,
                         CampPitched, CommandGiven, March, Melee, Charge, Volley, Effect, SoldiersChanged, MoraleShaken,
                         FlyText, StratagemFailed, DuelBegins, DuelStrike, DuelFlight, DuelEnds, DayChanged,
                         WeatherChanged, TotalsChanged, Opening, FightingBegins, TurnBegins, BattleEnds>;

}  // namespace battle_event

using BattleEvent = battle_event::Any;

// Shows a battle. This base shows nothing, so that a battle between computers is over within one call.
class Presenter {
 public:
  virtual ~Presenter() = default;

  virtual Task<> Present(BattleEvent) { co_return; }
};

}  // namespace quorvel
