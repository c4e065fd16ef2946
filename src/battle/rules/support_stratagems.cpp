/*
 * Plays out the stratagems that help the own side or change the battlefield: morale, healing,
 * ending confusion, putting out fires and changing the weather. Most go through FindTargets and
 * treat one army after another, with the pointer moving along. The weather ones can fail on a
 * roll, after the points are paid.
 */
#include "battle/rules/day.h"
#include "battle/rules/defeat.h"
#include "battle/rules/formulas.h"
#include "battle/rules/menu.h"
#include "battle/rules/stratagem_steps.h"
#include "battle/rules/stratagems.h"

namespace quorvel {
namespace {

using enum L2ARMYCMD;
using namespace l2_helper;
using namespace stratagem;

constexpr uint32_t kMoraleColor = 0xFFEB04FF;
constexpr uint32_t kMoraleOutline = 0x000000FF;
constexpr int kMiracleMorale = 10;

// The list is taken by value, so the coroutine keeps its own copy across the pauses. Confused
// armies gain nothing and cost no waiting time.
Task<> Hearten(Battle& battle, UnitList armies, int morale, float pause) {
  for (l2_ui_army* army : armies) {
    if (army->Hunluan()) continue;
    // The number shown is what AddShiqi returns, not the amount asked for. It goes out with a null
    // key below, which makes it the whole text.
    const std::string gain = "+" + std::to_string(AddShiqi(*army, morale));
    co_await battle.show.PointAndFocus(*army);
    co_await battle.show.Effect(SkillEffect::GUWU, *army, BATTLE_EFFECT::SHIQI_UP);
    co_await battle.show.Fly(*army, kMoraleColor, kMoraleOutline, nullptr, gain);
    co_await battle.show.Pause(pause);
  }
}

}  // namespace

Task<> DoGuwu(Battle& battle, l2_ui_army& source) {
  co_await Cast(battle, source, GUWU, "TLK_GUWU_1");
  co_await Hearten(battle, FindTargets(battle, source, GUWU), battle.cfg.skill_guwu_add_shiqi, 0.5f);
  // Comes on top of the half second for each army: three heartened armies make 2.5 seconds of
  // pauses in all.
  co_await battle.show.Pause(1);
  co_await Reward(battle, source, 150);
}

Task<> DoJili(Battle& battle, l2_ui_army& source) {
  co_await Cast(battle, source, JILI, "TLK_JILI_1");
  co_await Hearten(battle, FindTargets(battle, source, JILI), battle.cfg.skill_jili_add_shiqi, 0.2f);
  co_await Reward(battle, source, 200);
}

Task<> DoZhiliao(Battle& battle, l2_ui_army& source) {
  co_await Cast(battle, source, ZHILIAO, "TLK_ZHILIAO");
  for (l2_ui_army* army : FindTargets(battle, source, ZHILIAO)) {
    co_await battle.show.PointAndFocus(*army);
    co_await battle.show.Effect(SkillEffect::HUIFU, *army);
    // Without wounded this does nothing, but the effect and the announcement still play. The
    // reward is given once, however many armies are treated.
    co_await Heal(battle, *army);
    co_await battle.show.Announce(2, "TLK_ZHILIAO_OK", *army);
  }
  co_await Reward(battle, source, 150);
}

Task<> DoXianshu(Battle& battle, l2_ui_army& source) {
  co_await Cast(battle, source, XIANSHU, "TLK_XIANSHU");
  for (l2_ui_army* army : FindTargets(battle, source, XIANSHU)) {
    co_await battle.show.PointAndFocus(*army);
    co_await battle.show.Effect(SkillEffect::HUIFU, *army, BATTLE_EFFECT::RECOVER);
    // Each army gets one kind of help, healing before a new turn. One that has wounded and has
    // acted is healed but stays acted.
    if (army->Shangbing() > 0) {
      co_await Heal(battle, *army);
      // Paid for each healed army, so two bring 200; a returned turn brings nothing.
      co_await Reward(battle, source, 100);
      co_await battle.show.Line(1, "TIPS_XIANSHU_OK_1", *army);
    } else if (army->Acted()) {
      army->SetActed(false);
      co_await battle.show.Line(1, "TIPS_XUANSHU_OK_2", *army);
    }
    // Given to every target, even one that needed neither healing nor a new turn.
    AddShiqi(*army, kMiracleMorale);
    co_await battle.show.Pause(1);
  }
}

Task<> DoShoushi(Battle& battle, l2_ui_army& source) {
  co_await battle.show.Say(source, "TLK_SHOUSHI");
  for (l2_ui_army* army : FindTargets(battle, source, SHOUSHI)) {
    co_await battle.show.PointAndFocus(*army);
    army->SetHunluan(false);
    // The reward is counted for each army freed, so three of them bring 300.
    co_await Reward(battle, source, 100);
    co_await battle.show.Pause(2);
  }
}

Task<> DoMiehuo(Battle& battle, l2_ui_army& source) {
  co_await Cast(battle, source, MIEHUO, "TLK_FIRE_OK_DEST_1");
  // The list is complete before the first fire goes out, so the loop does not depend on cells that
  // it is changing.
  const CellList fires = FiresAround(battle, source);
  for (GRIDXY cell : fires) {
    co_await battle.show.Tell<battle_event::Pointer>(cell);
    battle.grid.SetFire(cell, false);
    co_await battle.show.Sound(BATTLE_EFFECT::MIEHUO);
    co_await battle.show.Pause(2);
  }
  // Without a fire in reach the points are still spent, but there is no reward.
  if (!fires.empty()) co_await Reward(battle, source, 150);
}

Task<> DoQiyu(Battle& battle, l2_ui_army& source) {
  Pay(battle, source, QIYU);
  if (!CalcSkillCommon(battle, source)) {
    co_await NoteFailure(battle, source, nullptr);
    co_await Reward(battle, source, 25);
    co_return co_await battle.show.Say(source, "TLK_QIYU_FAILD_1");
  }
  // Only a draw of 0 gives plain rain; any other gives heavy rain.
  const WEATHER rain = battle.random.Range(0, 2) == 0 ? WEATHER::RAIN : WEATHER::HEAVYRAIN;
  co_await UpdateWeather(battle, rain);
  // The fires are updated once the new weather is in place, not before.
  UpdateFire(battle);
  co_await Reward(battle, source, 150);
  co_await battle.show.Say(source, "TLK_QIYU_OK");
}

Task<> DoTianbian(Battle& battle, l2_ui_army& source) {
  Pay(battle, source, TIANBIAN);
  // The choice is asked for before the roll, so a commander may choose and still get nothing.
  WEATHER wish = co_await battle.ForceOf(source).commander->ChooseWeather();
  // An answer outside the range from FINE to HEAVYRAIN counts as FINE, so no invalid weather
  // reaches UpdateWeather.
  if (wish < WEATHER::FINE || wish > WEATHER::HEAVYRAIN) wish = WEATHER::FINE;
  if (!CalcSkillCommon(battle, source)) {
    co_await NoteFailure(battle, source, nullptr);
    co_return co_await Reward(battle, source, 50);
  }
  co_await UpdateWeather(battle, wish);
  UpdateFire(battle);
  co_await Reward(battle, source, 200);
}

Task<> DoSugong(Battle& battle, l2_ui_army& source) {
  co_await Cast(battle, source, SUGONG, "TLK_SUGONG");
  // Nothing else happens now. Act leaves the turn open after this command, so the army can go on
  // to another order with the flag set.
  source.SetSugong(true);
}

}  // namespace quorvel
