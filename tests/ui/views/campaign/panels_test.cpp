/*
 * Shows campaign and war panels with data from a started story and checks what the player sees and
 * what the panels report back. A test changes officers, cities or armies directly and then calls
 * Show or a refresh, because the panels take up new data at that point. Taps go through the
 * driver, and results come back as flags, handlers and selected lists. Changes to the story's own
 * objects reach whatever else reads them in the same test, so some tests work on a clone or put
 * the old values back.
 */
#include <gmock/gmock.h>

#include "core/store/datacenter.h"
#include "drivers/game/game_driver.h"
#include "engine/base/engine_log.h"
#include "ui/views/campaign/city_panel.h"
#include "ui/views/campaign/header.h"
#include "ui/views/campaign/officer_list.h"
#include "ui/views/war/officer_panel.h"
#include "ui/views/war/prebattle.h"

namespace quorvel {
namespace {

using testing::ElementsAre;

class Panels : public testing::Test {
 protected:
  // Translate is one shared instance, so the language is set once, before the first test of the
  // suite builds its game.
  static void SetUpTestSuite() { Translate::Instance().SetLang(Translate::LANGUAGE::ENG); }

  // A refused tap leaves the selection as it was; the sound tells it from a tap that was never
  // received.
  std::string_view LastSound() { return SoundManager::Instance().Effects().LastOneShot().Name(); }
  DataGroup& Faction() { return *story.GetGroupByFilter()[0]; }
  // Officers of the first faction other than its lord.
  std::vector<DataHero*> Followers() {
    // A copy of the list, so removing the lord here leaves the faction's own officers alone.
    std::vector<DataHero*> officers = Faction().GetDataHeros();
    std::erase_if(officers, [](const DataHero* hero) { return hero->isMaster(); });
    return officers;
  }

  // The order matters: the story and the canvas are both taken from the game, which must exist
  // first.
  GameDriver game;
  DataStory& story = game.StartBareStory(1);
  Node& canvas = game.stage().Canvas();
};

TEST_F(Panels, TheCityPanelLeavesAMissingGovernorAndLordBlank) {
  auto& panel = canvas.Add<l1_ui_cityinfo>("city_panel");
  DataCity& city = *Faction().GetCities()[0];
  DataHero* governor = city.m_taishou;
  ASSERT_NE(governor, nullptr);
  panel.Show(&city);
  // Held across the later calls of Show, which recolour this same image.
  const Image& head = game.Get<ui_headimg>("city_panel/head").Head;
  EXPECT_EQ(game.TextOf("city_panel/governor_name"), governor->Name());
  EXPECT_EQ(game.TextOf("city_panel/lord"), Faction().Master()->Name());
  EXPECT_EQ(head.color, kWhite);

  // The city belongs to the story and is no copy, so its owner and governor are kept aside and put
  // back below.
  DataGroup* owner = std::exchange(city.m_group, nullptr);
  city.m_taishou = nullptr;
  panel.Show(&city);
  // The joined text is empty only if both parts are.
  EXPECT_EQ(game.TextOf("city_panel/governor_name") + game.TextOf("city_panel/lord"), "");
  EXPECT_EQ(head.color, kBlack);
  city.m_group = owner;
  city.m_taishou = governor;
  panel.Show(nullptr);
  EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(Panels, TheOfficerPanelDashesTheLoyaltyOfLordsAndFreeOfficersAndGreysLockedSkills) {
  auto& panel = canvas.Add<l1_ui_heroinfo>("officer_panel");
  panel.Show(*Faction().Master());
  EXPECT_EQ(game.TextOf("officer_panel/loyalty"), "-");

  DataHero officer = Followers().front()->Clone();
  // The loyalty shown depends on the group: with one the officer's 77 appears, and without one,
  // further down, a dash.
  officer.group = Followers().front()->group;
  officer.zhong = 77;
  officer.guanzhiid = 0;
  officer.skills = {SKILL::HUOJI, SKILL::FUBING, SKILL::HUNLUAN};
  officer.skill_valid = 2;
  panel.Show(officer);
  EXPECT_EQ(game.TextOf("officer_panel/loyalty"), "77");
  EXPECT_EQ(game.TextOf("officer_panel/office"), "--");
  for (int slot = 0; slot < kSkillLevels; ++slot) {
    const Node& skill = game.Get<Node>(Format("officer_panel/skill_{0}", slot));
    EXPECT_EQ(skill.grey, slot >= 2) << slot;
    EXPECT_EQ(game.TextOf(Format("officer_panel/skill_{0}/name", slot)) == "??", slot >= 2) << slot;
  }
  officer.group = nullptr;
  panel.Show(officer);
  EXPECT_EQ(game.TextOf("officer_panel/loyalty"), "-");
}

TEST_F(Panels, TheOfficerPanelGivesNoAgeToOneNotYetBorn) {
  auto& panel = canvas.Add<l1_ui_heroinfo>("officer_panel");
  DataHero officer = Followers().front()->Clone();
  officer.state = HEROSTATE::DAIMING;
  const struct {
    int born_after;
    // The age is the story's year less the birth year: 30 years back gives 30, this year gives 0,
    // and a birth still to come gives a dash instead of a negative number.
    const char* age;
  } cases[] = {{-30, "30"}, {0, "0"}, {1, "-"}, {46, "-"}};
  for (const auto& [born_after, age] : cases) {
    officer.byear = story.Year() + born_after;
    panel.Show(officer);
    EXPECT_EQ(game.TextOf("officer_panel/age"), age) << born_after;
  }
}

TEST_F(Panels, TheHeaderCountsNoNegativeCommandsAndFoldsOnlyInLandscape) {
  const LogCapture log;
  auto& header = canvas.Add<l1_ui_groupinfo>("header");
  // The count is raised to 0 for display and the value received goes to the log. The folded
  // summary further down shows the same corrected 0.
  header.SetCmdNum(-1, 7);
  EXPECT_EQ(game.TextOf("detail/commands"), "0/7");
  EXPECT_TRUE(log.Contains("cmd:(-1/7) <0 err"));
  header.SetTime(190, 13);
  EXPECT_THAT(game.TextOf("detail/time"), testing::HasSubstr("err"));

  game.stage().SetPortrait(false);
  game.Tap("header/detail");
  EXPECT_TRUE(game.Shown("header/summary") && !game.Shown("header/detail"));
  EXPECT_EQ(game.TextOf("summary/commands"), "×0");
  game.stage().SetPortrait(true);
  // Turning to portrait unfolds the header by itself within a frame, and it can no longer be
  // tapped to fold.
  game.Frames();
  EXPECT_TRUE(game.Shown("header/detail") && !game.Shown("header/summary"));
  EXPECT_FALSE(game.CanTap("header/detail"));
}

TEST_F(Panels, TheOfficerListIsCaptionedAndChoosesWithinItsBounds) {
  auto& detail = canvas.Add<l1_ui_heroinfo>("officer_panel");
  auto& list = canvas.Add<l1_ui_herolist>("officers", detail);
  const std::vector<DataHero*> officers = Followers();
  ASSERT_GE(officers.size(), 3u);
  // Cells are named by the officer's id, not by position in the list.
  const auto cell = [&](int i) { return Format("officers/officer_{0}", officers[i]->id); };

  list.Show(officers, 1, 1, false);
  for (const char* key : {"NAME", "ZHENXING", "WU", "XUNLIAN"}) {
    EXPECT_THAT(game.TextOf("officers/captions"), testing::HasSubstr(LANG::str(key))) << key;
  }
  EXPECT_FALSE(game.Shown("officers/ok"));
  game.Tap(cell(0));
  EXPECT_TRUE(game.Shown("officer_panel") && game.Shown("officers/ok"));
  // A second tap would take the only choice away and fall below the minimum of one, so it is
  // refused and the officer stays selected.
  game.Tap(cell(0));
  EXPECT_EQ(LastSound(), "audio/ui/faild");
  EXPECT_THAT(list.SelectedHeroList, ElementsAre(officers[0]));

  list.Show(officers, 1, 2, true);
  EXPECT_FALSE(game.Shown("officers/back"));
  // Officers 2 and 0 fill the maximum of two, so officer 1 is refused. Tapping officer 2 again
  // then releases him, which leaves one and is still within the bounds.
  game.Tap(cell(2)).Tap(cell(0)).Tap(cell(1));
  EXPECT_EQ(LastSound(), "audio/ui/faild") << "a third is one too many";
  game.Tap(cell(2));
  EXPECT_THAT(list.SelectedHeroList, ElementsAre(officers[0]));
  std::vector<DataHero*> accepted;
  // Copies the list, since the reference belongs to the caller and the picker closes straight
  // after the choice.
  list.OnBtnOk = [&](const std::vector<DataHero*>& chosen) { accepted = chosen; };
  game.Tap("officers/ok");
  EXPECT_TRUE(list.YesClicked && !list.ActiveSelf() && !detail.ActiveSelf());
  EXPECT_THAT(accepted, ElementsAre(officers[0]));

  const LogCapture log;
  // With these bounds the list is only for looking: a tap is reported, but nothing is selected and
  // no OK button appears.
  list.Show({officers[0], officers[1]}, 0, -1, false);
  game.Tap(cell(1));
  EXPECT_TRUE(list.HeroClicked && list.SelectedHeroList.empty() && !game.Shown("officers/ok"));
  // Officer 2 is not among the two listed, so he is logged as an error.
  list.SetSelectedHero({officers[2]});
  EXPECT_TRUE(log.Contains(Format("setselecthero err:{0}", officers[2]->id)));
}

TEST_F(Panels, TheFormationPickerPagesByTwelveAndOpensOnTheCurrentOnesPage) {
  auto& picker = canvas.Add<ui_zhenxing>("formations");
  DataHero hero = Followers().front()->Clone();
  for (const auto& [known, pages] : {std::pair{25, 3}, {24, 2}, {12, 1}}) {
    hero.formatlist.clear();
    for (int id = 1; id <= known; ++id) hero.formatlist.push_back(id);
    hero.format = known;
    picker.Open(hero);
    EXPECT_EQ(game.Shown("formations/pager"), pages > 1) << known;
    // The current formation is the last one known, so the last page must open. With 25 known that
    // is page 3, starting at 2 * 12 + 1 = 25, and formation 24 must be out of sight.
    const int first_shown = (pages - 1) * 12 + 1;
    EXPECT_TRUE(game.Shown(Format("formation_{0}/mark", known))) << known;
    EXPECT_TRUE(game.Shown(Format("formation_{0}", first_shown)) &&
                !game.Shown(Format("formation_{0}", first_shown - 1)))
        << known;
  }
}

// The two waves and the food that the player's armies need, as the campaign shows them before a war.
TEST_F(Panels, ThePreBattleScreenSplitsTheWavesAndWarnsOfTooLittleFood) {
  auto& table = canvas.Add<ui_listv3>("list");
  auto& formations = canvas.Add<ui_zhenxing>("formations");
  auto& preview = canvas.Add<ui_l2mapview>("battlefield_preview");
  auto& screen = canvas.Add<ui_prebattle>("prebattle", table, formations, preview);
  DataGroup& own = Faction();
  DataGroup& foe = *story.GetGroupByFilter()[1];
  DataBattle war;
  war.m_groupa_id = own.id;
  war.m_groupb_id = foe.id;
  war.m_defend_city = foe.GetCities()[0];
  const std::vector<DataHero*> officers = Followers();
  ArmyList armies = {war.NewArmy(*officers[0]), war.NewArmy(*officers[1])};
  // Moves the second army into the second wave; the first keeps its default and stays in the
  // first.
  armies[1]->m_daystowar = 2;
  war.m_groupb_armylist = {war.NewArmy(*foe.Master())};
  // Set after the armies were made, so the totals below must come from the officers as they are
  // when the screen is filled.
  officers[0]->soldier = 1000;
  officers[1]->soldier = 2000;

  screen.Show(war, own);
  // No armies have been handed over yet, so there is nothing to confirm.
  EXPECT_FALSE(game.CanTap("prebattle/ok"));
  own.food = 1000000;
  screen.SetHero(armies);
  EXPECT_EQ(game.TextOf("first/attacker"), LANG::format("ARMY_STATICS", 1000, 1));
  EXPECT_EQ(game.TextOf("second/attacker"), LANG::format("ARMY_STATICS", 2000, 1));
  EXPECT_EQ(game.TextOf("total/attacker"), LANG::format("ARMY_STATICS", 3000, 2));
  EXPECT_EQ(game.TextOf("army_1/name"), officers[1]->Name());
  EXPECT_EQ(game.TextOf("army_2/name"), "");
  EXPECT_TRUE(game.CanTap("prebattle/ok"));

  // Worked out by the screen from the armies it was given, so it can be read only after SetHero.
  const int need = war.m_groupa_bingliang;
  ASSERT_GT(need, 0);
  const Text& food = game.Get<Text>("prebattle/food");
  // One below the need and exactly the need: holding just enough already counts as enough.
  // RefreshUI is called because the food is changed behind the screen's back.
  for (const auto& [held, enough] : {std::pair{need - 1, false}, {need, true}}) {
    own.food = held;
    screen.RefreshUI();
    EXPECT_EQ(food.style.color == kWhite, enough) << held << " against " << need;
  }
  // The loop ended with the food held equal to the need, so both figures are the same.
  EXPECT_EQ(food.text, LANG::format("NEED_FOOD", need, need));

  game.Tap("prebattle/battlefield");
  EXPECT_TRUE(screen.L2MapviewClicked);
  const std::string legend = game.TextOf("battlefield_preview/legend");
  for (const DataCity* link : war.m_defend_city->m_citylink) EXPECT_THAT(legend, testing::HasSubstr(link->Name()));
  EXPECT_THAT(legend, testing::HasSubstr(LANG::str("DEFENDER_POS")));
  // The preview is closed first, then the enemy's armies are opened in the shared table, one row
  // for the one army.
  game.Tap("battlefield_preview/ok").Tap("prebattle/enemy");
  EXPECT_TRUE(screen.EnemyDetailClicked && table.ActiveSelf());
  EXPECT_EQ(table.m_celllist->RowCount(), 1);
}

}  // namespace
}  // namespace quorvel
