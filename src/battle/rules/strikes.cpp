/*
 * Plays out three stratagems that strike one army. Two of them cannot miss and share Unleash,
 * differing only in a SureStrike record; DoFubing can fail, and confuses a target that survives.
 * All pay first, and deal damage before they look at defeat.
 */
#include "battle/rules/defeat.h"
#include "battle/rules/formulas.h"
#include "battle/rules/movement.h"
#include "battle/rules/stratagem_steps.h"
#include "battle/rules/stratagems.h"

namespace quorvel {
namespace {

using namespace stratagem;

// A stratagem that cannot miss.
struct SureStrike {
  L2ARMYCMD cmd;
  const char* line;
  SkillEffect effect;
  // Names a field of the configuration rather than a number, so the constants can be fixed at
  // compile time while the damage is read from the battle's own settings.
  int DataCfg::*damage;
  // At 0.3, some 30 of every 100 soldiers lost are only wounded.
  float wounded_share;
  float catch_rate;
};

constexpr SureStrike kRockfall{L2ARMYCMD::LUOSHI, "TLK_LUOSHI", SkillEffect::LUOSHI, &DataCfg::damage_luoshi, 0.5f, 0};
constexpr SureStrike kBeasts{L2ARMYCMD::MENGSHOU,       "TLK_MENGSHOU", SkillEffect::MENGSHOU,
                             &DataCfg::damage_mengshou, 0.3f,           kCatchByStrength};

Task<> Unleash(Battle& battle, l2_ui_army& source, l2_ui_army& target, const SureStrike& strike) {
  co_await Cast(battle, source, strike.cmd, strike.line);
  co_await battle.show.Effect(strike.effect, target, BATTLE_EFFECT::LUOSHI);
  co_await battle.show.Pause(1);
  co_await Strike(battle, source, target, battle.cfg.*strike.damage, strike.wounded_share);
  // Defeat is judged after the damage is shown, and the reward comes whether or not the target
  // fell.
  co_await DefeatIfSpent(battle, source, target, strike.catch_rate);
  co_await Reward(battle, source, 200);
}

}  // namespace

Task<> DoFubing(Battle& battle, l2_ui_army& source, l2_ui_army& target) {
  co_await Cast(battle, source, L2ARMYCMD::FUBING, "TLK_FUBING");
  // Fails only when the roll fails and the target's cell is not burning: a fire there makes the
  // strike certain. A failure still brings 50, against 150 for a hit.
  if (!l2_helper::CalcSkillCommon(battle, source, target) && !battle.grid.GetFire(target.GridXY())) {
    co_await NoteFailure(battle, source, &target);
    co_await battle.show.Say(source, "TLK_SKILL_FAILD_2");
    co_return co_await Reward(battle, source, 50);
  }
  co_await battle.show.Effect(SkillEffect::FUBING, target, BATTLE_EFFECT::ATTACK_TUJI);
  co_await battle.show.Pause(0.5f);
  co_await Strike(battle, source, target, battle.cfg.damage_fubing, 0.5f);
  co_await Reward(battle, source, 150);
  co_await DefeatIfSpent(battle, source, target);
  // A defeated army must not be confused or announced, so the rest is for survivors.
  if (target.Dead()) co_return;
  co_await battle.show.Sound(BATTLE_EFFECT::BAD_DOWN);
  Confuse(target);
  co_await battle.show.Announce(1, "TIPS_SB_CONFUSE", target);
}

Task<> DoLuoshi(Battle& battle, l2_ui_army& source, l2_ui_army& target) {
  return Unleash(battle, source, target, kRockfall);
}

Task<> DoMengshou(Battle& battle, l2_ui_army& source, l2_ui_army& target) {
  return Unleash(battle, source, target, kBeasts);
}

}  // namespace quorvel
