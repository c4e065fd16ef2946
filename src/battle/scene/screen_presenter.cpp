/*
 * Shows on the screen what the rules report. Present picks the Show overload for the kind of
 * event; some finish at once, others return a task, and the battle goes on only when that is done.
 * Waiting is mostly done by checking a widget frame by frame. Days, weather, troops and food are
 * read from the war record and not from the event, so the record must be up to date before the
 * event is told.
 */
#include "battle/scene/screen_presenter.h"

#include "core/records/story_host.h"

namespace quorvel {
namespace {

namespace event = battle_event;

// A task with nothing to do, so that Present can return the same type for overloads that do not
// wait.
Task<> AtOnce() { co_return; }

}  // namespace

Task<> ScreenPresenter::Present(BattleEvent happening) {
  return std::visit(
      [this](auto& what) -> Task<> {
        // Only the return type of the matching overload is looked at here; nothing is shown yet.
        if constexpr (std::is_void_v<decltype(Show(what))>) {
          Show(what);
          return AtOnce();
        } else {
          // The event is moved into the overload because Present does not stay alive while the
          // task waits. An overload that waits must therefore take its event by value, while one
          // that returns void may take a reference.
          return Show(std::move(what));
        }
      },
      happening);
}

// --- Words, sounds and the camera ---

Task<> ScreenPresenter::Show(event::Pause pause) { co_await WaitSeconds(pause.seconds); }

void ScreenPresenter::Show(const event::SystemLine& line) {
  screen_.dialogs.m_sysinfo.ShowSysInfo(line.text.Str(), line.seconds);
  screen_.PlaceClearOfArmies(screen_.dialogs.m_sysinfo);
}

// A story's script may be using the dialogs, since the battle does not wait for its hook. A box beside a choice is
// closed by the choice.
Task<> ScreenPresenter::Show(event::MessageBox box) {
  // An ordinary box still open is waited for, but one beside a choice is simply replaced.
  ui_msgbox& msgbox = screen_.dialogs.m_msgbox;
  while (msgbox.ActiveSelf() && !msgbox.Beside()) co_await NextFrame();
  // A box beside a choice gets no timeout, and the wait below is skipped for it: the choice could
  // never be made if the battle stood still until the box closed.
  box.beside ? msgbox.ShowBeside(box.text.Str()) : msgbox.Show(box.text.Str(), box.timeout);
  screen_.PlaceClearOfArmies(msgbox);
  while (!box.beside && msgbox.ActiveSelf()) co_await NextFrame();
}

Task<> ScreenPresenter::Show(event::Speech speech) {
  // Waits twice: first for a talk someone else has open, then for this one to be read.
  ui_talk& talk = screen_.dialogs.m_talk;
  while (talk.ActiveSelf()) co_await NextFrame();
  talk.Show(speech.speaker->ArmyId(), speech.text.Str(), true);
  while (talk.ActiveSelf()) co_await NextFrame();
}

void ScreenPresenter::Show(const event::Hint& hint) { screen_.m_text_tips.text = hint.text.Str(); }

void ScreenPresenter::Show(event::GameTip) { ui_gametip::ShowATip(TIP_SCENE::L2); }

void ScreenPresenter::Show(const event::Sound& sound) {
  // The sound is one of two kinds, and what is not an EFFECT must be a BATTLE_EFFECT, or std::get
  // throws.
  if (const auto* effect = std::get_if<EFFECT>(&sound.sound)) return PlayEffect(*effect);
  SoundManager::Instance().PlayBEF(std::get<BATTLE_EFFECT>(sound.sound));
}

void ScreenPresenter::Show(event::Pointer pointer) { map_.SetPointer(pointer.cell); }

void ScreenPresenter::Show(event::Focus focus) { map_.ScrollingToGrid(focus.cell, false); }

// --- On the field ---

void ScreenPresenter::Show(event::ArmyAppears arrival) { map_.AddArmy(*arrival.army); }

void ScreenPresenter::Show(event::CampPitched camp) { map_.SetCamp(camp.cell); }

// The path is moved on because the event does not outlive this call, while the animation does.
Task<> ScreenPresenter::Show(event::March march) { return map_.PictureOf(*march.army).PlayMove(std::move(march.path)); }

Task<> ScreenPresenter::Show(event::Melee melee) {
  return map_.PlayAttackNormal(melee.source->GridXY(), melee.target->GridXY());
}

Task<> ScreenPresenter::Show(event::Charge charge) {
  return map_.PlayAttackTuji(*charge.source, charge.target->GridXY());
}

Task<> ScreenPresenter::Show(event::Volley volley) {
  return map_.PlayAttackGongshi(volley.source->GridXY(), volley.target->GridXY(), volley.fire);
}

Task<> ScreenPresenter::Show(event::Effect effect) {
  // The sound is optional and starts together with the animation, not before it.
  if (effect.sound) SoundManager::Instance().PlayBEF(*effect.sound);
  return map_.PlaySkill(effect.effect, effect.cell);
}

Task<> ScreenPresenter::Show(event::SoldiersChanged soldiers) {
  // The number starts in any case; the event's wait flag decides whether the battle stands still
  // until it has run.
  screen_.m_hpchange.Show(map_.PictureOf(*soldiers.army), soldiers.change, HC_TYPE::HP);
  while (soldiers.wait && !screen_.m_hpchange.Completed) co_await NextFrame();
}

// Uses the same display as a loss of soldiers but does not wait for it.
void ScreenPresenter::Show(event::MoraleShaken shaken) {
  screen_.m_hpchange.Show(map_.PictureOf(*shaken.army), shaken.change, HC_TYPE::SHIQI);
}

Task<> ScreenPresenter::Show(event::FlyText words) {
  return screen_.m_flytext.Show(words.army->GridXY(), words.text.Str(), Color::Rgba(words.color),
                                Color::Rgba(words.outline));
}

// --- The duel ---

Task<> ScreenPresenter::Show(event::DuelBegins duel) { return screen_.m_uipk.Begin(duel); }

Task<> ScreenPresenter::Show(event::DuelStrike strike) { return screen_.m_uipk.Strike(strike); }

// The only part of the duel that does not hold up the battle.
void ScreenPresenter::Show(event::DuelFlight flight) { screen_.m_uipk.Flee(flight); }

Task<> ScreenPresenter::Show(event::DuelEnds) { return screen_.m_uipk.End(); }

// --- The course of the battle ---

void ScreenPresenter::Show(event::DayChanged) { screen_.m_l2uibattleinfo.ShowDaysRemain(war_.m_remaintime); }

void ScreenPresenter::Show(event::WeatherChanged) {
  screen_.m_l2uibattleinfo.UpdateWeatherInfo(war_.m_weather, war_.m_wind_dir);
  map_.UpdateWeather(war_.m_weather);
}

void ScreenPresenter::Show(event::TotalsChanged) {
  for (const bool attacker : {true, false}) {
    // Troops on the field and those still marching are counted apart, allies included in both. Of
    // the marching ones only whether there are any is shown: 0 gives false, 1200 gives true.
    const int on_field = war_.GetShibing(attacker, /*arrived=*/true, /*marching=*/false, /*with_allies=*/true);
    const int marching = war_.GetShibing(attacker, /*arrived=*/false, /*marching=*/true, /*with_allies=*/true);
    screen_.m_l2uibattleinfo.SetShibingInfo(attacker, on_field, marching > 0,
                                            attacker ? war_.m_groupa_bingliang : war_.m_groupb_bingliang);
  }
}

Task<> ScreenPresenter::Show(event::Opening opening) {
  SoundManager::Instance().SetBGMVolume(1, 1);
  SoundManager::Instance().PlayBG(opening.music);
  screen_.m_l2uibattleinfo.ShowStartBattle(opening.title.Str());
  // The title stays up for the time the event gives, 3 seconds as RunBattle opens, and deployment
  // starts only after that.
  co_await WaitSeconds(opening.seconds);
  screen_.m_l2uibattleinfo.CloseStartBattle();
}

void ScreenPresenter::Show(event::FightingBegins) {
  // Started without waiting, so the script's talk may overlap the first orders. This is why the
  // speech and message boxes above first wait for their turn.
  StartAsync([this] { return story_.m_scriptContent->Handle_L2Start(); });
}

void ScreenPresenter::Show(event::TurnBegins turn) {
  // The map can be scrolled by hand only in a human faction's turn.
  map_.Scrollable = turn.faction->isplayer;
  const DataHero* lord = turn.faction->Master();
  // The line names the lord of a computer faction. It is left empty for a human one, or when the
  // faction has no master.
  screen_.m_text_tips.text = lord && !turn.faction->isplayer ? LANG::format("UI_SIDE_MOVING", lord->ToColorStr()) : "";
}

Task<> ScreenPresenter::Show(event::BattleEnds end) {
  screen_.m_text_tips.text.clear();
  // The battle waits until the result has been seen and one second more, so the scene does not
  // change before that.
  screen_.m_l2uiresult.Show(end.success);
  while (!screen_.m_l2uiresult.Completed) co_await NextFrame();
  co_await WaitSeconds(1);
}

}  // namespace quorvel
