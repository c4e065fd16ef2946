/*
 * Runs the domestic commands, and the searches of the personnel menu, through the real screens and
 * checks what they do to cities, officers and the treasury. Random outcomes are fixed by queueing
 * integers and values that the rules then draw in order, so a queue has to match the order of the
 * draws. Many cases sit on both sides of a threshold, such as rolls of 49 and 50. The last test
 * calls the inspection rules directly, without the menus.
 */
#include "campaign/commands/small_campaign.h"
#include "campaign/rules/entry_reason.h"
#include "campaign/rules/errands.h"
#include "ui/views/campaign/campaign_map.h"

namespace quorvel {
namespace {

using Domestic = SmallCampaign;

TEST_F(Domestic, DevelopmentGrowsEachPostedFieldAndFullFieldsSpeedTheOthers) {
  city(1).shangye = city(1).nongye = 500;
  city(2).nongye = 498;
  faction().gold = 250;
  Play("domestic menu/1");
  // With two cities to choose from, nothing is selected yet, so there is nothing to agree to.
  EXPECT_FALSE(game.Shown("yesno/yes"));
  Play("@2 @1 yesno/yes confirm/ok");
  Read("msgbox", "MSG_DEV_SHANGYE", 306, 6);
  Read("msgbox", "MSG_DEV_NONGYE_MAX", 500);
  Finish("");
  const auto fields = [](DataCity& c) { return std::vector{c.shangye, c.nongye, c.zhishui, c.chengfang}; };
  // Commerce gains 6, farming stops at its cap of 500 instead of reaching 504, and the dykes gain
  // 3. The walls have no officer and stay at 200.
  EXPECT_EQ(fields(city(2)), (std::vector{306, 500, 53, 200}));  // three officers for four posts
  // Dykes go from 50 to 59, as 6 at 150% is 9. Walls go from 200 to 204, as 4.5 loses its
  // fraction.
  EXPECT_EQ(fields(city(1)), (std::vector{500, 500, 59, 204}));  // 6 and 3, at 150%
  EXPECT_EQ(faction().gold, 50);
  EXPECT_EQ(faction().m_cmdnum, 3);
  EXPECT_EQ(hero(12).exp, 50);
  EXPECT_EQ(hero(13).exp, 0);

  // With farming full, officer 15 moves to the dykes and 16 to the walls.
  faction().gold = 100;
  Finish("domestic menu/1 @2 @1 yesno/yes confirm/ok msgbox");
  EXPECT_EQ(faction().m_cmdnum, 2) << "100 gold pays for one city";
  faction().gold = 100;
  Finish("domestic menu/1 @2 yesno/yes confirm/ok msgbox");
  EXPECT_EQ(hero(15).dandang, HERO_DANDANG::DEV_FANGZAI);
  EXPECT_EQ(hero(16).dandang, HERO_DANDANG::DEV_CHENGFANG);
}

TEST_F(Domestic, ThreeCitiesAreReportedInOneMessage) {
  // City 3 is empty until officer 16 moves in, which costs the first order. The three developments
  // then take one each, leaving 1 of 5.
  Finish("military menu/5 @2 #16 list/ok @3");
  Play("domestic menu/1 @1 @2 @3 yesno/yes confirm/ok");
  Read("msgbox", "MSG_SOME_DEV_COMP", 3);
  Finish("");
  EXPECT_EQ(city(3).shangye, 306);
  EXPECT_EQ(faction().m_cmdnum, 1);
}

TEST_F(Domestic, TheAdviserOffersToDevelopSeveralCitiesForOneOrder) {
  faction().SetCanmou(&hero(12));
  faction().techdata.m_item_valid = {TECH_ITEM::KAIFA_LV1};
  story().player.month = 4;
  CampaignEntry::m_interrupt = L1_INTERRUPT::SAVE;
  game.stage().LoadSceneNow("l1map");
  // The number of lines spoken before the offer is not fixed, so talk is tapped until the question
  // appears. The line shown beside the question is left alone, since it is checked next.
  game.Until([&] {
    if (!game.Shown("confirm") && game.CanTap("talk")) Play("talk");
    return game.Shown("confirm");
  });
  EXPECT_TRUE(Says("talk", LANG::format("TLK_SURE_TO_MULTIP_DEV", 200, 2)));
  Finish("confirm/ok msgbox msgbox");
  // Both cities are paid for, 200 gold in all, but only one order is spent instead of two.
  EXPECT_EQ(std::tuple(city(1).shangye, city(2).shangye, faction().gold, faction().m_cmdnum),
            std::tuple(306, 306, 9800, 4));
}

TEST_F(Domestic, APickOnTheMapBringsAnOfferedCityIntoView) {
  auto& map = game.Get<l1_ui_map>("campaign/map");
  map.Scrolling(1, 1);
  game.Until([&] { return !map.AutoScrolling(); });
  // Both offered cities must be out of reach first, or the wait at the end would prove nothing.
  ASSERT_FALSE(game.CanTap("city_1") || game.CanTap("city_2"));
  Play("domestic menu/1");
  game.Until([&] { return game.CanTap("city_1") || game.CanTap("city_2"); });
}

TEST_F(Domestic, PlunderTradesGoodwillForGold) {
  faction().SetCanmou(&hero(12));
  Play("domestic menu/3 @1 #13 list/ok");
  EXPECT_TRUE(Says("talk", LANG::str("TLK_ADV_DONT_DO_THIS")));
  // Queued after the dialog and before the confirm that draws them. The first two are the losses:
  // goodwill falls by 15 to 45 and fame by 12 to 88.
  GameRandom().ScriptIntegers({15, 12, 3, 5});
  Finish("confirm/ok msgbox");
  EXPECT_EQ(std::tuple(city(1).minzhong, faction().shengwangbase, faction().gold, faction().food),
            std::tuple(45, 88, 10300, 19850));
  EXPECT_EQ(std::tuple(hero(13).acted, hero(13).exp, faction().m_cmdnum), std::tuple(true, 50, 4));
}

TEST_F(Domestic, TheMarketTradesOnceAMonthWithinATenthOfAllGold) {
  Play("domestic menu/4 market/mode option_1");
  Finish("market/back");
  Play("domestic menu/4");
  // The mode chosen before backing out is not remembered.
  EXPECT_EQ(game.Get<Dropdown>("market/mode").Value(), 0);
  // A tenth of the gold of all three factions, 30000 together, not of the player's own.
  EXPECT_EQ(game.Get<Slider>("market/slider").Max(), 3000);
  game.Get<Slider>("market/slider").SetValue(100);
  Finish("market/ok");
  EXPECT_EQ(std::tuple(faction().gold, faction().food, faction().m_cmdnum), std::tuple(9900, 20400, 4));
  Play("domestic menu/4");
  Read("msgbox", "MSG_MARKET_IS_CLOSED");

  // Clearing this flag opens the market again within the same month.
  faction().m_hasmarket = false;
  faction().food = 1003;
  Play("domestic menu/4 market/mode option_1");
  game.Get<Slider>("market/slider").SetValue(9999);
  Finish("market/ok");
  // Food sells at four to one and only in whole lots: 1003 gives 250 gold for 1000 food and keeps
  // 3. The 9999 set on the slider is cut to what can be sold.
  EXPECT_EQ(std::pair(faction().gold, faction().food), std::pair(10150, 3));
}

TEST_F(Domestic, TechnologiesAreResearchedOneAtATimeOrBoughtWithFame) {
  Play("domestic menu/5 row_0");
  EXPECT_FALSE(game.CanTap("list/ok")) << "too dear";
  Finish("row_6 list/ok confirm/ok");
  EXPECT_EQ(faction().techdata.m_cur_research_item, TECH_ITEM::ZHANCHE);
  EXPECT_EQ(faction().gold, 1000);

  faction().gold = 100000;
  Play("domestic menu/5 row_0");
  EXPECT_FALSE(game.CanTap("list/ok")) << "a research is under way";
  Play("row_4");
  EXPECT_FALSE(game.CanTap("list/ok")) << "too little fame";
  EXPECT_TRUE(Says("description", LANG::format("TIPS_TECH_NEEDS_FAME", 500, 70)));
  // Fame buys a technology outright even while another is being researched, so only the lack of
  // fame stood in the way. It still costs 9000 gold, but no order.
  faction().SetShengwangBase(1000);
  Finish("row_4 list/ok confirm/ok");
  EXPECT_TRUE(faction().HasTech(TECH_ITEM::CHONGCHE));
  EXPECT_EQ(std::pair(faction().gold, faction().m_cmdnum), std::pair(91000, 5));
}

TEST_F(Domestic, ASearchFindsGoodsOrNothing) {
  // Goods turn up on a roll below 50, and a kind below 0.75 makes them gold rather than food.
  const struct {
    int roll;
    float kind;
    const char* key;
    int gold, food, exp;
  } cases[] = {{49, 0.74f, "MSG_FOUND_GOLD", 299, 0, 50},
               {49, 0.75f, "MSG_FOUND_FOOD", 0, 99, 50},
               {50, 0, "MSG_FOUND_NOTHING", 0, 0, 25}};
  for (const auto& [roll, kind, key, gold, food, exp] : cases) {
    faction().gold = faction().food = hero(13).exp = hero(13).acted = 0;
    Play("personnel menu/1 @1 #13 list/ok");
    GameRandom().Seed(1);
    GameRandom().ScriptIntegers({roll, 9999});
    GameRandom().ScriptValues({kind});
    Play("confirm/ok");
    // One of the two is always 0 in these cases, so the sum is the amount found.
    Read("msgbox", key, gold + food);
    EXPECT_EQ(std::tuple(faction().gold, faction().food, hero(13).exp, hero(13).acted),
              std::tuple(gold, food, exp, true));
  }
  EXPECT_EQ(faction().m_cmdnum, 2);
}

TEST_F(Domestic, AHermitWhoIsFoundMayBeLeftAloneOrWon) {
  Play("personnel menu/1 @2 #14 list/ok");
  // A roll of 51 is just past the 50 that finds nothing, and it brings up the hermit. The second
  // integer used below decides his answer: 99 accepts, 0 refuses.
  GameRandom().ScriptIntegers({51});
  Finish("confirm/ok confirm/back");
  EXPECT_EQ(std::pair(hero(14).exp, hero(42).state), std::pair(75, HEROSTATE::YINSHI));

  Play("personnel menu/1 @2 #15 list/ok");
  GameRandom().ScriptIntegers({51, 99});
  Play("confirm/ok confirm/ok");
  Read("talk", "TLK_ACCEPT_DENGYONG");
  EXPECT_EQ(std::tuple(hero(42).groupid, hero(42).zhong, hero(42).acted, hero(15).exp), std::tuple(1, 100, true, 150));
  EXPECT_EQ(faction().gold, 10000);
}

TEST_F(Domestic, AHermitWhoRefusesStaysInTownUnaffiliated) {
  Play("personnel menu/1 @2 #15 list/ok");
  GameRandom().ScriptIntegers({51, 0});
  Play("confirm/ok confirm/ok");
  Read("talk", "TLK_REJECT_DENGYONG");
  EXPECT_EQ(std::pair(hero(42).state, hero(15).exp), std::pair(HEROSTATE::ZAIYE, 100));
}

TEST_F(Domestic, EachInspectionEventHasItsOutcomes) {
  // The order matters: these numbers are queued as the draw that picks the event.
  enum { kThief, kWife, kOldMan, kChild };
  const struct {
    int event, roll;
    const char* steps;
    // Changes from the starting values set in the loop. Goodwill is expected twice, since the
    // city's goodwill and the faction's fame move by the same amount.
    int goodwill, gold, food, reserve, exp, merit;
  } cases[] = {
      {kOldMan, 0, "confirm/ok msgbox", 6, 0, -1000, 0, 50, 0},
      {kOldMan, 0, "confirm/back msgbox", -6, 0, 0, 0, 0, 0},
      {kChild, 0, "confirm/ok msgbox", 4, -200, 0, 0, 50, 0},
      {kChild, 0, "confirm/back msgbox", -2, 0, 0, 0, 0, 0},
      {kThief, 49, "msgbox menu/1 msgbox msgbox", 4, 0, 0, 0, 50, 25},
      {kThief, 50, "msgbox menu/1 msgbox", 0, 0, 0, 0, 25, 5},
      {kThief, 49, "msgbox menu/2 msgbox", 0, 0, 0, 299, 50, 10},  // half of a band of 599
      {kThief, 50, "msgbox menu/2 msgbox msgbox", -2, 0, 0, 0, 25, 0},
      {kThief, 0, "msgbox menu/3 msgbox", -4, 0, 0, 0, 0, 0},
      {kWife, 49, "confirm/ok msgbox msgbox", 4, 0, 0, 0, 50, 25},
      {kWife, 50, "confirm/ok msgbox", 0, 0, 0, 0, 25, 10},
      {kWife, 0, "confirm/back msgbox msgbox", -4, 0, 0, 0, 0, 0},
  };
  for (const auto& [event, roll, steps, goodwill, gold, food, reserve, exp, merit] : cases) {
    SCOPED_TRACE(Format("{0} {1} {2}", event, roll, steps));
    // Starting at 60 leaves room for a change in either direction.
    city(1).minzhong = faction().shengwangbase = 60;
    faction().gold = faction().food = 5000;
    city(1).yubei = hero(13).exp = hero(13).yongming = hero(13).acted = 0;
    story().SetCmdNum(5);
    Play("domestic menu/2 @1 #13");
    GameRandom().Seed(1);
    GameRandom().ScriptIntegers({event, roll, 9999});
    Finish(std::string("list/ok ") + steps);
    EXPECT_EQ((std::vector{city(1).minzhong - 60, faction().shengwangbase - 60, faction().gold - 5000,
                           faction().food - 5000, city(1).yubei, hero(13).exp, hero(13).yongming}),
              (std::vector{goodwill, goodwill, gold, food, reserve, exp, merit}));
    EXPECT_EQ(std::pair(hero(13).acted, faction().m_cmdnum), std::pair(true, 4));
  }
}

TEST_F(Domestic, APoorFactionMeetsNoBeggarsAndASmallTownStillYieldsABand) {
  // Exactly what the child (200 gold) and the old man (1000 food) would cost, which is not enough
  // for either to appear. Only thief and wife remain, and a draw of 3 lands on the wife.
  faction().gold = 200;
  faction().food = 1000;
  GameRandom().ScriptIntegers({3});
  EXPECT_EQ(DrawInspectionEvent(faction()), InspectionEvent::Wife);
  city(1).renkou = 299;
  EXPECT_EQ(DrawConvincedThieves(hero(13)), 200);
}

}  // namespace
}  // namespace quorvel
