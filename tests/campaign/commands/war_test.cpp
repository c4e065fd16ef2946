/*
 * Plays attacks from the choice of a target through the preparation screen to the start of the
 * battle, and also covers the layout and the formation picker of that screen. The fixture replaces
 * the battle scene with an empty one, so the battle stays as it was handed over and can be
 * compared. UntilBattle waits for that scene and returns the story's battle. Tests without a
 * battle back out of the screen or let the city fall.
 */
#include "campaign/commands/small_campaign.h"
#include "campaign/rules/diplomacy.h"
#include "campaign/rules/entry_reason.h"
#include "campaign/rules/officer_changes.h"
#include "core/services/preference.h"
#include "ui/views/war/prebattle.h"

namespace quorvel {
namespace {

class War : public SmallCampaign {
 protected:
  War() {
    game.stage().RegisterScene("l2map", [](Node&) {});
  }
  DataBattle& UntilBattle() {
    // The battle pointer is read after the scene change, when the preparation has been handed
    // over.
    game.UntilScene("l2map");
    return *story().m_battle;
  }
};

TEST_F(War, AnAttackWithAnAllyIsPaidForAndHandedToTheBattle) {
  relation(1, 3).jmm = 6;
  Play("military menu/7");
  // Of the neighbours of city 2, city 1 is the player's own, 3 is empty and 6 belongs to the ally,
  // which leaves 4.
  EXPECT_EQ(Offered(), std::vector{4}) << "an ally is no target";
  Play("@4");
  // Without an army there is nothing to march with.
  EXPECT_FALSE(game.CanTap("prebattle/ok"));
  Play("choose_armies #14 #13 list/ok ask_allies #31 list/ok");
  EXPECT_TRUE(Says("talk", LANG::format("TLK_MENGJUN_WAR_CONDITION_1", Name(11), 2000, 6000)));
  Play("confirm/ok talk");
  EXPECT_EQ(faction().gold, 10000) << "nothing is paid before the march";
  Play("prebattle/ok");

  const DataBattle& battle = UntilBattle();
  EXPECT_EQ(CampaignEntry::m_interrupt, L1_INTERRUPT::BATTLE_PLAYER);
  // 6 food a day for 30 and for 25 days; the defenders eat 3.5 a day for 30, 30 and 25 days.
  EXPECT_EQ(std::pair(battle.m_groupa_bingliang, battle.m_groupb_bingliang), std::pair(330, 297));
  // The player pays the ally 2000 gold and 6000 food and takes 330 food along: 20000 - 6000 - 330
  // = 13670. The defender pays its own 297, from 297.5 cut down.
  EXPECT_EQ(std::tuple(faction().gold, faction().food, faction(2).food), std::tuple(8000, 13670, 19703));
  EXPECT_EQ(std::pair(faction(3).gold, faction(3).food), std::pair(12000, 26000));
  // The first total is the player's two officers with 1000 each, the second the ally's one officer
  // with 6000.
  EXPECT_EQ(battle.m_groupa_init_shibing, (DataBattle::Totals{2000, 6000}));
  EXPECT_EQ(std::tuple(hero(13).acted, hero(15).acted, relation(1, 2).hate, city(4).hasbattle, faction().m_cmdnum),
            std::tuple(true, false, 60, true, 4));
}

TEST_F(War, AnAllyThatRefusesOrIsNotPaidStaysHome) {
  relation(1, 3).jmm = 6;
  Play("military menu/7 @4 choose_armies #14 list/ok");
  // The changes made between the calls stay in force, so the later answers also show which reason
  // comes first: hatred before an alliance with the target, and that before too few soldiers.
  const auto ask = [&](const std::string& steps, const char* answer) {
    Play("ask_allies #31 list/ok " + steps);
    Read("talk", answer, Name(31));
  };
  ask("confirm/back", "TLK_MENGJUN_WAR_DISAGREE_RSP_1");
  // One short of the 2000 that the ally asks.
  faction().gold = 1999;
  ask("confirm/ok", "TLK_MENGJUN_WAR_DISAGREE_RSP_2");
  for (const int id : {31, 32, 33}) hero(id).soldier = 5000;
  ask("", "TLK_MENGJUN_WAR_REJECT_3");
  SetAllianceMonths(faction(2), faction(3), 1);
  ask("", "TLK_MENGJUN_WAR_REJECT_2");
  relation(1, 3).hate = 30;
  ask("", "TLK_MENGJUN_WAR_REJECT_1");
  Play("prebattle/ok");
  EXPECT_EQ(UntilBattle().m_groupa_id_ally, 0);
  // No refused request may have taken gold.
  EXPECT_EQ(faction().gold, 1999);
}

TEST_F(War, ACityWithoutSoldiersFallsWithoutABattle) {
  // With 23 gone and 22 without soldiers, nobody in city 4 can fight.
  HeroMove(hero(23), city(5));
  hero(22).soldier = 0;
  Play("military menu/7 @4 choose_armies #15 list/ok prebattle/ok talk captive/release talk");
  // The prompts after the conquest are answered as they come, with the first row taken from a
  // list, until the command bar returns.
  game.Until([&] {
    if (game.CanTap("msgbox")) Play("msgbox");
    if (game.CanTap("list/row_0")) Play("row_0 list/ok");
    return game.CanTap("command_bar/domestic");
  });
  EXPECT_EQ(std::tuple(game.Scene(), city(4).m_groupid, faction().m_cmdnum), std::tuple("l1map", 1, 4));
}

TEST_F(War, AHumanDefenderCannotBackOutAndMustArriveInTime) {
  faction(2).isplayer = true;
  // The second choose_armies belongs to the defender, who gets the same screen after the
  // attacker's OK. Lord 21 would come from city 5 and arrive late, so he cannot defend alone.
  Play("military menu/7 @4 choose_armies #14 list/ok prebattle/ok choose_armies #21 list/ok");
  Read("msgbox", "MSG_ZHANZHENG_NEED_EARLY_HERO", 0);
  Play("list/back");
  for (const char* barred : {"prebattle/back", "prebattle/ok", "ask_allies"})
    EXPECT_FALSE(game.CanTap(barred)) << barred;
  Play("choose_armies #21 #22 list/ok prebattle/ok");
  EXPECT_EQ(UntilBattle().m_groupb_armylist.size(), 2u);
  // At 3.5 food a day, 21 eats for 25 days, 87.5 cut to 87, and 22 for 30 days, 105.
  EXPECT_EQ(faction(2).food, 20000 - 87 - 105);
}

TEST_F(War, ThePlayerAnswersAComputersAttack) {
  // Hatred, ambition and strong armies push faction 3 towards attacking, and its long alliance
  // with faction 2 leaves the player as the target.
  relation(1, 3).hate = 100;
  hero(31).yexin = 15;
  for (const int id : {31, 32, 33}) hero(id).soldier = 8000;
  for (const int id : {22, 23}) HeroJoin(hero(id), city(6));
  // Soldiers are given after the change of faction, so whatever joining does to an officer's
  // troops has no effect here.
  hero(22).soldier = hero(23).soldier = 8000;
  // Lord 21 takes over city 4 after both its officers have left, so that it still has someone of
  // faction 2.
  HeroMove(hero(21), city(4));
  SetAllianceMonths(faction(2), faction(3), 60);
  // Ends month after month and clears whatever box comes up until the defence screen opens. The
  // limit is raised because this takes several months.
  game.Until(
      [&] {
        for (const char* step : {"confirm/ok", "msgbox", "talk", "end_month"}) {
          if (game.CanTap(step)) Play(step);
        }
        return game.CanTap("choose_armies");
      },
      600);
  // Read only now, since the months that passed have changed it.
  const int food = faction().food;
  Play("choose_armies #14 list/ok prebattle/ok");
  const DataBattle& battle = UntilBattle();
  EXPECT_EQ(std::tuple(CampaignEntry::m_interrupt, battle.m_groupb_id, battle.m_groupb_armylist.front()->m_hero),
            std::tuple(L1_INTERRUPT::BATTLE_AI, 1, &hero(14)));
  EXPECT_EQ(faction().food, food - battle.m_groupb_bingliang);
  EXPECT_GT(battle.m_groupb_bingliang, 0);
}

TEST_F(War, AFormationChangedBeforeTheBattleStaysAndIsMarkedOnItsOwnPageOnly) {
  story().info.enableCustomFormat = true;
  auto& formations = story().patch.emplace().formats;
  hero(14).formatlist.clear();
  for (int id = 1; id <= 14; ++id) {
    // The copy still carries id 1, so it gets the id it is stored under.
    formations.Add(id, *story().fix->formats.Find(1)).id = id;
    hero(14).formatlist.push_back(id);
  }
  // The last of 14 formations is in use, so the picker opens on a later page and there is a
  // previous one without the mark.
  hero(14).format = 14;
  Play("military menu/7 @4 choose_armies #14 list/ok army_0/formation");
  EXPECT_TRUE(game.Shown("formation_14/mark"));
  Play("formations/previous");
  EXPECT_FALSE(game.Shown("formations/mark"));
  // Backing out of the attack does not undo the formation that was confirmed.
  Finish("formation_3 formations/ok prebattle/back");
  EXPECT_EQ(hero(14).format, 3);
}

// The call to arms fills the empty list and leaves every button free; landscape has a row for each army allowed.
TEST_F(War, TheCallToArmsStandsInTheEmptyListAndLandscapeHasARowPerArmy) {
  Play("military menu/7 @4");
  EXPECT_TRUE(Says("army_0/name", LANG::format("HAPPEN_PLEASE_SEND_SB_TO_WAR", Name(11))));
  EXPECT_FALSE(game.Shown("sysinfo"));
  EXPECT_TRUE(game.CanTap("choose_armies"));
  Play("choose_armies #14 #15 list/ok");
  EXPECT_EQ(game.TextOf("army_0/name"), Name(14));
  EXPECT_EQ(game.TextOf("army_2/name"), "");
  const auto rows_shown = [&] {
    // Counts rows from army_0 up to the first one that is not shown.
    int shown = 0;
    while (game.Shown(Format("army_{0}", shown))) ++shown;
    return shown;
  };
  EXPECT_EQ(rows_shown(), 5);
  Preference::SetScreenOrientation(DeviceHelper::ORIENTATION::LANDSCAPE);
  // Gives the screen time to lay itself out for the new orientation before the rows are counted.
  game.Frames(2);
  EXPECT_EQ(rows_shown(), ui_prebattle::m_maxhero);
  EXPECT_EQ(game.Get("army_0").Size().y, game.Get("army_9").Size().y);
  EXPECT_LT(game.Get("army_0").Size().y, 30) << "a row is a line, not a share of the height";
  EXPECT_EQ(game.TextOf("army_1/name"), Name(15));
  Preference::SetScreenOrientation(DeviceHelper::ORIENTATION::PORTRAIT);
  game.Frames(2);
  EXPECT_EQ(rows_shown(), 5);
  Finish("prebattle/back");
  Preference::SetScreenOrientation(DeviceHelper::ORIENTATION::LANDSCAPE);
  game.Frames();  // the closed screen's war is gone and must not be read again
}

// A quick double tap on OK lands its second half on the formation button of the next army, below the closed picker.
TEST_F(War, EachArmyGetsTheFormationChosenForItWhenThePickerReopensAtOnce) {
  // The two lists share no formation, so formation_4 on the screen proves that the picker now
  // belongs to 15.
  hero(14).formatlist = {1, 2};
  hero(14).format = 2;
  hero(15).formatlist = {3, 4};
  hero(15).format = 3;
  Play("military menu/7 @4 choose_armies #14 #15 list/ok army_0/formation formation_1");
  const Vec2 ok = *game.TapPoint(game.Get("formations/ok"));
  // The button lies under the open picker, so its place is taken from its rectangle instead of
  // asking where it can be tapped.
  const Vec2 next_army = game.Get("army_1/formation").CanvasRect().Centre();
  for (const Vec2 point : {ok, next_army}) {
    // All four events are queued before a frame runs, so the picker closes and reopens without a
    // frame in between.
    game.stage().input().Post({InputEvent::Kind::Press, point});
    game.stage().input().Post({InputEvent::Kind::Release, point});
  }
  game.Frames();
  ASSERT_TRUE(game.Shown("formation_4"));
  Finish("formation_4 formations/ok prebattle/back");
  EXPECT_EQ(std::pair(hero(14).format, hero(15).format), std::pair(1, 4));
}

}  // namespace
}  // namespace quorvel
