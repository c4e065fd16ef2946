/*
 * Carries out the five diplomatic commands. Four of them fill a dialog through AskTerms, ask for
 * confirmation, then settle the outcome and charge one order and the envoy's turn; ending an
 * alliance needs neither dialog nor envoy. Nothing is charged before the confirmation, so backing
 * out is free. The terms are references into the dialog's own record, so that dialog must not be
 * shown again before the command ends.
 */
#include "campaign/rules/diplomacy.h"

#include "campaign/commands/commands.h"
#include "campaign/rules/faction_changes.h"
#include "campaign/rules/personnel.h"
#include "engine/base/engine_log.h"
#include "engine/base/random.h"

namespace quorvel {
namespace {

// The first is added between the player and the city's owner when a revolt fails, the second
// between the two factions set against each other.
constexpr int kHateOfFailedRevolt = 10, kHateOfFeud = 30;
constexpr int kIndependenceSeconds = 5;
// Both bounds are exclusive: a rate of 0.7 is still NORMAL, and 0.3 is already HARD.
constexpr float kEasyRate = 0.7f, kFairRate = 0.3f;

// True once the dialog's record holds a target and an envoy.
template <typename Dialog>
Task<bool> AskTerms(CommandSteps& steps, Dialog& dialog, std::string_view tip, std::string_view no_envoy) {
  const bool has_envoy = !GetFreeHeros(steps.faction()).empty();
  if (!has_envoy) {
    co_await steps.Message(no_envoy);
    co_return false;
  }
  steps.Tip(tip);
  co_await dialog.Show(steps.faction());
  steps.logic.CloseDynUI();
  co_return dialog.OnYes;
}

Task<bool> ConfirmStratagem(CommandSteps& steps, float rate, std::string question) {
  const char* advice = rate > kEasyRate ? "TLK_ADV_EASY" : rate > kFairRate ? "TLK_ADV_NORMAL" : "TLK_ADV_HARD";
  return steps.ConfirmAdvised(LANG::str(advice), std::move(question));
}

bool RollStratagem(const char* stratagem, float rate) {
  const float roll = GameRandom().Value();
  LogInfo(Format("{0}:{1} of {2}", stratagem, roll, rate));
  return roll < rate;
}

// Not a coroutine: the sound plays at the call, and only the spoken line is left for the caller to
// await.
Task<> HearEnvoy(CommandSteps& steps, const DataHero& envoy, bool success) {
  PlayEffect(success ? EFFECT::SUCESS : EFFECT::FAILD);
  return steps.Say(envoy, success ? "TLK_SUCC" : "TLK_FAIL");
}

// The hate is added at the call itself, before the caller awaits the display that is returned.
Task<> Embitter(CommandSteps& steps, const DataGroup& a, const DataGroup& b, int hate) {
  AddHate(a, b, hate);
  LogInfo(Format("hate add : {0}", hate));
  return steps.logic.ShowRelationChange(a, b, false);
}

void PayBribe(DataGroup& from, DataGroup& to, int gold) {
  to.SetJin(to.gold + gold);
  from.SetJin(from.gold - gold);
}

}  // namespace

Task<> WJJiemeng_activeCoroutine(CommandSteps& steps) {
  const bool ready = co_await AskTerms(steps, steps.logic.m_uijiemeng, "TIPS_CMD_JIEMENG1", "MSG_JIEMENG1_NO_ONE");
  if (!ready) co_return;
  const JieMengData& terms = steps.logic.m_uijiemeng.m_jiemeng;
  const std::string partner = LordName(*terms.m_dest_group);
  // Settled before the question, so the adviser's hint matches the answer that the other lord
  // gives later.
  const bool accepted = CalcJiemeng(terms);
  const char* advice = accepted ? "TLK_ADV_JIEMENG1_MAYBE_OK" : "TLK_ADV_JIEMENG1_MAYBE_FAIL";
  const bool sure =
      co_await steps.ConfirmAdvised(LANG::format(advice, partner), LANG::format("CFM_JIEMENG1_CONFIRM", partner));
  if (!sure) co_return;
  // Applied before the order is spent, so the refresh in SetMyCmd comes after the new alliance is
  // made. A refusal costs the order and the envoy's turn all the same.
  if (accepted) JieMeng(steps.faction(), terms);
  steps.UseOrderOf(*terms.m_shizhe);
  PlayEffect(accepted ? EFFECT::SUCESS : EFFECT::FAILD);
  const char* answer = accepted ? "TLK_JIEMENG1_OK_RESP_1" : "TLK_JIEMENG1_FAIL_RESP_1";
  co_await steps.Say(*terms.m_dest_group->Master(), answer);
}

Task<> WJJiemeng_deactiveCoroutine(CommandSteps& steps) {
  const std::vector<DataGroup*> allies = GetJiemengs(steps.story(), steps.faction().id);
  steps.Tip(allies.empty() ? "TIPS_CMD_JIEMENG2_NO_ALLY" : "TIPS_CMD_JIEMENG2");
  // With no ally the list is empty and the tip says so, which leaves only the null that ends the
  // command below.
  const DataGroup* ally = co_await steps.PickFaction(allies);
  if (!ally) co_return;
  steps.logic.Tip("");
  const bool sure = co_await steps.Confirm("CFM_JIEMENG2_CONFIRM", LordName(*ally));
  if (!sure) co_return;
  // The alliance is held as a number of months, so zero ends it.
  SetAllianceMonths(steps.faction(), *ally, 0);
  co_await steps.logic.ShowJiemeng(steps.faction(), *ally, false);
}

Task<> WJJingongCoroutine(CommandSteps& steps) {
  const bool ready = co_await AskTerms(steps, steps.logic.m_wjjingong, "TIPS_CMD_JINGONG", "MSG_JINGONG_NO_SOURCE");
  if (!ready) co_return;
  const JingongData& terms = steps.logic.m_wjjingong.m_jingong;
  const bool sure = co_await steps.Confirm("CFM_JINGONG_CONFIRM", LordName(*terms.m_dest_group));
  if (!sure) co_return;
  WJJingong(steps.faction(), terms);
  steps.UseOrderOf(*terms.m_shizhe);
  co_await steps.logic.ShowRelationChange(steps.faction(), *terms.m_dest_group, true);
}

Task<> WJQuhutunlangCoroutine(CommandSteps& steps) {
  l1_logic& logic = steps.logic;
  const bool ready = co_await AskTerms(steps, logic.m_uiwjquhu, "TIPS_CMD_QUHUTUNLANG", "MSG_NO_EXE_HERO");
  if (!ready) co_return;
  const QuhuData& terms = logic.m_uiwjquhu.m_quhu;
  DataCity& city = *terms.m_dest_city;
  const DataGroup& owner = *city.m_group;
  const float rate = CalcWJQuhuRate(terms);
  const bool sure = co_await ConfirmStratagem(
      steps, rate,
      LANG::format("CFM_QUHUTUNLANG_CONFIRM", LordName(owner), city.Taishou()->ToColorStr(), city.ToColorStr()));
  if (!sure) co_return;
  // Spent before the roll, so a failed attempt costs the order and the envoy's turn too.
  steps.UseOrderOf(*terms.m_shizhe);

  // The envoy reports no success where the story has no room for another faction.
  DataGroup* rebels = RollStratagem("quhu", rate) ? CityIndepentent(city) : nullptr;
  if (rebels) logic.MoveCamToCity(city.id);
  co_await HearEnvoy(steps, *terms.m_shizhe, rebels != nullptr);
  // A failed revolt adds 10 hate between the player and the owner, and returns before the bribe is
  // paid.
  if (!rebels) co_return co_await Embitter(steps, steps.faction(), owner, kHateOfFailedRevolt);
  // The refresh that came with the order ran before the rebels existed, so another is needed
  // before the new faction is announced.
  logic.UpdateMetaGroup();
  co_await logic.Announce(LANG::format("MSG_CITY_INDEPENDENT", LordName(*rebels)), kIndependenceSeconds);
  PayBribe(steps.faction(), *rebels, terms.m_jin);
}

Task<> WJErhujingshiCoroutine(CommandSteps& steps) {
  const bool ready = co_await AskTerms(steps, steps.logic.m_uiwjerhu, "TIPS_CMD_ERHUJINGSHI", "MSG_NO_EXE_HERO");
  if (!ready) co_return;
  const ErhuData& terms = steps.logic.m_uiwjerhu.m_erhu;
  const float rate = CalcWJErhuRate(terms);
  const bool sure = co_await ConfirmStratagem(
      steps, rate, LANG::format("CFM_ERHUJINGSHI_CONFIRM", LordName(*terms.m_groupa), LordName(*terms.m_groupb)));
  if (!sure) co_return;
  steps.UseOrderOf(*terms.m_shizhe);
  const bool success = RollStratagem("erhu", rate);
  co_await HearEnvoy(steps, *terms.m_shizhe, success);
  // Failure ends here with neither hate nor bribe, unlike a failed revolt.
  if (!success) co_return;
  co_await Embitter(steps, *terms.m_groupa, *terms.m_groupb, kHateOfFeud);
  // The gold goes to m_groupa alone, although the hate counts between both.
  PayBribe(steps.faction(), *terms.m_groupa, terms.m_jin);
}

}  // namespace quorvel
