#pragma once

#include <string>

#include "battle/rules/events.h"

namespace quorvel {

// The value of a placeholder: names are coloured.
inline std::string TextArg(const l2_ui_army& army) { return army.ToColorStr(); }
inline std::string TextArg(const DataHero* hero) { return hero ? hero->ToColorStr() : ""; }
inline std::string TextArg(int number) { return std::to_string(number); }
inline std::string TextArg(const std::string& text) { return text; }

template <class... Args>
BattleText MakeText(const char* key, const Args&... args) {
  return {key, {TextArg(args)...}};
}

// The rules' short way to their presenter. It builds the events itself, because g++ 12 miscompiles an aggregate that
// is written inside a co_await expression.
class Narrator {
 public:
  explicit Narrator(Presenter& presenter) : presenter_(presenter) {}

  template <class Event, class... Fields>
  Task<> Tell(const Fields&... fields) {
    return presenter_.Present(Event{fields...});
  }

  Task<> Pause(float seconds) { return Tell<battle_event::Pause>(seconds); }
  Task<> Sound(BATTLE_EFFECT sound) { return Tell<battle_event::Sound>(sound); }
  Task<> Point(const l2_ui_army& army) { return Tell<battle_event::Pointer>(army.GridXY()); }
  Task<> Focus(const l2_ui_army& army) { return Tell<battle_event::Focus>(army.GridXY()); }
  Task<> PointAndFocus(const l2_ui_army& army);
  Task<> Totals() { return Tell<battle_event::TotalsChanged>(); }
  Task<> Effect(SkillEffect effect, const l2_ui_army& on, std::optional<BATTLE_EFFECT> sound = std::nullopt) {
    return Tell<battle_event::Effect>(effect, on.GridXY(), sound);
  }
  // The number over an army: awaited to its end, or left to play during a pause.
  Task<> Soldiers(const l2_ui_army& army, int change) {
    return Tell<battle_event::SoldiersChanged>(&army, change, true);
  }
  Task<> SoldiersThenPause(const l2_ui_army& army, int change, float seconds);

  // The pointer goes to the army and its officer speaks.
  template <class... Args>
  Task<> Say(const l2_ui_army& army, const char* key, const Args&... args) {
    return PointAndSay(army, MakeText(key, args...));
  }
  // He speaks, and the pointer stays.
  Task<> Reply(const l2_ui_army& army, const char* key) { return Tell<battle_event::Speech>(&army, MakeText(key)); }
  // The one-line message, while play goes on.
  template <class... Args>
  Task<> Line(int seconds, const char* key, const Args&... args) {
    return Tell<battle_event::SystemLine>(MakeText(key, args...), seconds);
  }
  // The same, and play waits as long as it stands.
  template <class... Args>
  Task<> Announce(int seconds, const char* key, const Args&... args) {
    return LineAndPause(MakeText(key, args...), seconds, std::nullopt);
  }
  // Two seconds of the same, with the sound of success.
  template <class... Args>
  Task<> GoodNews(const char* key, const Args&... args) {
    return LineAndPause(MakeText(key, args...), 2, EFFECT::SUCESS);
  }
  // The message box, until it is touched.
  template <class... Args>
  Task<> Box(const char* key, const Args&... args) {
    return Tell<battle_event::MessageBox>(MakeText(key, args...), 0.0f);
  }
  // The same, for two seconds at most.
  template <class... Args>
  Task<> BriefBox(const char* key, const Args&... args) {
    return Tell<battle_event::MessageBox>(MakeText(key, args...), 2.0f);
  }
  // The same, standing beside the choice that follows until it is made.
  template <class... Args>
  Task<> BoxBeside(const char* key, const Args&... args) {
    return Tell<battle_event::MessageBox>(MakeText(key, args...), 0.0f, true);
  }
  template <class... Args>
  Task<> Hint(const char* key, const Args&... args) {
    return Tell<battle_event::Hint>(MakeText(key, args...));
  }
  template <class... Args>
  Task<> Fly(const l2_ui_army& army, uint32_t color, uint32_t outline, const char* key, const Args&... args) {
    return Tell<battle_event::FlyText>(&army, MakeText(key, args...), color, outline);
  }
  // A skill's name, floating over the army that uses it.
  Task<> FlySkill(const l2_ui_army& army, const char* key) { return Fly(army, 0xFFFFFFFF, 0xFF00FFFF, key); }

 private:
  Task<> PointAndSay(const l2_ui_army& army, BattleText text);
  Task<> LineAndPause(BattleText text, int seconds, std::optional<EFFECT> sound);

  Presenter& presenter_;
};

}  // namespace quorvel
