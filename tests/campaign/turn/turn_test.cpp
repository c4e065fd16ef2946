/*
 * Plays turns in the real campaign scene and checks who may command next and what happens between
 * a battle and that turn. Tests of wars stage a finished one, adjust its armies, and then enter
 * the scene with a battle as the reason, upon which reports, captives and successions are worked
 * through. `PlayUntil` clicks routine boxes away and stops at the dialog that the test wants to
 * answer itself. The story, the queue and the run modes have to be set before the scene is
 * entered. The last test leaves the fixture aside and has a `Spectator` play whole games.
 */
#include <gmock/gmock.h>

#include "campaign/rules/faction_changes.h"
#include "campaign/rules/officer_changes.h"
#include "campaign/rules/personnel.h"
#include "campaign/rules/war.h"
#include "campaign/support/spectator.h"
#include "campaign/turn/computer_turn.h"
#include "campaign/turn/succession.h"
#include "core/records/record_json.h"
#include "core/store/datacenter.h"
#include "core/store/run_mode.h"
#include "engine/base/engine_log.h"
#include "engine/base/random.h"

namespace quorvel {
namespace {

using enum L1_INTERRUPT;

// Factions 1 and 2 each hold one city.
class Turn : public testing::Test {
 protected:
  Turn() {
    for (const char* scene : {"startscene", "l2map"}) game.stage().RegisterScene(scene, [](Node&) {});
  }
  ~Turn() override {
    // The run modes are static and would otherwise carry over from a test that sets them into the
    // next.
    RunMode::l1_test = RunMode::dev = false;
    EXPECT_THAT(log.errors, testing::IsEmpty());
  }

  DataGroup& group(int id) { return *story.GetGroup(id); }
  // This is wherever the lord stands at the moment of the call. Once he moves it gives another
  // city, so tests that need the old one keep a reference.
  DataCity& capital(int id) { return *group(id).Master()->city; }
  // Comes back from a battle in the turn of a human faction.
  void ComeBack(int human) {
    // The war must be staged before this, because entering the scene starts the handling of the
    // battle.
    group(human).isplayer = true;
    story.player.groupid = human;
    EnterCampaign(game, BATTLE_PLAYER);
  }
  void PickFirstRow() {
    PlayUntil(game, [&] { return game.CanTap("list/row_0"); });
    // The choice comes before any command, so the command bar must be hidden while the table is
    // open.
    EXPECT_FALSE(game.Shown("command_bar"));
    game.Tap("list/row_0").Tap("list/ok");
  }
  void ExpectSoundTurnOf(int id) {
    EXPECT_EQ(PlayUntilIdle(game).CurGroup(), &group(id));
    DbgDataCheck(story);
  }

  // The story is set up through `game` and so must follow it. The log comes last and captures from
  // the end of the setup onwards.
  GameDriver game;
  DataStory& story = SetUpCampaign(game, 2, {});
  LogCapture log;
};

TEST_F(Turn, NoHumanLosesHisTurnToASaveAndLoad) {
  group(1).isplayer = group(2).isplayer = true;
  EnterCampaign(game, NEW);
  EXPECT_EQ(PlayUntilIdle(game).CurGroup()->id, 1);
  // A number set by hand, so that the check after loading shows that the commands left were kept
  // and not dealt out afresh.
  story.SetCmdNum(2);
  Datacenter& store = Datacenter::Instance();
  ASSERT_TRUE(store.Save(1) && store.SelectStory(1, false) && store.ActiveStory(false));
  l1_logic& logic = EnterCampaign(game, LOAD);
  EXPECT_EQ(PlayUntilIdle(game).CurGroup()->m_cmdnum, 2);

  std::vector<std::pair<int, int>> turns;
  for (int turn = 0; turn < 2; ++turn) {
    logic.EndTurn();
    const int faction = PlayUntilIdle(game).CurGroup()->id;
    turns.emplace_back(logic.story().MonthGone(), faction);
  }
  // Faction 2 still gets its turn in month 0, and faction 1 is next only in month 1.
  EXPECT_THAT(turns, testing::ElementsAre(std::pair(0, 2), std::pair(1, 1)));
}

TEST_F(Turn, WhenTheQueuedAttackerIsGoneTheOthersStillPlayAndThenTheHuman) {
  group(1).isplayer = true;
  // With its officers dead faction 2 cannot go on, although it stands first in the queue below.
  for (DataArmy* army : StageWar(capital(2), capital(1), false).m_groupa_armylist)
    army->m_hero->state = HEROSTATE::DEAD;
  l1_ai::group_que = {2, 4};
  EnterCampaign(game, BATTLE_AI);
  ExpectSoundTurnOf(1);
  EXPECT_EQ(story.GetGroup(2), nullptr);
  // Commands dealt to faction 4 show that its turn came, and a month count of 0 that the human
  // plays in the same month.
  EXPECT_GT(group(4).m_cmdnum_max, 0);
  EXPECT_EQ(story.MonthGone(), 0);
}

TEST_F(Turn, AHumanWinnerJudgesTheCaptivesAndChoosesWhoStays) {
  DataCity& prize = capital(2);
  DataHero& lord = *group(2).Master();
  DataBattle& war = StageWar(capital(1), prize, true);
  // Only the lord is captured; the other defenders stay free.
  for (DataArmy* army : war.m_groupb_armylist) army->m_underarrest = army->m_hero == &lord;
  ComeBack(1);
  PlayUntil(game, [&] { return game.Shown("captive"); });
  const ui_proczhanfu& dialog = l1_logic::Instance()->m_proczhanfu;
  // A captured lord cannot be recruited, so that button is disabled. The one tapped next leads to
  // his death, which is checked at the end.
  EXPECT_FALSE(dialog.m_btndengyong->interactable);
  game.Tap(PathOf(*dialog.m_btnchuzhan));
  // While the winner chooses who stays, the city is empty on the map, and nobody says that it is his.
  const std::string taken = LANG::format("HAPPEN_CITY_OCCPUT", prize.Name(), group(1).Master()->Name());
  PlayUntil(game, [&] { return game.CanTap("list/row_0"); });
  const std::string marker = Format("city_{0}", prize.id);
  // The marker shows 0 until the choice is confirmed, and afterwards the soldiers of those who
  // stay.
  EXPECT_EQ(game.TextOf(marker + "/soldiers"), "0");
  EXPECT_FALSE(game.Says(taken));
  game.Tap("list/row_0").Tap("list/ok");
  PlayUntil(game, [&] { return game.Says(taken); });
  EXPECT_EQ(prize.m_groupid, 1);
  EXPECT_EQ(game.TextOf(marker + "/soldiers"), std::to_string(prize.GetShibing(true)));
  PickFirstRow();  // the lord has moved, so his old city needs a governor
  ExpectSoundTurnOf(1);
  EXPECT_TRUE(lord.Dead());
  // One row was picked, so one officer stays in the city.
  EXPECT_EQ(std::pair(prize.m_groupid, prize.m_herolist.size()), std::pair(1, size_t{1}));
}

TEST_F(Turn, AVideoForACaptiveOffersTheChanceThatHisRecruitmentThenHas) {
  RunMode::dev = true;  // a video is always ready
  DataBattle& war = StageWar(capital(1), capital(2), true);
  DataHero* captive = nullptr;
  for (DataArmy* army : war.m_groupb_armylist) {
    // Marks the first defender who is not a lord and nobody after him, so the dialog is about this
    // captive.
    army->m_underarrest = !captive && !army->m_hero->isMaster();
    if (army->m_underarrest) captive = army->m_hero;
  }
  ASSERT_TRUE(captive);
  ComeBack(1);
  PlayUntil(game, [&] { return game.Shown("captive"); });
  // Repeats the sum behind the dialog: a result of 30 gives a chance of 70 and an offer of 80,
  // while 5 gives 95 and an offer held at 99.
  const int chance = std::clamp(100 - PreCalcDengyong(*group(1).Master(), *captive, 0), 0, 99);
  game.Tap(PathOf(*l1_logic::Instance()->m_proczhanfu.m_btnreward));
  PlayUntil(game, [&] { return game.Shown("confirm"); });
  const std::string offer = LANG::format("REWARD_INCREASE_ZHANFU_DENGYONG_RATE", chance, std::min(chance + 10, 99));
  EXPECT_THAT(game.TextOf("confirm"), testing::HasSubstr(offer));
}

TEST_F(Turn, TheBattleReportShowsOverTheHeaderOfTheFactionThatFought) {
  StageWar(capital(1), capital(2), true);
  ComeBack(1);
  PlayUntil(game, [&] { return game.Shown("report"); });
  EXPECT_EQ(game.TextOf("header/detail/facts/title/lord"), group(1).Master()->Name());
}

TEST_F(Turn, TheBattleReportNamesTheWinnerAndHowTheBattleEnded) {
  // The three cases run on one story, each with a newly staged war. The third has no recorded
  // ending, and its report must leave that line out.
  for (const auto& [won, end, ending] :
       {std::tuple{true, std::optional(BattleEnd::CASTLE_TAKEN), "The attackers took every castle."},
        {false, std::optional(BattleEnd::OUT_OF_DAYS), "Thirty days passed and the city held."},
        {false, std::optional<BattleEnd>{}, ""}}) {
    DataBattle& war = StageWar(capital(1), capital(2), won);
    war.m_end = end;
    ComeBack(1);
    PlayUntil(game, [&] { return game.Shown("report"); });
    const DataHero& winner = *group(won ? 1 : 2).Master();
    EXPECT_EQ(game.TextOf("report/winner"), winner.Name() + " has won the battle!");
    EXPECT_EQ(end ? game.TextOf("report/ending") : "", ending);
    EXPECT_EQ(game.Shown("report/ending"), end.has_value());
  }
}

// The defenders' second army was still on its way when the city fell, and their first was routed but got away.
TEST_F(Turn, TheBattleReportCountsWhatTookTheFieldAndWhatBecameOfTheBeaten) {
  for (DataHero* hero : capital(1).m_herolist) hero->soldier = 3000;
  for (DataHero* hero : capital(2).m_herolist) hero->soldier = 2000;
  DataBattle& war = StageWar(capital(1), capital(2), true);
  const ArmyList attackers = war.m_groupa_armylist, defenders = war.m_groupb_armylist;
  // Stops the test before the second army of a side is used.
  ASSERT_GE(attackers.size(), 2u);
  ASSERT_GE(defenders.size(), 2u);
  // The losses are set after the staging, when the armies have already been formed at full
  // strength. The first attacker began with 3000, has 2500 left and 100 wounded, so 400 fell; of
  // the first defender's 2000 there are 400 wounded and 1600 fallen.
  attackers[0]->m_hero->soldier = 2500;
  attackers[0]->m_shangbing = 100;
  // Days on the way together with a place on the field mean an army that arrived late. The second
  // defender has the days but is given no place, so he counts as never arrived.
  attackers[1]->m_daystowar = 5;
  attackers[1]->m_gridxy = {2, 3};
  defenders[0]->m_hero->soldier = 0;
  defenders[0]->m_shangbing = 400;
  defenders[0]->m_dead = true;
  defenders[1]->m_daystowar = 10;
  const int a = static_cast<int>(attackers.size()), d = static_cast<int>(defenders.size());
  ComeBack(1);
  PlayUntil(game, [&] { return game.Shown("report"); });

  const auto row = [&](const std::string& line) {
    return std::pair(game.TextOf("report/" + line + "/attacker"), game.TextOf("report/" + line + "/defender"));
  };
  using Figures = std::pair<std::string, std::string>;
  const auto figures = [](int attacker, int defender) {
    return Figures(Format("{0}", attacker), Format("{0}", defender));
  };
  // With two armies on each side the rows read 3000 and 2000 at the start, 3000 and 0 later, 0 and
  // 2000 never, and 6000 and 2000 in total.
  EXPECT_EQ(row("soldiers"), figures(3000 * (a - 1), 2000 * (d - 1)));
  EXPECT_EQ(row("later"), figures(3000, 0));
  EXPECT_EQ(row("never"), figures(0, 2000));
  EXPECT_EQ(row("total"), figures(3000 * a, 2000 * (d - 1)));
  // Fallen, wounded and those still with their officers make the total, without the army that never came.
  EXPECT_EQ(row("dead"), figures(400, 1600));
  EXPECT_EQ(row("wounded"), figures(100, 400));
  // The beaten defender is marked dead as an army but not as a captive, which makes him the one
  // who fled.
  EXPECT_EQ(row("fled"), figures(0, 1));
  EXPECT_FALSE(game.Shown("report/ally") || game.Shown("report/allied"));
}

TEST_F(Turn, AFallenWinnerIsSucceededBeforeTheCaptivesAreJudged) {
  DataHero& lord = *group(1).Master();
  DataHero& ally = *group(4).Master();
  DataBattle& war = StageWar(capital(1), capital(2), true);
  war.m_allya_armylist = {war.NewArmy(ally)};
  // Both lords on the winning side are dead while captives wait for a judge. The human is faction
  // 3, which took no part, so both successions must happen without his help.
  lord.state = ally.state = HEROSTATE::DEAD;
  for (DataArmy* army : war.m_groupb_armylist) army->m_underarrest = true;
  ComeBack(3);
  ExpectSoundTurnOf(3);
  for (int id : {1, 4}) EXPECT_EQ(group(id).Master()->state, HEROSTATE::JUNZHU);
}

TEST_F(Turn, ACaptiveJoinsTheWinningLordWhenTheDefendedCityIsLeftEmpty) {
  RunMode::l1_test = true;  // the fates stand as staged
  DataCity& outpost = *story.GetCitiesByGroup(0).front();
  // One officer of faction 1 holds the empty city alone; his death below leaves it without anybody
  // although the attack failed.
  HeroMove(*capital(1).m_herolist.back(), outpost);
  DataBattle& war = StageWar(capital(2), outpost, false);
  war.m_groupb_armylist.front()->m_hero->state = HEROSTATE::DEAD;
  DataArmy& captive =
      **std::ranges::find_if(war.m_groupa_armylist, [](auto* army) { return !army->m_hero->isMaster(); });
  captive.m_underarrest = true;
  captive.m_zhanfustate = ZHANFU_STATE::JOIN;
  ComeBack(3);
  ExpectSoundTurnOf(3);
  // The defended city has no officer left to receive the captive, so he goes to the city of the
  // winning lord.
  EXPECT_EQ(captive.m_hero->city, &capital(1));
}

TEST_F(Turn, TheCommandBarStaysAwayWhileAHumanChoosesHisNewLord) {
  DataHero& lord = *group(1).Master();
  group(1).isplayer = true;
  l1_logic& logic = EnterCampaign(game, NEW);
  // The command bar is up before the lord's death is played, so `PickFirstRow` proves that it goes
  // away for the choice.
  PlayUntilIdle(game);
  logic.StartRoutine([&] { return OnHereDead(logic, lord); });
  PickFirstRow();
  ExpectSoundTurnOf(1);
  EXPECT_NE(group(1).Master(), &lord);
}

TEST_F(Turn, LosingTheLastCityEndsTheGame) {
  for (DataArmy* army : StageWar(capital(2), capital(1), true).m_groupb_armylist) army->m_hero->state = HEROSTATE::DEAD;
  ComeBack(1);
  PlayUntil(game, [&] { return game.Says(LANG::str("MSG_GAME_OVER")); });
  game.Tap("msgbox").UntilScene("startscene");
  // A lost game returns to the start scene as a won one does, but must not enter the list of
  // passed stories.
  EXPECT_TRUE(Datacenter::Instance().StoryPassedList.empty());
}

TEST_F(Turn, TheLastFactionWinsTheStory) {
  for (DataGroup* rival : story.Groups()) {
    if (rival->id == 1) continue;
    // The officers leave their faction before it is removed, so none is left serving a faction
    // that no longer exists.
    for (DataHero* hero : rival->GetDataHeros()) HeroGoHome(*hero);
    GroupDead(*rival);
  }
  group(1).isplayer = true;
  EnterCampaign(game, NEW);
  PlayUntil(game, [&] { return game.Scene() == "startscene"; });
  // The entry is the id of the story that the fixture started, 2.
  EXPECT_THAT(Datacenter::Instance().StoryPassedList, testing::ElementsAre(2));
}

std::string PlayedDocument(uint64_t seed) {
  Spectator spectator(2, seed);
  spectator.Watch(14);
  spectator.SaveAndReload();
  EXPECT_THAT(spectator.findings, testing::IsEmpty());
  // Attacks on cities without a faction count as attacks too, so there must be more attacks than
  // wars over a run of this length.
  EXPECT_GT(spectator.attacks, spectator.wars) << "the attacks are not all watched";
  return spectator.SavedGame();
}

TEST(Campaign, ASeedGivesOneGameWhichSurvivesSavingAndLoading) {
  const std::string game = PlayedDocument(7);
  // The same seed must give the same saved game twice, and another seed a different one, which
  // shows that the seed has an effect. Comparing inside `EXPECT_TRUE` keeps whole saved games out
  // of the failure message.
  EXPECT_TRUE(PlayedDocument(7) == game);
  EXPECT_FALSE(PlayedDocument(8) == game);
}

}  // namespace
}  // namespace quorvel
