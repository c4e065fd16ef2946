/*
 * Handles the lord's dealings with his own people: rewards, the adviser, governors, treasures and
 * exile. Each command first gathers those eligible, reports when there are none, and changes
 * nothing if the player cancels a pick. Treasures move in either direction through one picker,
 * with the lord as the receiver or the giver. Exile may leave a city without a governor, so it
 * ends by having one chosen.
 */
#include "campaign/rules/personnel.h"

#include "campaign/commands/commands.h"
#include "campaign/rules/errands.h"
#include "campaign/rules/officer_changes.h"
#include "campaign/turn/player_decisions.h"
#include "campaign/turn/succession.h"
#include "ui/toolkit/tables.h"

namespace quorvel {
namespace {

constexpr int kRewardPrice = 100;

// The ids of the treasures picked among the holder's, in that order.
Task<std::vector<int>> PickTreasures(CommandSteps& steps, std::string_view tip, const DataHero& holder) {
  const CampaignSteps::RowTapped show_card = [&](int row) { steps.ShowTreasure(holder.items[row]); };
  steps.Tip(tip);
  std::vector<int> picked =
      co_await steps.PickRows(Listv3Helper::FromItemlist(holder.items), std::ssize(holder.items), show_card);
  steps.logic.m_uiitem.Close();
  // Replaces each row number with its treasure id in place. Ids stay meaningful while treasures
  // are being transferred, whereas rows would shift as the list shrinks.
  for (int& row : picked) row = holder.items[row];
  co_return picked;
}

Task<> Fail(CommandSteps& steps, std::string_view reason) {
  PlayEffect(EFFECT::FAILD);
  return steps.Message(reason);
}

Task<> Confiscate(CommandSteps& steps, DataHero& lord) {
  const Officers holders =
      steps.Subordinates([](const DataHero& hero) { return hero.isLive() && !hero.items.empty(); });
  if (holders.empty()) co_return co_await Fail(steps, "MSG_BAOWU_MOSHOU_NO_HERO_HAS");
  DataHero* holder = co_await steps.PickOfficer("TIPS_CMD_BAOWU_MOSHOU_WHO", holders);
  if (!holder) co_return;
  const std::vector<int> treasures = co_await PickTreasures(steps, "TIPS_CMD_BAOWU_MOSHOU_WHICH", *holder);
  for (const int treasure : treasures) TransferItem(treasure, *holder, lord);
}

Task<> Bestow(CommandSteps& steps, DataHero& lord) {
  const Officers receivers = steps.Subordinates(&DataHero::isLive);
  // One message answers both cases: the lord has no treasure, or there is nobody to receive it.
  if (lord.items.empty() || receivers.empty()) co_return co_await Fail(steps, "MSG_BAOWU_SHOUYU_NO_BAOWU");
  const std::vector<int> treasures = co_await PickTreasures(steps, "TIPS_CMD_BAOWU_SHOUYU_WHICH", lord);
  if (treasures.empty()) co_return;
  // The receiver is chosen after the treasures and before any transfer, so backing out here moves
  // nothing.
  DataHero* receiver = co_await steps.PickOfficer("TIPS_CMD_BAOWU_SHOUYU_WHO", receivers);
  if (!receiver) co_return;
  for (const int treasure : treasures) TransferItem(treasure, lord, *receiver);
}

}  // namespace

Task<> BaojiangCoroutine(CommandSteps& steps) {
  DataGroup& faction = steps.faction();
  if (faction.gold < kRewardPrice) co_return co_await steps.Message("MSG_NOT_ENOUGH_GOLD");
  const Officers candidates = steps.Subordinates([](const DataHero& hero) { return hero.zhong < DataHero::ZhongMax; });
  if (candidates.empty()) co_return co_await steps.Message("MSG_NO_ONE_TO_BAOJIANG");
  const Officers chosen =
      co_await steps.PickOfficers(LANG::str("TIPS_CMD_BAOJIANG"), candidates, faction.gold / kRewardPrice, kAtLoyalty);
  if (chosen.empty()) co_return;
  for (DataHero* officer : chosen) {
    PlayEffect(EFFECT::SUCESS);
    const int growth = CalcZhongGrow(*officer, kRewardPrice);
    co_await steps.logic.Say(*officer, LANG::str("TLK_BAOJIANG_THANKS"));
    // Growth is kept between zero and the gap to the maximum: an officer 3 points short who would
    // gain 5 gains 3, and a negative result becomes 0. The candidate filter guarantees a gap above
    // zero, as std::clamp needs a lower bound no greater than the upper.
    officer->zhong += std::clamp(growth, 0, DataHero::ZhongMax - officer->zhong);
    faction.gold -= kRewardPrice;
  }
  // All the rewards together count as one use of orders.
  steps.UseOrders();
}

Task<> RenmingCanmouCoroutine(CommandSteps& steps) {
  const Officers candidates = steps.Subordinates([](const DataHero& hero) { return hero.state == HEROSTATE::JUNSHI; });
  if (candidates.empty()) co_return co_await steps.Message("MSG_NO_ONE_COULD_BE_CANMOU");
  DataHero* adviser = co_await steps.PickOfficer("TIPS_CMD_RENMING_CANMOU", candidates, kAtAbilities);
  if (!adviser) co_return;
  co_await steps.Message("MSG_SB_BECOME_CANMOU", LordName(steps.faction()), adviser->ToColorStr());
  steps.faction().SetCanmou(adviser);
}

Task<> RenmingTaishouCoroutine(CommandSteps& steps) {
  CityList range = steps.faction().GetCities();
  // The city where the lord himself stays is not offered for an appointment.
  std::erase(range, steps.faction().Master()->city);
  DataCity* city = co_await steps.PickCity("TIPS_CMD_TAISHOU_SELECT_CITY", range);
  if (city) co_await RenmingTaishouInternalCoroutine(steps.logic, *city, false);
}

Task<> BaowuCoroutine(CommandSteps& steps) {
  ui_itemctrl& chooser = steps.logic.m_uiitemctrl;
  chooser.Show();
  // The panel is waited on until it closes, and its flags then tell which button closed it. If
  // neither is set, the command ends with nothing done.
  co_await WaitUntil([&chooser] { return !chooser.ActiveSelf(); });
  if (chooser.MoshouClicked) co_await Confiscate(steps, *steps.faction().Master());
  if (chooser.ShouyuClicked) co_await Bestow(steps, *steps.faction().Master());
}

Task<> LiufangCoroutine(CommandSteps& steps) {
  const Officers candidates = steps.Subordinates();
  if (candidates.empty()) co_return co_await steps.Message("MSG_LIUFANG_NO_ONE");
  DataHero* exile = co_await steps.PickOfficer("TIPS_CMD_LIUFANG_SELECT", candidates);
  if (!exile) co_return;
  const bool sure = co_await steps.Confirm("CFM_SURE_TO_LIUFANG_SB", exile->ToColorStr());
  if (!sure) co_return;
  // The city is remembered before the exile takes effect, because the officer's own record may no
  // longer name it afterwards.
  DataCity* home = exile->city;
  const DataGroup* refuge = Liufang(*exile);
  // A non-null refuge is the faction that took the exile in; null means that he went into the
  // wild. The news can only be worded once this is known.
  const std::string news = refuge ? LANG::format("HAPPEN_SURRENDER", exile->ToColorStr(), LordName(*refuge))
                                  : LANG::format("HAPPEN_GO_WILD", exile->ToColorStr());
  co_await steps.logic.Message(news);
  // A new governor is needed only if the city still belongs to a faction and the exile has left
  // the post vacant.
  if (home && home->m_group && !home->Taishou()) co_await SelectTaishou(steps.logic, *home);
}

}  // namespace quorvel
