/*
 * Carries out the military commands: raising soldiers in two ways, drilling, sharing troops out,
 * and moving officers between cities. Each coroutine narrows the choice to cities or officers that
 * qualify, lets the player pick, and stops without effect when a pick is cancelled. Both ways of
 * raising soldiers meet in ReportRaised, which can lead on to the troop assignment loop. Sending
 * officers out and summoning them both end in Relocate, which moves them and repairs the
 * governorship of the cities they left.
 */
#include "campaign/rules/military.h"

#include "campaign/commands/commands.h"
#include "campaign/rules/errands.h"
#include "campaign/rules/experience.h"
#include "campaign/rules/officer_changes.h"
#include "campaign/rules/personnel.h"
#include "campaign/turn/succession.h"
#include "ui/toolkit/tables.h"

namespace quorvel {
namespace {

constexpr int kRaisingExp = 100, kDrillExp = 75;
constexpr int kDrillMerit = 10;

// Used as the city filter for both ways of raising soldiers, because what they raise needs space
// in the reserve.
bool HasRoomInReserve(const DataCity& city) { return !city.isYubeiMax(); }

// Shares the city's soldiers between its reserve and its officers, one officer after another.
Task<> BianchengInternal(CommandSteps& steps, DataCity& city) {
  l1_logic& logic = steps.logic;
  std::optional<ListV3State> place = kAtTroops;
  for (;;) {
    logic.CloseDynUI();
    steps.Tip("TIPS_CMD_BIANCHENG_SELECT_HERO", city.yubei);
    const std::optional<int> row = co_await steps.TapRow(Listv3Helper::FromHerolist(city.m_herolist), 0, place);
    if (!row) co_return;
    // The table was built from m_herolist, so the row is also the index into that list.
    DataHero& officer = *city.m_herolist[*row];
    logic.CloseDynUI();
    logic.m_l1_heroinfo.Show(officer);
    logic.m_ui_calc.Show(officer.soldier, 0, CalcMaxShibing(officer), city.yubei, l1_ui_calc::CALCTYPE::SHIBING);
    const std::optional<int> soldiers = co_await logic.m_ui_calc.Choice();
    // Cancelling the number entry returns to the officer table; only cancelling the table ends the
    // loop.
    if (!soldiers) continue;
    // Must come before the officer's count is overwritten, as it needs the old value. Reserve and
    // officer together keep the same total: with 500 in reserve and 200 under the officer,
    // choosing 300 leaves 400 in reserve.
    city.yubei += officer.soldier - *soldiers;
    officer.soldier = *soldiers;
  }
}

// What follows both ways of raising soldiers.
Task<> ReportRaised(CommandSteps& steps, DataHero& officer, int raised, std::string_view question) {
  steps.UseOrderOf(officer);
  co_await steps.logic.AddExp(officer, kRaisingExp);
  PlayEffect(EFFECT::ATTENTION);
  const bool assign = co_await steps.Confirm(question, officer.city->ToColorStr(), raised);
  if (assign) co_await BianchengInternal(steps, *officer.city);
}

// A city is open when no faction holds it or when it belongs to the given faction.
bool OpenTo(const DataGroup& faction, const DataCity& city) { return !city.m_group || city.m_group == &faction; }

// The source must belong to a faction, because its group is dereferenced. YidongCoroutine checks
// the owner first and relies on short-circuit evaluation.
CityList DestinationsFrom(const DataCity& source) {
  return source.GetCityLinkByFilter([&](const DataCity& city) { return OpenTo(*source.m_group, city); });
}

// Moves the officers for one order, then finds governors for the cities that they have left without one.
Task<> Relocate(CommandSteps& steps, Officers officers, DataCity& destination) {
  // Holds one entry per officer, so a city that loses several officers appears several times.
  CityList left;
  for (DataHero* officer : officers) {
    // The home city is recorded before the move, while the officer still points to it.
    DataCity& home = *left.emplace_back(officer->city);
    officer->acted = true;
    HeroMove(*officer, destination);
    if (home.m_herolist.empty()) EmptyCity(home);
  }
  // One order pays for the whole group, however many officers move.
  steps.UseOrders();
  for (DataCity* city : left) {
    // Looks at the city's present state: an emptied city without a faction is skipped, and so is a
    // repeated entry whose post has been filled by then.
    if (city->m_group && !city->Taishou()) co_await SelectTaishou(steps.logic, *city);
  }
}

}  // namespace

Task<> MubingCoroutine(CommandSteps& steps) {
  if (steps.faction().gold < kMubingPrice) co_return co_await steps.Message("MSG_NOT_ENOUGH_GOLD");
  DataHero* officer = co_await steps.PickActor("TIPS_CMD_MUBING", "TIPS_CMD_MUBING_SELECT_SOURCE", HasRoomInReserve);
  if (!officer) co_return;
  // Gold is taken only once an officer has been chosen, so cancelling the pick is free. The check
  // at the top ensures that the price can be paid.
  steps.faction().gold -= kMubingPrice;
  co_await ReportRaised(steps, *officer, Mubing(*officer), "CFM_MUBING_BIANCHENG");
}

Task<> HuibingCoroutine(CommandSteps& steps) {
  DataHero* officer =
      co_await steps.PickActor("TIPS_CMD_ZHENGBING", "TIPS_CMD_ZHENGBING_SELECT_SOURCE", HasRoomInReserve);
  if (!officer) co_return;
  // This way costs no gold here, but it asks for confirmation before any soldiers are raised.
  const bool sure = co_await steps.Confirm("CFM_SURE_TO_ZHENGBING", officer->city->ToColorStr());
  if (sure) co_await ReportRaised(steps, *officer, Huibing(*officer), "CFM_ZHENGBING_BIANCHENG");
}

Task<> XunlianCoroutine(CommandSteps& steps) {
  DataHero* trainer = co_await steps.PickActor("TIPS_CMD_XUNLIAN", "TIPS_CMD_XUNLIAN_SELECT_SOURCE_HERO");
  if (!trainer) co_return;
  // The drill takes effect first; the message, experience, merit and use of the order follow.
  Xunlian(*trainer);
  PlayEffect(EFFECT::ATTENTION);
  co_await steps.Message("MSG_XUNLIAN_TRAINING_UP", trainer->city->ToColorStr());
  co_await steps.logic.AddExp(*trainer, kDrillExp);
  AddYongming(*trainer, kDrillMerit);
  steps.UseOrderOf(*trainer);
}

// Sharing out troops uses no order here, so it can be repeated freely. Only the faction's own
// cities with a positive soldier count are offered.
Task<> BianchengCoroutine(CommandSteps& steps) {
  const CityList range = steps.story().GetCitys(
      [&](const DataCity& city) { return city.m_group == &steps.faction() && city.GetShibing(true) > 0; });
  DataCity* city = co_await steps.PickCity("TIPS_CMD_BIANCHENG", range);
  if (city) co_await BianchengInternal(steps, *city);
}

Task<> YidongCoroutine(CommandSteps& steps) {
  const CityList range = steps.story().GetCitys(
      [&](const DataCity& city) { return city.m_group == &steps.faction() && !DestinationsFrom(city).empty(); });
  const DataCity* source = co_await steps.PickCity("TIPS_CMD_YIDONG", range, "MSG_YIDONG_NO_SOURCE_CITY");
  if (!source) co_return;
  const Officers candidates = FreeOfficersOf(*source);
  // Having a destination does not mean that anyone is free to go, so this is checked separately.
  if (candidates.empty()) co_return co_await steps.Message("MSG_YIDONG_NO_SOURCE_HERO");
  const Officers movers =
      co_await steps.PickOfficers(LANG::str("TIPS_CMD_YIDONG_SELECT_SOURCE"), candidates, std::ssize(candidates));
  if (movers.empty()) co_return;
  DataCity* destination =
      co_await steps.PickCity("TIPS_CMD_YIDONG_SELECT_DEST", DestinationsFrom(*source), "MSG_YIDONG_NO_DEST_CITY");
  if (destination) co_await Relocate(steps, movers, *destination);
}

Task<> ZhaohuanCoroutine(CommandSteps& steps) {
  const DataGroup& faction = steps.faction();
  const CityList range = steps.story().GetCitys([&](const DataCity& city) {
    // Besides being open, the destination must have at least one neighbour held by the faction.
    return OpenTo(faction, city) && std::ranges::count(city.m_citylink, &faction, &DataCity::m_group) > 0;
  });
  DataCity* destination = co_await steps.PickCity("TIPS_CMD_ZHAOHUAN", range, "MSG_ZHAOHUAN_NO_DEST_CITY");
  if (!destination) co_return;
  Officers candidates = GetFreeHeros(faction);
  // Removes officers who are already at the destination and those with no way to it. Those left
  // may come from several cities, which is why Relocate keeps a list of homes.
  std::erase_if(candidates,
                [&](const DataHero* hero) { return hero->city == destination || !FindWay(*hero->city, *destination); });
  if (candidates.empty()) co_return co_await steps.Message("MSG_ZHAOHUAN_NO_HERO");
  const Officers summoned = co_await steps.PickOfficers(
      LANG::format("TIPS_CMD_ZHAOHUAN_SELECT_HERO", destination->ToColorStr()), candidates, std::ssize(candidates));
  if (!summoned.empty()) co_await Relocate(steps, summoned, *destination);
}

}  // namespace quorvel
