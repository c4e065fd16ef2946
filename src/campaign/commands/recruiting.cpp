/*
 * Covers searching a city, recruiting officers and sowing discord among rivals. A search leads
 * either to a hermit or to goods, and each outcome returns the experience it earned. Recruiting
 * and discord share PickTarget, which takes the rule for eligible targets as a function, and
 * recruiting then chooses a recruiter, decides the result and runs one of two endings. Whether an
 * attempt succeeds or fails, it uses the order of the officer who made it; cancelling earlier does
 * not.
 */
#include <array>
#include <utility>

#include "campaign/ai/decisions.h"
#include "campaign/commands/commands.h"
#include "campaign/rules/diplomacy.h"
#include "campaign/rules/errands.h"
#include "campaign/rules/officer_changes.h"
#include "campaign/rules/personnel.h"
#include "engine/base/engine_log.h"
#include "engine/base/random.h"

namespace quorvel {
namespace {

constexpr int kExpOfWinning = 150, kExpOfHermitsRefusal = 100, kExpOfFinding = 75, kExpOfGoods = 50, kExpOfTrying = 25;
constexpr int kHateOfTrying = 2, kHateOfWinning = 5;
constexpr int kLikelyRefusalRate = 20, kHopelessRefusalRate = 75;
constexpr float kRecruitSpeed = 50;

// The two outcomes of a search give the searcher's experience.

Task<int> MeetHermit(CommandSteps& steps, DataHero& searcher, DataHero& hermit) {
  steps.logic.m_l1_heroinfo.Show(hermit);
  const bool wanted = co_await steps.Confirm("MSG_FOUND_AN_OFFICER", hermit.ToColorStr());
  if (!wanted) co_return kExpOfFinding;
  // The offer is made with a price of 0, unlike the recruiting command, which passes
  // kDengyongPrice.
  const bool agrees = CalcDengyong(searcher, hermit, 0, 0);
  PlayEffect(agrees ? EFFECT::SUCESS : EFFECT::FAILD);
  co_await steps.Say(hermit, agrees ? "TLK_ACCEPT_DENGYONG" : "TLK_REJECT_DENGYONG");
  if (!agrees) {
    HeroGoXiaye(hermit);
    co_return kExpOfHermitsRefusal;
  }
  HeroGoWork(hermit, *searcher.city);
  // A newcomer is marked as having acted.
  hermit.acted = true;
  co_return kExpOfWinning;
}

Task<int> LookForGoods(CommandSteps& steps, DataHero& searcher) {
  const SearchFind find = SearchForGoods(searcher);
  if (find.kind == SearchFind::Kind::Nothing) {
    PlayEffect(EFFECT::FAILD);
    co_await steps.Message("MSG_FOUND_NOTHING");
    co_return kExpOfTrying;
  }
  PlayEffect(EFFECT::SUCESS);
  co_await steps.Message(find.kind == SearchFind::Kind::Gold ? "MSG_FOUND_GOLD" : "MSG_FOUND_FOOD", find.amount);
  co_return kExpOfGoods;
}

// Another faction's officers in the city, but not its lord.
Officers RivalsIn(const DataCity& city, const DataGroup& own) {
  // A city without a faction and one of our own both have no rivals.
  if (!city.m_group || city.m_group == &own) return {};
  return city.GetHeroByFilter([](const DataHero& hero) { return hero.isWork() && !hero.isMaster(); });
}

// In our own city the recruits are its unaffiliated officers; anywhere else they are the rivals.
// Unaffiliated officers in other cities are therefore not offered.
Officers RecruitsIn(const DataCity& city, const DataGroup& own) {
  return city.m_group == &own ? city.m_herolistWide : RivalsIn(city, own);
}

// A city where there is somebody to approach, then one of those.
Task<DataHero*> PickTarget(CommandSteps& steps, std::string_view city_tip, std::string_view officer_tip,
                           Officers (*targets_in)(const DataCity&, const DataGroup&)) {
  const CityList range =
      steps.story().GetCitys([&](const DataCity& city) { return !targets_in(city, steps.faction()).empty(); });
  const DataCity* city = co_await steps.PickCity(city_tip, range);
  if (!city) co_return nullptr;
  co_return co_await steps.PickOfficer(officer_tip, targets_in(*city, steps.faction()), kAtLoyalty);
}

// The adviser's remark is a forecast and decides nothing. Without an adviser nothing is shown.
void ShowEstimate(CommandSteps& steps, const DataHero& source, const DataHero& target) {
  const DataHero* adviser = steps.faction().Canmou();
  if (!adviser) return;
  // Uses the same price as the real attempt, so that the forecast is about the same offer.
  const int refusal = PreCalcDengyong(source, target, kDengyongPrice);
  LogInfo(Format("canmou diffrate = {0}", refusal));
  // The limits are inclusive on the lower side: 20 gives the hopeful line, 21 to 75 the undecided
  // one, and 76 or more the discouraging one.
  const char* line = refusal <= kLikelyRefusalRate    ? "TLK_ADV_DENGYONG_MAYBE_OK"
                     : refusal > kHopelessRefusalRate ? "TLK_ADV_DENGYONG_MAYBE_FAIL"
                                                      : "TLK_ADV_DENGYONG_MAYBE_POK";
  // The box stays open beside the question dialog; ChooseRecruiter closes it once the dialog is
  // answered.
  steps.logic.m_talkbox.Show(adviser->id, LANG::format(line, target.ToColorStr()), false);
}

// The best placed officer volunteers; else the player picks one, and may think again.
Task<DataHero*> ChooseRecruiter(CommandSteps& steps, const DataHero& target) {
  const auto question = [&](const DataHero& source) {
    return LANG::format("CFM_SURE_TO_DENGYONG", source.ToColorStr(), target.ToColorStr());
  };
  DataHero* volunteer = CalcBestDengyongSource(target, steps.faction());
  // Turning the volunteer down does not end the command; it leads to the player's own choice
  // below.
  if (volunteer) {
    const char* offer = volunteer->isMaster() ? "TLK_LORD_REQ_DENGYONG" : "TLK_OFFICER_REQ_DENGYONG";
    const bool accepted =
        co_await steps.ConfirmAfter(volunteer->id, LANG::format(offer, target.ToColorStr()), question(*volunteer));
    if (accepted) co_return volunteer;
  }
  ui_dengyong& dialog = steps.logic.m_uidengyong;
  // Declared outside the loop so that an earlier choice survives. If the player asks to change and
  // then cancels the list, the previous officer is proposed again; cancelling with no earlier
  // choice returns null.
  DataHero* source = nullptr;
  do {
    DataHero* picked =
        co_await steps.PickOfficer("TIPS_CMD_DENGYONG_SEND_WHO_TO", GetFreeHeros(steps.faction()), kAtAbilities);
    if (picked) source = picked;
    if (!source) co_return nullptr;
    ShowEstimate(steps, *source, target);
    dialog.Show(question(*source));
    co_await WaitUntil([&dialog] { return !dialog.ActiveSelf(); });
    steps.logic.m_talkbox.Close();
  } while (dialog.ChangeClicked);
  co_return dialog.YesClicked ? source : nullptr;
}

Task<> BeRefused(CommandSteps& steps, DataHero& source, DataHero& target) {
  static constexpr std::array kAnswers = {"TLK_DENGYON_REJECT_1", "TLK_DENGYON_REJECT_2", "TLK_DENGYON_REJECT_3"};
  PlayEffect(EFFECT::FAILD);
  co_await steps.Say(target, GameRandom().Pick(kAnswers));
  co_await steps.logic.AddExp(source, kExpOfTrying);
  // An unaffiliated target has no faction to offend. A refusal costs no gold, only the order and
  // some ill will.
  if (target.group) AddHate(steps.faction(), *target.group, kHateOfTrying);
}

Task<> WinOver(CommandSteps& steps, DataHero& source, DataHero& target) {
  // Both cities and the governorship are noted before the target changes sides, because the steps
  // below still need to know where he came from.
  DataCity& from = *target.city;
  DataCity& to = *source.city;
  const bool was_governor = target.taishou;
  PlayEffect(EFFECT::SUCESS);
  co_await steps.Say(target, "TLK_ACCEPT_DENGYONG_1");
  // The march is shown only between two different, neighbouring cities; otherwise he joins without
  // it.
  if (&from != &to && isNbs(from, to)) co_await steps.logic.m_l1_map.PlayHeroMoveAsync(from, to, kRecruitSpeed);
  // Must precede the joining: afterwards target.group would no longer be the faction that lost
  // him.
  if (target.group) AddHate(steps.faction(), *target.group, kHateOfWinning);
  if (target.isWork()) {
    // His soldiers stay behind in the old city's reserve and he arrives with none: a rival leading
    // 300 adds 300 to that reserve. Someone without a post goes through HeroGoWork instead.
    from.yubei += std::exchange(target.soldier, 0);
    HeroJoin(target, to);
  } else {
    HeroGoWork(target, to);
  }
  target.acted = true;
  // Paid only on success. DengyongCoroutine has checked beforehand that the faction has the price.
  steps.faction().gold -= kDengyongPrice;
  co_await steps.logic.AddExp(source, kExpOfWinning);
  // The city he left may now lack a governor. It is not the player's to fill, so the computer's
  // rule picks the successor.
  if (was_governor && from.m_group) AISelectNewTaishou(from);
}

std::string SowDiscord(const DataHero& source, DataHero& target) {
  static constexpr std::array kReports = {"TLK_LIJIAN_OK_1", "TLK_LIJIAN_OK_2", "TLK_LIJIAN_OK_3"};
  const int drop = CalcLijian(source, target);
  if (drop == 0) return LANG::str("TLK_LIJIAN_FAIL");
  // Keeps loyalty from falling below zero: 8 with a drop of 12 becomes 0, not -4.
  target.zhong = std::clamp(target.zhong - drop, 0, DataHero::ZhongMax);
  // The target's faction is dereferenced here, so he must belong to one. RivalsIn sees to that by
  // taking serving officers from cities held by another faction.
  return LANG::format(GameRandom().Pick(kReports), target.ToColorStr(), LordName(*target.group));
}

}  // namespace

Task<> SousuoCoroutine(CommandSteps& steps) {
  DataHero* searcher = co_await steps.PickActor("TIPS_CMD_SEARCH", "TIPS_CMD_SEARCH_SELECT_HERO");
  if (!searcher) co_return;
  const bool sure = co_await steps.Confirm("CFM_SURE_TO_SEARCHING", searcher->city->ToColorStr());
  if (!sure) co_return;
  // The order is used before the result is known, so neither finding nothing nor passing over a
  // hermit gives it back.
  steps.UseOrderOf(*searcher);
  DataHero* hermit = CalcSousuoHero(*searcher);
  Task<int> outcome = hermit ? MeetHermit(steps, *searcher, *hermit) : LookForGoods(steps, *searcher);
  const int exp = co_await outcome;
  co_await steps.logic.AddExp(*searcher, exp);
}

Task<> DengyongCoroutine(CommandSteps& steps) {
  const DataGroup& faction = steps.faction();
  if (faction.gold < kDengyongPrice) co_return co_await steps.Message("MSG_NOT_ENOUGH_GOLD");
  if (GetFreeHeros(faction).empty()) co_return co_await steps.Message("MSG_NO_ONE_COULD_EXE_DENGYONG");
  DataHero* target = co_await PickTarget(steps, "TIPS_CMD_DENGYONG", "TIPS_CMD_DENGYONG_SELECT_DEST", RecruitsIn);
  if (!target) co_return;
  DataHero* source = co_await ChooseRecruiter(steps, *target);
  if (!source) co_return;
  // The result is decided once, here, and selects the ending; both functions share a signature so
  // that either can be awaited the same way.
  const auto outcome = CalcDengyong(*source, *target, kDengyongPrice, 0) ? WinOver : BeRefused;
  co_await outcome(steps, *source, *target);
  steps.UseOrderOf(*source);
}

Task<> LijianCoroutine(CommandSteps& steps) {
  const Officers sources = GetFreeHeros(steps.faction());
  if (sources.empty()) co_return co_await steps.Message("TIPS_CMD_LIJIAN_NO_SOURCE");
  // RivalsIn instead of RecruitsIn, since there is no discord to sow among one's own or the
  // unaffiliated.
  DataHero* target = co_await PickTarget(steps, "TIPS_CMD_LIJIAN", "TIPS_CMD_LIJIAN_NO_DEST", RivalsIn);
  if (!target) co_return;
  DataHero* source = co_await steps.PickOfficer("TIPS_CMD_LIJIAN_SEND_WHO_TO", sources, kAtAbilities);
  if (!source) co_return;
  const bool sure = co_await steps.Confirm("CFM_SURE_TO_SEND_SB_LIJIAN_SB", source->ToColorStr(), target->ToColorStr());
  if (!sure) co_return;
  // SowDiscord runs while the arguments are being evaluated, so the loyalty has already dropped
  // when the officer reports it.
  co_await steps.logic.Say(*source, SowDiscord(*source, *target));
  steps.UseOrderOf(*source);
}

}  // namespace quorvel
