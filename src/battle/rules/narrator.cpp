/*
 * Looks up the words of battle texts and plays short runs of presenter events, each awaited before
 * the next begins.
 */
#include "battle/rules/narrator.h"

#include "core/text/translate.h"

namespace quorvel {

std::string BattleText::Str() const {
  // Without a key the first argument is the whole text: a null key with "+5" gives "+5", and with
  // no arguments the text is empty.
  if (!key) return args.empty() ? "" : args.front();
  const std::vector<FormatArg> values(args.begin(), args.end());
  return FormatList(LANG::str(key), values);
}

Task<> Narrator::PointAndFocus(const l2_ui_army& army) {
  co_await Point(army);
  co_await Focus(army);
}

Task<> Narrator::SoldiersThenPause(const l2_ui_army& army, int change, float seconds) {
  // Soldiers passes true here; false leaves the number playing during the pause.
  co_await Tell<battle_event::SoldiersChanged>(&army, change, false);
  co_await Pause(seconds);
}

Task<> Narrator::PointAndSay(const l2_ui_army& army, BattleText text) {
  co_await Point(army);
  co_await Tell<battle_event::Speech>(&army, text);
}

Task<> Narrator::LineAndPause(BattleText text, int seconds, std::optional<EFFECT> sound) {
  co_await Tell<battle_event::SystemLine>(text, seconds);
  if (sound) co_await Tell<battle_event::Sound>(*sound);
  co_await Pause(static_cast<float>(seconds));
}

}  // namespace quorvel
