/*
 * Puts a number on the commands open to one army and carries out the highest. RateActions builds
 * an ActionRater, which fetches the army's menu once and lets its rating steps append to one
 * shared list. Expected losses, configured damage and the weights of cfg.cur_metric all end up on
 * the same integer scale, so unlike commands can be compared. Part of the entries depend on a
 * random draw, so two calls in the same situation can return different lists. AttackWeakestArmyAdv
 * takes the first maximum and passes its command and target cell to Perform.
 */
#include "battle/ai/scored_actions.h"

#include <algorithm>

#include "battle/ai/positions.h"
#include "battle/rules/orders.h"
#include "engine/base/numbers.h"

namespace quorvel::tactics {
namespace {

using enum L2ARMYCMD;
using namespace l2_helper;

// Chance never leaves this range, so a trick is neither ruled out nor certain to be listed. Fixed
// cases use the bounds directly: at 0.01 an entry appears about once in a hundred draws.
constexpr float kHopeless = 0.01f;
constexpr float kAllButSure = 0.99f;

// Collects the ratings of what one army's menu offers. The first of equal ratings wins, so their order matters.
class ActionRater {
 public:
  ActionRater(const Battle& battle, const l2_ui_army& army, bool beforeMove)
      : battle_(battle),
        cfg_(battle.cfg),
        weights_(battle.cfg.cur_metric),
        army_(army),
        menu_(GetMenuV2(battle, army, beforeMove)) {}

  // Moves the list out at the end, so a rater serves for one call. If a melee and a plain volley
  // both rate 300, the melee wins, because RateAttacks lists TONGCHANG first.
  std::vector<AttackMethod> Rate() {
    RateAttacks();
    RateJointAttacks();
    RateFire();
    RateTricks();
    RateRescues();
    RateMorale(GUWU, cfg_.skill_guwu_add_shiqi, weights_.guwu);
    if (army_.Qili() >= cfg_.qili_jili) RateMorale(JILI, cfg_.skill_jili_add_shiqi, weights_.jili);
    // The score does not depend on the target, so among these the first one on the menu wins.
    for (const l2_ui_army* dest : menu_.Targets(LUOSHI)) Add(LUOSHI, dest, cfg_.damage_luoshi + weights_.luoshi);
    RateArea(LUOSHA, cfg_.damage_luosha_a);
    RateArea(SHUIJI, cfg_.damage_shuiji);
    RateArea(YAOSHU, cfg_.damage_yaoshu);
    RateArea(HUANSHU, cfg_.damage_huanshu);
    RateHealing(ZHILIAO, cfg_.skill_zhiliao_trigger_rate, weights_.zhiliao);
    RateHealing(XIANSHU, cfg_.skill_xianshu_trigger_rate, weights_.xianshu);
    RateFlurries();
    for (const l2_ui_army* dest : menu_.Targets(MENGSHOU)) {
      Gamble(MENGSHOU, *dest, cfg_.damage_mengshou + weights_.mengshou, Chance(*dest));
    }
    return std::move(rated_);
  }

 private:
  void Add(L2ARMYCMD cmd, const l2_ui_army* dest, int score) { rated_.push_back({cmd, dest, score}); }

  // The draw decides only whether the entry is listed; the score is not scaled by the chance.
  void Gamble(L2ARMYCMD cmd, const l2_ui_army& dest, int score, float chance) {
    if (battle_.Roll(chance)) Add(cmd, &dest, score);
  }

  float Chance(const l2_ui_army& dest) const {
    return std::clamp(PreCalcSkillCommon2(battle_, army_, dest), kHopeless, kAllButSure);
  }

  // Grows towards 1 as the days run out.
  float Urgency() const { return 1 - battle_.war.m_remaintime / (DataBattle::kWarDays + 1.0f); }

  bool OnFire(const l2_ui_army& army) const { return battle_.grid.GetFire(army.GridXY()); }

  UnitList Unconfused(L2ARMYCMD cmd) const {
    UnitList armies = menu_.Targets(cmd);
    std::erase_if(armies, [](const l2_ui_army* army) { return army->Hunluan(); });
    return armies;
  }

  // The result may be negative and is listed all the same.
  void RateMelee(L2ARMYCMD cmd, int tuji) {
    for (const l2_ui_army* dest : menu_.Targets(cmd)) {
      const Exchange melee = PreCalcNormalDamage(battle_, army_, *dest, tuji);
      Add(cmd, dest, GainOf(battle_, melee, *dest) - melee.taken);
    }
  }

  void RateAttacks() {
    RateMelee(TONGCHANG, 0);
    for (L2ARMYCMD cmd : {GONGSHI, HUOJIAN}) {
      for (const l2_ui_army* dest : menu_.Targets(cmd)) {
        const Exchange volley = PreCalcArchDamage(battle_, army_, *dest, /*fired=*/cmd == HUOJIAN);
        Add(cmd, dest, volley.dealt - volley.taken);
      }
    }
    for (const l2_ui_army* dest : menu_.Targets(YIJI)) {
      if (!CalcReqYiji(battle_, army_, *dest)) continue;
      // A larger enemy rates higher: 3000 men against our 2500, with a duel edge of 20, give 500 +
      // 200 = 700.
      Add(YIJI, dest, dest->Shibing() - army_.Shibing() + 10 * DuelEdge(army_, *dest));
    }
    RateMelee(TUJI, kChargeWeight);
  }

  // The search runs around the target and keeps the target's enemies, so the partners are the
  // armies of this army's side within range 1 of it. Their exchanges are summed before the gain is
  // judged once for the whole blow.
  void RateJointAttacks() {
    for (const l2_ui_army* dest : menu_.Targets(YIQI)) {
      Exchange sum;
      for (const l2_ui_army* partner : battle_.GetArmyInRange(*dest, 1, ARMY_FILTER::ENEMY)) {
        sum += PreCalcNormalDamage(battle_, *partner, *dest, 0);
      }
      Add(YIQI, dest, GainOf(battle_, sum, *dest) - sum.taken);
    }
  }

  void RateFire() {
    for (const l2_ui_army* dest : menu_.Targets(HUOJI)) {
      // The menu can offer cells with friends on them; those are not rated.
      if (!dest->IsEnemyOf(army_)) continue;
      const bool rattan = dest->isSkill(SKILL::TENGJIA);
      // TENGJIA is looked at first, so an army with both skills counts as easy to burn, not as
      // fireproof. An ordinary target rates 0 and is chosen only if nothing on the list is above
      // 0.
      if (!rattan && dest->isSkill(SKILL::HUOSHEN)) {
        Gamble(HUOJI, *dest, -weights_.huoji, kHopeless);
      } else if (rattan || dest->Hunluan()) {
        Gamble(HUOJI, *dest, 2 * weights_.huoji, kAllButSure);
      } else {
        Gamble(HUOJI, *dest, 0, Chance(*dest));
      }
    }
  }

  // With a weight of 200 and a chance of 0.5, the trick is listed in half of the draws at 200; a
  // helpless target is listed 99 times in 100 at 400.
  void RateTrick(L2ARMYCMD cmd, const l2_ui_army& dest, int weight, bool helpless) {
    Gamble(cmd, dest, helpless ? 2 * weight : weight, helpless ? kAllButSure : Chance(dest));
  }

  void RateTricks() {
    for (const l2_ui_army* dest : menu_.Targets(FUBING)) {
      RateTrick(FUBING, *dest, weights_.fubing, dest->Hunluan() || OnFire(*dest));
    }
    for (const l2_ui_army* dest : menu_.Targets(HUNLUAN)) RateTrick(HUNLUAN, *dest, weights_.hunluan, OnFire(*dest));
    for (const l2_ui_army* dest : menu_.Targets(NEIHONG)) RateTrick(NEIHONG, *dest, weights_.neihong, false);
  }

  void RateRescues() {
    const int confused = std::ssize(menu_.Targets(SHOUSHI));
    if (confused > 0) Add(SHOUSHI, nullptr, confused * weights_.shoushi);

    const auto is_friend = [&](const l2_ui_army* other) { return !other->IsEnemyOf(army_); };
    const int burning_near = std::ranges::count_if(menu_.Targets(MIEHUO), is_friend);
    if (burning_near > 0) Add(MIEHUO, nullptr, burning_near * weights_.miehuo);

    if (!menu_.Find(QIYU)) return;
    const UnitList side = battle_.UnitsOfSide(army_.isAttacker());
    const int burning = std::ranges::count_if(side, [&](const l2_ui_army* other) { return OnFire(*other); });
    // Two burning armies out of five just reach the threshold.
    if (static_cast<float>(burning) / side.size() >= 0.4f) Add(QIYU, nullptr, burning * weights_.qiyu);
  }

  void RateMorale(L2ARMYCMD cmd, int boost, int weight) {
    const UnitList armies = Unconfused(cmd);
    if (armies.empty()) return;
    int gain = 0;
    for (const l2_ui_army* other : armies) gain += std::min(DataHero::ShiqiMax - other->Shiqi(), boost);
    // The average gain per army, in hundredths, must reach 0.15, and the passing days help by up
    // to 0.1. With a boost of 20, two armies with room for 5 and 40 gain 5 + 20 = 25, or 0.125 on
    // average; that fails on the first days but passes at an urgency of 0.5, which adds 0.05.
    if (gain / (100.0f * armies.size()) + Urgency() * 0.1f >= 0.15f) Add(cmd, nullptr, gain + weight);
  }

  void RateArea(L2ARMYCMD cmd, int damage) {
    const UnitList targets = menu_.Targets(cmd);
    if (targets.empty()) return;
    const float chance = CalcAvgSkillCommon(battle_, army_, targets);
    // Late in the war a poorer chance is enough: 0.3 fails at an urgency of 0 but passes at 0.5,
    // where the sum is 0.45. Three targets and a damage of 400 then rate about 360.
    if (chance + Urgency() * 0.3f > 0.4f) Add(cmd, nullptr, ToInt(chance * targets.size() * damage));
  }

  void RateHealing(L2ARMYCMD cmd, float trigger_rate, int weight) {
    int wounded = 0;
    int soldiers = 0;
    for (const l2_ui_army* other : Unconfused(cmd)) {
      wounded += other->Shangbing();
      soldiers += other->Shibing();
    }
    // The check for soldiers also covers an empty list and keeps the division from a zero. With a
    // trigger rate of 0.3, 400 wounded beside 1000 soldiers make 0.4, and the command rates 400
    // plus its weight.
    if (soldiers > 0 && trigger_rate <= static_cast<float>(wounded) / soldiers) Add(cmd, nullptr, wounded + weight);
  }

  // In these two the losses taken count as a gain.
  void RateFlurries() {
    if (const UnitList targets = menu_.Targets(LUANSHE); targets.size() >= 2) {
      const bool fire = army_.isSkill(SKILL::HUOJIAN) && battle_.Dry();
      Exchange sum;
      for (const l2_ui_army* dest : targets) sum += PreCalcArchDamage(battle_, army_, *dest, fire);
      // 300 dealt and 100 taken rate 400 here, while RateAttacks would put a plain volley with
      // those figures at 200.
      Add(LUANSHE, nullptr, sum.dealt + sum.taken);
    }
    if (const UnitList targets = menu_.Targets(FENFA); !targets.empty()) {
      Exchange sum;
      for (const l2_ui_army* dest : targets) sum += PreCalcNormalDamage(battle_, army_, *dest, 0);
      Add(FENFA, nullptr, weights_.fenfa + sum.dealt + sum.taken);
    }
  }

  const Battle& battle_;
  const DataCfg& cfg_;
  const AIMetricL2& weights_;
  const l2_ui_army& army_;
  // Fetched at construction, so every step judges the same targets. The references above it point
  // to the caller's battle and army, which must outlive the rater.
  const ArmyMenu menu_;
  std::vector<AttackMethod> rated_;
};

}  // namespace

std::vector<AttackMethod> RateActions(const Battle& battle, const l2_ui_army& army, bool beforeMove) {
  return ActionRater(battle, army, beforeMove).Rate();
}

Task<> AttackWeakestArmyAdv(Battle& battle, l2_ui_army& army, bool beforeMove) {
  const std::vector<AttackMethod> rated = RateActions(battle, army, beforeMove);
  // Taking the maximum of an empty range is undefined, so this must come first. It is also the
  // only case in which nothing is performed: a best rating below 0 is still carried out.
  if (rated.empty()) co_return;
  const AttackMethod best = std::ranges::max(rated, {}, &AttackMethod::total_score);
  const GRIDXY target = best.dest ? best.dest->GridXY() : GRIDXY::Invalid;
  co_await Perform(battle, army, best.cmd, target);
}

}  // namespace quorvel::tactics
