/*
 * Lets the player appoint officers to the faction's offices, dismiss them, or have all of it done
 * automatically. Appointable supplies the candidates for the manual commands, and each command
 * adds its own condition to it. The rules functions make the actual changes to posts and officers;
 * the code here chooses whom they act on.
 */
#include "campaign/rules/offices.h"

#include "campaign/commands/commands.h"
#include "ui/toolkit/tables.h"

namespace quorvel {
namespace {

// Those who may hold an office, in the faction's own order.
Officers Appointable(const DataGroup& faction, const HeroFilter& filter) {
  Officers officers = faction.GetDataHeros();
  // Officers who are not serving and the lord himself are excluded before the caller's filter is
  // asked.
  std::erase_if(officers, [&](const DataHero* hero) { return !hero->isWork() || hero->isMaster() || !filter(*hero); });
  return officers;
}

Task<> FillOffice(CommandSteps& steps, DataGuanzhi& post) {
  const GuanzhiInfo& office = *post.guanzhiinfo;
  const Officers candidates =
      Appointable(steps.faction(), [&](const DataHero& hero) { return hero.yongming >= office.ym; });
  if (candidates.empty()) co_return co_await steps.Message("MSG_GUANZHI_NO_ONE_CAN_SERVE_POS", office.Name());
  steps.Tip("TIPS_CMD_GUANZHI_SET_HERO_OF_POS", office.Name());
  const CampaignSteps::Rows rows = co_await steps.PickRows(Listv3Helper::FromGuanzhiHerolist(candidates, office), 1);
  if (!rows.empty()) SetGuanzhi(steps.faction(), post, candidates[rows.front()]);
}

}  // namespace

Task<> GuanzhiRenming(CommandSteps& steps) {
  // A reference to the live list, so each pass builds its table from the current holders.
  // FillOffice receives a reference to an element, which stays valid only while the vector is not
  // resized.
  std::vector<DataGuanzhi>& posts = steps.faction().m_guanzhilist;
  std::optional<ListV3State> place;
  for (;;) {
    steps.Tip("TIPS_CMD_GUANZHI_SET");
    const std::optional<int> row = co_await steps.TapRow(Listv3Helper::FromGuanzhilist(posts), 1, place);
    if (!row) co_return;
    co_await FillOffice(steps, posts[*row]);
  }
}

Task<> GuanzhiJiechu(CommandSteps& steps) {
  const Officers holders =
      Appointable(steps.faction(), [](const DataHero& hero) { return hero.guanzhiid != GuanzhiInfo::ID_INVALID; });
  if (holders.empty()) co_return co_await steps.Message("MSG_GUANZHI_NO_ONE_CAN_UNSET_POS");
  const Officers chosen =
      co_await steps.PickOfficers(LANG::str("TIPS_CMD_GUANZHI_UNSET"), holders, std::ssize(holders));
  for (DataHero* officer : chosen) VacateGuanzhi(steps.faction(), *officer);
}

// A plain function, not a coroutine: the offices are reassigned as soon as it is called, and the
// returned task covers only the message.
Task<> GuanzhiAuto(CommandSteps& steps) {
  AutoGuanzhi(steps.faction(), false);
  return steps.Message("MSG_GUANZHI_AUTO_COMPLETED");
}

}  // namespace quorvel
