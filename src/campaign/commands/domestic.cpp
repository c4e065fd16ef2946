/*
 * Runs the commands on a faction's cities, market and technologies, plus the adviser's proposal to
 * develop many cities. A command checks what is possible, lets the player choose and confirm, and
 * only then changes gold, orders or officers. Both ways of developing meet in PayAndDevelop, which
 * pays first and then hands the cities to DevCityList. KaifaCoroutine and LueduoCoroutine rely on
 * Run having tested the orders, MarketCoroutine tests them itself, and KejiCoroutine spends none.
 */
#include "campaign/commands/commands.h"
#include "campaign/rules/advice.h"
#include "campaign/rules/development.h"
#include "campaign/rules/economy.h"
#include "campaign/rules/research.h"
#include "ui/toolkit/tables.h"

namespace quorvel {
namespace {

constexpr int kDevelopmentExp = 50, kPlunderExp = 50;
// Up to two cities get a report each; three or more share one summary with their number.
constexpr std::size_t kMostCityReports = 2;
constexpr int kTechAnnouncementSeconds = 3;

std::string DevelopmentReport(const DataCity& city, const DevelopmentGains& gains) {
  // The numbers index kDevelopmentFields and `gains` alike. The order of the entries is the order
  // of the lines in the report, so field 2 comes before field 1.
  static constexpr std::pair<int, const char*> kLines[] = {
      {0, "MSG_DEV_SHANGYE"}, {2, "MSG_DEV_FANGZAI"}, {1, "MSG_DEV_NONGYE"}, {3, "MSG_DEV_CHENGFANG"}};
  std::string report = LANG::format("MSG_DEVELOPMENT_RESULT", city.ToColorStr());
  for (const auto& [index, key] : kLines) {
    const DevelopmentField& field = kDevelopmentFields[index];
    // Room is read after Kaifa has run, so a field filled by this very development already takes
    // the _MAX text, such as MSG_DEV_SHANGYE_MAX. Each key therefore needs both versions.
    report += LANG::format(Format("{0}{1}", key, field.Room(city) > 0 ? "" : "_MAX"), city.*field.value, gains[index]);
  }
  return report;
}

// `cities` is taken by value, because the coroutine goes on using it across its waits.
Task<> DevCityList(CommandSteps& steps, CityList cities) {
  const bool one_by_one = cities.size() <= kMostCityReports;
  for (DataCity* city : cities) {
    const DevelopmentGains gains = Kaifa(*city);
    if (one_by_one) co_await steps.logic.Message(DevelopmentReport(*city, gains));
    // Experience goes by post: an empty post is skipped, and an officer found in two posts of a
    // city gets 50 twice.
    for (const DevelopmentField& field : kDevelopmentFields) {
      DataHero* officer = city->m_citydev.*field.post;
      if (officer) co_await steps.logic.AddExp(*officer, kDevelopmentExp);
    }
  }
  if (!one_by_one) co_await steps.Message("MSG_SOME_DEV_COMP", cities.size());
}

int PriceOf(const CityList& cities) { return kDevelopmentPrice * static_cast<int>(cities.size()); }

// `orders` is separate from the number of cities because the callers charge differently: five
// cities cost five orders through KaifaCoroutine but one through AdviseDevelopment, for the same
// gold.
Task<> PayAndDevelop(CommandSteps& steps, CityList cities, int orders) {
  steps.logic.CloseDynUI();
  // Gold goes first, so the refresh inside UseOrders runs on the new sum. The price also has to be
  // worked out before `cities` is moved away below.
  steps.faction().gold -= PriceOf(cities);
  steps.UseOrders(orders);
  PlayEffect(EFFECT::ATTENTION);
  return DevCityList(steps, std::move(cities));
}

// Gives the one reason that ObstacleTo reports, or an empty text when nothing stands in the way.
std::string WhyNot(const DataGroup& faction, TECH_ITEM item) {
  switch (ObstacleTo(faction, item)) {
    case TechObstacle::Owned:
      return LANG::str("TIPS_TECH_OWNED");
    case TechObstacle::Prerequisite:
      return LANG::format("TIPS_TECH_NEEDS_TECH", TechData::GetItemName(TechData::GetNeedItem(item)));
    case TechObstacle::Fame:
      return LANG::format("TIPS_TECH_NEEDS_FAME", TechData::GetShengwangNeed(item), faction.Shengwang());
    case TechObstacle::OtherResearch:
      return LANG::format("TIPS_TECH_BUSY", TechData::GetItemName(faction.techdata.m_cur_research_item));
    case TechObstacle::Gold:
      return LANG::format("TIPS_TECH_NEEDS_GOLD", TechData::GetPriceNeed(item), faction.gold);
    case TechObstacle::None:
      break;
  }
  return "";
}

// Only a technology that the faction is ready for can be picked.
Task<TECH_ITEM> PickTechnology(CommandSteps& steps) {
  l1_logic& logic = steps.logic;
  // Shows the tapped item's description with its obstacle, if there is one, and allows OK only
  // when the item is ready. It captures this frame by reference, which holds because the frame
  // stays suspended until the pick ends.
  const CampaignSteps::RowTapped describe = [&](int row) {
    const TECH_ITEM item = TechData::ItemList()[row];
    logic.m_uicommoninfo.open(TechData::GetContext(item) + "\n\n" +
                              ColourText(theme::kWarning, WhyNot(steps.faction(), item)));
    logic.m_uilistv3.AllowOk(isReadytoDev(steps.faction(), item));
  };
  steps.Tip("TIPS_CMD_KEJI");
  Task<CampaignSteps::Rows> pick = steps.PickRows(Listv3Helper::FromTechlist(steps.faction()), 1, describe);
  logic.m_uilistv3.Sortable = false;
  const CampaignSteps::Rows rows = co_await pick;
  logic.Tip("");
  // Rows are looked up in ItemList both here and in `describe`, so FromTechlist must list the
  // technologies in that same order.
  co_return rows.empty() ? TECH_ITEM::NONE : TechData::ItemList()[rows.front()];
}

}  // namespace

Task<> KaifaCoroutine(CommandSteps& steps) {
  steps.Tip("TIPS_CMD_KAIFA");
  // Whole division gives the number of cities that the gold can pay for; less than the price of
  // one gives 0.
  const int affordable = steps.faction().gold / kDevelopmentPrice;
  if (affordable <= 0) co_return co_await steps.Message("MSG_NOT_ENOUGH_GOLD");
  CityList range = steps.faction().GetCities();
  std::erase_if(range, [](const DataCity* city) { return isDevFull(*city); });
  if (range.empty()) co_return co_await steps.Message("MSG_NOT_MATCH_CITY");

  // The tightest of gold, cities with room and orders: gold for seven, four cities and three
  // orders allow three. It is at least 1, since the two checks above and the test in Run rule out
  // zero.
  const int most = std::min({affordable, static_cast<int>(range.size()), steps.MyCmd()});
  steps.Tip("TIPS_NUM_CITY_SELECTION", most);
  const CityList cities = co_await steps.logic.PickCities(range, most);
  if (cities.empty()) co_return;
  steps.Tip("TIPS_CMD_KAIFA");
  const bool sure = co_await steps.Confirm("CFM_NEED_X_GOLD_TO_DEV", PriceOf(cities));
  if (sure) co_await PayAndDevelop(steps, cities, static_cast<int>(cities.size()));
}

Task<> AdviseDevelopment(CommandSteps& steps) {
  // A proposal that is not empty must imply an adviser, since Canmou() is dereferenced for the
  // question.
  const CityList cities = ProposedDevelopment(steps.faction());
  if (cities.empty()) co_return;
  const bool agreed =
      co_await steps.ConfirmAdvised(LANG::format("TLK_SURE_TO_MULTIP_DEV", PriceOf(cities), cities.size()),
                                    LANG::format("CFM_AGREE_WITH", steps.faction().Canmou()->ToColorStr()));
  if (agreed) co_await PayAndDevelop(steps, cities, 1);
}

// The adviser, if there is one, speaks against it whatever the city. Declining leaves the officer
// free to act and the order unspent.
Task<> LueduoCoroutine(CommandSteps& steps) {
  DataHero* officer = co_await steps.PickActor("TIPS_CMD_LUEDUO", "TIPS_PLEASE_SELECT_HERO_TO_ORDER");
  if (!officer) co_return;
  const bool sure = co_await steps.ConfirmAdvised(LANG::str("TLK_ADV_DONT_DO_THIS"),
                                                  LANG::format("CFM_SURE_TO_PLUNDER", officer->city->ToColorStr()));
  if (!sure) co_return;
  PlayEffect(EFFECT::FAILD);
  co_await steps.Message("MSG_POPL_DOWN", LordName(steps.faction()));
  Lueduo(*officer);
  steps.UseOrderOf(*officer);
  co_await steps.logic.AddExp(*officer, kPlunderExp);
}

Task<> MarketCoroutine(CommandSteps& steps) {
  DataGroup& faction = steps.faction();
  if (!CanMarket(faction)) co_return co_await steps.Message("MSG_MARKET_IS_CLOSED");
  if (steps.MyCmd() == 0) co_return co_await steps.ShowCmdOver();
  steps.Tip("TIPS_CMD_MARKET");
  ui_maimai& market = steps.logic.m_uimaimai;
  market.Show(faction);
  // The wait ends however the screen is closed, and YesClicked then tells whether the trade was
  // accepted.
  co_await WaitUntil([&market] { return !market.ActiveSelf(); });
  if (!market.YesClicked) co_return;
  // The market hands back totals, not differences, so they replace the faction's stores. One order
  // covers the whole visit, however much was traded.
  faction.gold = market.m_jin;
  faction.food = market.m_liang;
  faction.m_hasmarket = true;
  steps.UseOrders();
}

Task<> KejiCoroutine(CommandSteps& steps) {
  DataGroup& faction = steps.faction();
  const TECH_ITEM item = co_await PickTechnology(steps);
  if (item == TECH_ITEM::NONE) co_return;
  const std::string name = TechData::GetItemNameRichText(item);
  const int price = TechData::GetPriceNeed(item);
  // GOLD items go to StartResearch, and the question names the months they need; the others join
  // m_item_valid at once. PickTechnology allows OK only for an item that is ready, so the
  // conditions are not tested again here.
  if (TechData::GetNeedType(item) == TechData::NeedType::GOLD) {
    const bool sure = co_await steps.Confirm("CFM_SURE_TO_RESEARCH", name, price, TechData::GetMonthNeed(item));
    if (sure) StartResearch(faction, item);
    co_return;
  }
  const bool sure = co_await steps.Confirm("CFM_SURE_TO_BUY_TECH", name, price);
  if (!sure) co_return;
  faction.techdata.m_item_valid.push_back(item);
  PlayEffect(EFFECT::SUCESS);
  co_await steps.logic.Announce(LANG::format("MSG_GET_TECH", name), kTechAnnouncementSeconds);
  faction.gold -= price;
}

}  // namespace quorvel
