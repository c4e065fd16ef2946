/*
 * Plays the diplomacy menu from end to end on a small campaign and compares gold, food, hatred and
 * orders with figures worked out by hand. Steps go in as one string of taps, where key_10 adds one
 * zero to the typed amount and key_100 adds two, so key_1 key_2 key_100 is 1200. Random rolls are
 * queued just before the confirm that draws them. Every TEST_F starts from a fresh fixture, but
 * attempts within one test build on each other's state.
 */
#include "campaign/rules/diplomacy.h"
#include "campaign/commands/small_campaign.h"

namespace quorvel {
namespace {

using Diplomacy = SmallCampaign;

TEST_F(Diplomacy, AnAllianceIsRefusedThenMadeAndEndedForFree) {
  faction().SetCanmou(&hero(12));
  Play("diplomacy menu/1 alliance/faction #31 list/ok");
  EXPECT_FALSE(game.CanTap("alliance/ok"));
  // Hatred 10 for 6 months asks for 3000, of which 500 are given.
  Play("envoy #13 list/ok gold key_1 key_2 key_100 calc/ok alliance/ok");
  EXPECT_TRUE(Says("talk", LANG::format("TLK_ADV_JIEMENG1_MAYBE_FAIL", Name(31))));
  Play("confirm/ok");
  Read("talk", "TLK_JIEMENG1_FAIL_RESP_1");
  // A refusal takes no gold, yet it uses up the envoy and one of the five orders, which is why
  // officer 14 goes next.
  EXPECT_EQ(std::tuple(faction().gold, hero(13).acted, faction().m_cmdnum), std::tuple(10000, true, 4));

  Play("diplomacy menu/1 alliance/faction #31 list/ok envoy #14 list/ok gold key_1 key_2 key_100 calc/ok");
  Play("alliance/food key_1 key_100 calc/ok alliance/ok confirm/ok");
  Read("talk", "TLK_JIEMENG1_OK_RESP_1");
  EXPECT_EQ(std::tuple(faction().gold, faction(3).gold, faction(3).food), std::tuple(8800, 11200, 20100));
  EXPECT_EQ(std::pair(relation(1, 3).jmm, relation(1, 3).hate), std::pair(6, 0));

  Finish("diplomacy menu/2 #31 list/ok confirm/ok msgbox");
  EXPECT_EQ(std::tuple(relation(1, 3).jmm, relation(1, 3).hate, faction().m_cmdnum), std::tuple(0, 0, 3));
}

TEST_F(Diplomacy, TributeLowersHatredByTheRootOfItsWorth) {
  Play("diplomacy menu/3 tribute/faction #21 list/ok envoy #13 list/ok gold key_2 key_100 calc/ok");
  Finish("tribute/food key_1 key_100 calc/ok tribute/ok confirm/ok");
  // Gold is checked at the giver and food at the receiver: 200 leaves the one and 100 reaches the
  // other.
  EXPECT_EQ(std::tuple(relation(1, 2).hate, faction().gold, faction(2).food, faction().m_cmdnum),
            std::tuple(18, 9800, 20100, 4));
}

TEST_F(Diplomacy, TheDialogsOfferOnlyFitTargetsEnvoysAndAmounts) {
  relation(1, 3).jmm = 6;
  hero(13).acted = true;
  faction().gold = 3500;
  // The ally, faction 3, is no target for an alliance or a feud but may still receive tribute.
  // With officer 13 spent, five of six can be envoys.
  const std::pair<const char*, int> lists[] = {
      {"menu/1 alliance/faction", 1}, {"menu/3 tribute/faction", 2}, {"menu/1 envoy", 5},
      {"menu/4 revolt/city", 1},      {"menu/5 faction_a", 1},       {"menu/5 faction_a row_0 list/ok faction_b", 0}};
  for (const auto& [steps, rows] : lists) {
    Play(std::string("diplomacy ") + steps);
    EXPECT_EQ(Rows(), rows) << steps;
    BackOut(game);
  }
  // Minimum, value and maximum. An alliance gift of 800 is still there when its slider is
  // reopened, while the bribe for a revolt starts again from 0.
  const std::pair<const char*, std::vector<float>> amounts[] = {
      {"menu/1 alliance/gold key_8 key_100 calc/ok alliance/gold", {0, 800, 3500}},
      {"menu/1 alliance/food", {0, 0, 10000}},
      {"menu/1 alliance/months", {6, 6, 60}},
      {"menu/4 revolt/gold key_8 key_100 calc/ok revolt/gold", {0, 0, 3500}}};
  for (const auto& [steps, expected] : amounts) {
    Play(std::string("diplomacy ") + steps);
    const Slider& slider = game.Get<Slider>("calc/slider");
    EXPECT_EQ((std::vector{slider.Min(), slider.Value(), slider.Max()}), expected) << steps;
    BackOut(game);
  }
  city(4).SetTaishou(nullptr);
  Play("diplomacy menu/4 revolt/city");
  EXPECT_EQ(Rows(), 0) << "a city without a governor";
  city(4).SetTaishou(&hero(22));
}

TEST_F(Diplomacy, ARevoltFailsAtThePriceOfHatredOrFoundsAFaction) {
  faction().SetCanmou(&hero(12));
  hero(22).yexin = 8;
  hero(22).zhong = 30;  // with 1000 gold the chance is 0.4
  const auto propose = [&](int envoy, float roll) {
    Play(Format("diplomacy menu/4 revolt/city row_0 list/ok envoy #{0} list/ok", envoy));
    Play("revolt/gold key_1 key_10 key_100 calc/ok revolt/ok");
    EXPECT_TRUE(Says("talk", LANG::str("TLK_ADV_NORMAL")));
    GameRandom().ScriptValues({roll});
    Finish("confirm/ok talk");
  };
  propose(13, 0.41f);
  EXPECT_EQ(std::tuple(relation(1, 2).hate, faction().gold, city(4).m_groupid), std::tuple(50, 10000, 2));
  // A roll of 0.39 is under 0.4, so the 1000 is now paid. Faction 2 drops from 10000 to 5000, and
  // the new faction holds at least that half plus the bribe.
  propose(14, 0.39f);
  EXPECT_EQ(std::tuple(city(4).m_group->Master(), hero(23).groupid), std::tuple(&hero(22), 4));
  EXPECT_EQ(std::tuple(faction().gold, faction(2).gold, faction().m_cmdnum), std::tuple(9000, 5000, 3));
  EXPECT_GE(faction(4).gold, 6000);
}

TEST_F(Diplomacy, AFeudIsPaidForOnlyWhenItTakesAndCreatesTheMissingRelation) {
  // 45 more wits and 1000 gold: 0.1125 + 0.025.
  for (const float roll : {0.14f, 0.13f}) {
    // The second pass checks the first: 0.14 is above the chance of 0.1375, so no gold has gone
    // and no hatred has arisen. Then 0.13 succeeds.
    EXPECT_EQ(std::pair(GetHate(faction(2), faction(3)), faction().gold), std::pair(0, 10000));
    // The same envoy must go twice, because the chance depends on his wits.
    hero(12).acted = false;
    Play("diplomacy menu/5 faction_a #21 list/ok faction_b #31 list/ok envoy #12 list/ok");
    Play("rivalry/gold key_1 key_10 key_100 calc/ok rivalry/ok");
    GameRandom().ScriptValues({roll});
    Finish("confirm/ok talk");
  }
  EXPECT_EQ(std::tuple(relation(2, 3).hate, faction().gold, faction(2).gold, faction(3).gold, faction().m_cmdnum),
            std::tuple(30, 9000, 11000, 10000, 3));
}

}  // namespace
}  // namespace quorvel
