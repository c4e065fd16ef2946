/*
 * Takes the player's order to attack a city from the choice of the target to the start of the
 * battle, as a chain of coroutines. ZhanzhengCoroutine fills one battle record, PrepareSide lets a
 * side choose armies and ask allies on the prebattle screen, and March pays and sets out. All of
 * them work on that shared record. Its group ids must be set before PrepareSide, which tells
 * attacker from defender by them. Nothing is paid until March.
 */
#include "campaign/rules/war.h"

#include <utility>

#include "campaign/commands/commands.h"
#include "campaign/rules/allied_help.h"
#include "campaign/rules/diplomacy.h"
#include "campaign/turn/battle_outcome.h"
#include "ui/toolkit/tables.h"

namespace quorvel {
namespace {

constexpr ListV3State kAtStrengthAndMarch{.col = 2};

// A defender must have an army on the field by the day the first enemy arrives.
Task<> SelectHero4War(CommandSteps& steps, const DataBattle& battle, bool attacker, ArmyList candidates) {
  // An attacker may arrive at any time within the war's length. A defender's limit comes from the
  // attacking armies, so those must be in the record before a defending human gets here.
  const int deadline = attacker ? DataBattle::kWarDays : FindFirstInDays2War(battle.m_groupa_armylist);
  steps.Tip("TIPS_CMD_ZHANZHENG_PREPARE_ARMY");
  for (;;) {
    // The rows are indexes into `candidates`, so its order must not change while the player
    // chooses.
    Task<CampaignSteps::Rows> pick = steps.PickRows(Listv3Helper::FromDataArmylist(candidates), kMostArmies);
    steps.logic.m_uilistv3.SetState(kAtStrengthAndMarch);
    const CampaignSteps::Rows rows = co_await pick;
    // An empty choice leaves the armies chosen earlier in place.
    if (rows.empty()) co_return;
    ArmyList chosen;
    for (const int row : rows) chosen.push_back(candidates[row]);
    // The chosen armies are judged together: one that is in time is enough, and later ones may go
    // along. Otherwise the player is told the deadline and picks again.
    if (FindFirstInDays2War(chosen) <= deadline) co_return steps.logic.m_prebattle.SetHero(chosen);
    co_await steps.Message("MSG_ZHANZHENG_NEED_EARLY_HERO", deadline);
  }
}

// True when the ally will come.
Task<bool> Negotiate(CommandSteps& steps, const DataGroup& asker, const AlliedOffer& offer) {
  const DataHero& lord = *offer.ally->Master();
  // The refusal was settled when the offer was made, so a refusing ally never names a price.
  if (offer.refusal != AlliedOffer::Refusal::None) {
    const char* excuse = offer.refusal == AlliedOffer::Refusal::Hatred            ? "TLK_MENGJUN_WAR_REJECT_1"
                         : offer.refusal == AlliedOffer::Refusal::AlliedWithEnemy ? "TLK_MENGJUN_WAR_REJECT_2"
                                                                                  : "TLK_MENGJUN_WAR_REJECT_3";
    co_await steps.Say(lord, excuse, lord.ToColorStr());
    co_return false;
  }
  const bool willing = co_await steps.ConfirmAfter(
      lord.id, LANG::format("TLK_MENGJUN_WAR_CONDITION_1", LordName(asker), offer.gold, offer.food),
      LANG::format("CFM_MENGJUN_WAR_AGREE_WITH_CONDITION", lord.ToColorStr()));
  // Only compares the stores with the price; the payment comes later, with the rest of the war's
  // cost. Unwillingness is answered first, so a player hears of lacking means only after agreeing.
  const bool able = asker.gold >= offer.gold && asker.food >= offer.food;
  const char* answer = !willing ? "TLK_MENGJUN_WAR_DISAGREE_RSP_1"
                       : !able  ? "TLK_MENGJUN_WAR_DISAGREE_RSP_2"
                                : "TLK_MENGJUN_WAR_AGREE_RSP_OK";
  co_await steps.Say(lord, answer);
  co_return willing&& able;
}

Task<> PlayerRequestAllies(CommandSteps& steps, DataBattle& battle, const DataGroup& group) {
  const std::vector<AlliedOffer> offers = CalcAlliedOffers(battle, group);
  if (offers.empty()) co_return;
  std::vector<DataGroup*> allies;
  allies.reserve(offers.size());
  for (const AlliedOffer& offer : offers) allies.push_back(offer.ally);
  steps.Tip("TIPS_CMD_ZHANZHENG_SELECT_ALLY");
  const DataGroup* ally = co_await steps.PickFaction(allies);
  if (!ally) co_return;
  // The faction was picked from a list built out of `offers`, so the search finds it. The
  // reference stays valid across the waits because `offers` belongs to this coroutine and is not
  // changed.
  const AlliedOffer& offer = *std::ranges::find(offers, ally, &AlliedOffer::ally);
  const bool agreed = co_await Negotiate(steps, group, offer);
  if (agreed) AcceptAlliedOffer(battle, offer, group.id == battle.m_groupa_id);
}

// From here on the war is paid for and cannot be called off.
Task<> March(CommandSteps& steps, std::shared_ptr<DataBattle> battle) {
  l1_logic& logic = steps.logic;
  DataCity& target = *battle->m_defend_city;
  DataGroup& owner = *target.m_group;
  PayForWar(*battle, true);
  for (DataArmy* army : battle->m_groupa_armylist) army->m_hero->acted = true;
  steps.UseOrders();
  // The story shares the record, so it lives on when this coroutine is gone and the battle runs.
  steps.story().m_battle = battle;
  AddHate(steps.faction(), owner, kHateOfWar);
  target.hasbattle = true;
  co_await logic.m_l1_map.PlayArmyAttack(*battle->m_groupa_armylist.front()->m_citytowar, target, true);

  // One look at the garrison decides both whether a human owner gets to prepare and whether there
  // is a battle at all.
  const bool defended = target.GetShibing(false) > 0;
  if (defended && owner.isplayer) {
    const ArmyList defenders = CalcHeroCanWar(*battle, owner, target, kLongestMarchDays, false);
    // The screen's answer is not used: a defender cannot call the war off.
    co_await PrepareSide(steps, *battle, owner, defenders);
  }
  // Waits for the defender's preparation, so that the armies and the ally chosen there are in the
  // record when his side pays.
  PayForWar(*battle, false);
  if (!defended) {
    // A city without soldiers falls at once, and the result is processed here without a battle
    // scene.
    SurrenderCity(*battle);
    co_return co_await ProcBattleResult(logic);
  }
  logic.HandOffBattle(L1_INTERRUPT::BATTLE_PLAYER);
  for (;;) co_await NextFrame();  // the command bar must not come back while the scene goes
}

}  // namespace

// Looks at the screen once a frame until it closes. The screen only raises flags, and the lists
// they ask for are opened and awaited here, one at a time.
Task<bool> PrepareSide(CommandSteps& steps, DataBattle& battle, DataGroup& group, ArmyList candidates) {
  ui_prebattle& screen = steps.logic.m_prebattle;
  const bool attacker = group.id == battle.m_groupa_id;
  screen.Show(battle, group);
  while (screen.ActiveSelf()) {
    // The flag is cleared before the wait, so one press opens the list once and not again on the
    // next frame.
    if (std::exchange(screen.SelectHero, false)) co_await SelectHero4War(steps, battle, attacker, candidates);
    if (std::exchange(attacker ? screen.AttackerAllies : screen.DefenderAllies, false)) {
      co_await PlayerRequestAllies(steps, battle, group);
      screen.RefreshUI();
    }
    co_await NextFrame();
  }
  steps.logic.Tip("");
  co_return screen.YesClicked;
}

Task<> ZhanzhengCoroutine(CommandSteps& steps) {
  DataGroup& faction = steps.faction();
  DataCity* target = co_await steps.PickCity("TIPS_CMD_ZHANZHENG_SELECT_DEST", GetNeighborCanAttack(faction),
                                             "MSG_ZHANZHENG_NO_DEST_CITY");
  if (!target) co_return;
  const DataGroup& owner = *target->m_group;
  const auto battle = std::make_shared<DataBattle>();
  battle->m_defend_city = target;
  battle->m_groupa_id = faction.id;
  battle->m_groupb_id = owner.id;
  const ArmyList candidates = CalcHeroCanWar(*battle, faction, *target, kLongestMarchDays, false);
  if (candidates.empty()) co_return co_await steps.Message("MSG_ZHANZHENG_NO_SOURCE_HERO");
  // A computer defender settles its armies and food before the player prepares. A human defender
  // chooses in March, after the attack has been paid for.
  if (!owner.isplayer) {
    battle->m_groupb_armylist = AICalcHeroToWar(*battle, owner, *target, kLongestMarchDays, kMostArmies);
    battle->m_groupb_bingliang = CalcWarFood(owner, battle->m_groupb_armylist, false);
  }
  const bool goes = co_await PrepareSide(steps, *battle, faction, candidates);
  if (goes) co_await March(steps, battle);
}

}  // namespace quorvel
