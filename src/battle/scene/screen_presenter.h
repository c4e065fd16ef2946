/*
 * Turns the events of a battle into what the player sees and hears, with a Show overload per kind
 * of event. An overload that returns a Task takes time and is to be awaited; a void one is done
 * when it returns. The presenter keeps references to the screen and the records, so these must
 * outlive it.
 */
#pragma once

#include "battle/rules/events.h"
#include "battle/scene/war_screen.h"

namespace quorvel {

// Shows, says and sounds what the rules report.
class ScreenPresenter : public Presenter {
 public:
  // The map comes from the parameter, so its initialiser does not depend on the order of the
  // members.
  ScreenPresenter(WarScreen& screen, DataStory& story, const DataBattle& war)
      : screen_(screen), map_(screen.m_l2uimap), story_(story), war_(war) {}

  Task<> Present(BattleEvent event) override;

 private:
  // Those that take time.
  Task<> Show(battle_event::Pause pause);
  Task<> Show(battle_event::MessageBox box);
  // These events are passed by value: a coroutine keeps its own copy while suspended, where a
  // reference could dangle.
  Task<> Show(battle_event::Speech speech);
  Task<> Show(battle_event::March march);
  Task<> Show(battle_event::Melee melee);
  Task<> Show(battle_event::Charge charge);
  Task<> Show(battle_event::Volley volley);
  Task<> Show(battle_event::Effect effect);
  Task<> Show(battle_event::SoldiersChanged soldiers);
  Task<> Show(battle_event::FlyText words);
  Task<> Show(battle_event::DuelBegins duel);
  Task<> Show(battle_event::DuelStrike strike);
  Task<> Show(battle_event::DuelEnds);
  Task<> Show(battle_event::Opening opening);
  Task<> Show(battle_event::BattleEnds end);

  // Those that do not.
  void Show(const battle_event::SystemLine& line);
  void Show(const battle_event::Hint& hint);
  void Show(battle_event::GameTip);
  void Show(const battle_event::Sound& sound);
  void Show(battle_event::Pointer pointer);
  void Show(battle_event::Focus focus);
  void Show(battle_event::ArmyAppears arrival);
  void Show(battle_event::CampPitched camp);
  void Show(battle_event::MoraleShaken shaken);
  void Show(battle_event::DuelFlight flight);
  void Show(battle_event::DayChanged);
  void Show(battle_event::WeatherChanged);
  void Show(battle_event::TotalsChanged);
  void Show(battle_event::FightingBegins);
  void Show(battle_event::TurnBegins turn);
  void Show(battle_event::CommandGiven) {}
  void Show(battle_event::StratagemFailed) {}

  WarScreen& screen_;
  l2_ui_map& map_;
  DataStory& story_;
  // A Show can read the battle through this but not change it.
  const DataBattle& war_;
};

}  // namespace quorvel
