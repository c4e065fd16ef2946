/*
 * Drives the table views as a player would, by taps, drags and the wheel, and checks the models
 * behind them. Numbers supplies a predictable table for the view tests, where sorting and
 * scrolling move rows on screen while picks stay indexes into the caller's list. The model tests
 * read the sorted order without a view. The tests on game records start a bare story and compare
 * cells with values they have just set.
 */
#include <gmock/gmock.h>

#include "core/store/datacenter.h"
#include "drivers/game/game_driver.h"
#include "engine/base/engine_log.h"
#include "ui/toolkit/simple_table_view.h"
#include "ui/toolkit/table_view.h"
#include "ui/toolkit/tables.h"

namespace quorvel {
namespace {

using testing::ElementsAre;
using enum listv3_celllist::SORT_METHO;

// Row i is named "r<i>". Tab 1 has five wide columns, whose values fall as i rises.
TableModel Numbers(int rows) {
  auto table = std::make_shared<listv3_celllist>();
  table->m_tabs = {"one", "two"};
  // The first argument is the tab that shows the column, with -1 for both. The name therefore
  // stays in view on either tab.
  table->m_title = {listv3_atom::CreateK(-1, "name", 50, ALIGN::LEFT), listv3_atom::CreateK(0, "n", 50, ALIGN::LEFT)};
  for (const char* caption : {"a", "b", "c", "d", "e"}) {
    table->m_title.push_back(listv3_atom::CreateK(1, caption, 80, ALIGN::RIGHT));
  }
  for (int i = 0; i < rows; ++i) {
    auto& cells = table->m_celllist.emplace_back().cells;
    // Seven cells match the seven titles: name, n and a to e. The first is then overwritten with
    // the row's name.
    cells.assign(7, listv3_atom::CreateV(FormatNormal(100 - i)));
    cells[0].m_text = Format("r{0}", i);
  }
  // Confirm comes last, once the titles and rows are in place.
  table->Confirm();
  return table;
}

class Table : public testing::Test {
 protected:
  // The language is set once for the suite, before any fixture creates its stage.
  static void SetUpTestSuite() { Translate::Instance().SetLang(Translate::LANGUAGE::ENG); }
  std::string_view LastSound() { return SoundManager::Instance().Effects().LastOneShot().Name(); }

  // The order of these members matters: the driver and the view are built on the stage and are
  // destroyed before it.
  Stage stage;
  StageDriver game{stage};
  ui_listv3& view = stage.Canvas().Add<ui_listv3>("list");
};

TEST_F(Table, PicksIndexTheCallersListAfterSortingPagingAndTabChanges) {
  view.Show(Numbers(40), 2, 3);
  // Tapping header_0 leaves the order alone, so row_2 still picks 2. header_1 then sorts n
  // upwards, which brings row 39 with its value of 61 to the top.
  game.Tap("row_1").Tap("header_0").Tap("row_2");
  game.Tap("header_1").Tap("row_0");
  EXPECT_EQ(game.TextOf("row_0/cell_0"), " r39");
  EXPECT_THAT(view.SelectedCell(), ElementsAre(1, 2, 39));

  // Three picks are the limit, so the fourth is refused with a sound. LastClicked still records
  // it: the sixth row in rising order is 39 - 5 = 34.
  game.Tap("row_5");
  EXPECT_EQ(LastSound(), "audio/ui/faild");
  EXPECT_EQ(view.LastClicked, 34);

  // The second tap on row_0 takes 39 back out of the choice. Two taps on header_2 sort downwards,
  // so r0 leads again.
  game.Tap("row_0").Tap("tabs/2").Tap("right").Tap("header_2").Tap("header_2");
  // Two wheel notches scroll six rows, so row_1 shows row 6 + 1 = 7.
  game.Wheel(view.CanvasRect().Centre(), -2).Tap("row_1").Tap("ok");
  EXPECT_THAT(view.SelectedCell(), ElementsAre(1, 2, 7));
  EXPECT_TRUE(view.YesClicked);
  EXPECT_FALSE(view.ActiveSelf());
}

TEST_F(Table, OkFollowsTheAllowedNumberAndAForcedChoiceHasNoBack) {
  const LogCapture log;
  view.Show(Numbers(3), 2, 2, true);
  EXPECT_FALSE(game.Shown("back") || game.Shown("row_3") || game.CanTap("ok"));
  // Three rows allow the indexes 0 to 2, so -1 and 3 are dropped with a warning. The remaining two
  // meet the required number and OK becomes available.
  view.SetSelectedCell({-1, 2, 3, 0});
  EXPECT_THAT(log.warnings, ElementsAre("idx errL-1", "idx errL3"));
  EXPECT_TRUE(game.CanTap("ok"));

  // With no picks allowed, a tap is still noted in CellClicked but OK stays off. Leaving by back
  // yields an empty choice.
  view.Show(Numbers(3), 0, 0);
  Task<std::optional<std::vector<int>>> choice = view.Choice();
  game.Tap("row_1");
  EXPECT_TRUE(view.CellClicked);
  EXPECT_FALSE(game.CanTap("ok"));
  game.Tap("back");
  EXPECT_EQ(choice.Result(), std::nullopt);
}

TEST_F(Table, DragsMoveByWholeRowsAndColumnsAndAStateIsRestored) {
  view.Show(Numbers(40), 1, 1);
  game.Tap("tabs/2").Tap("header_1");
  const Vec2 start = game.Get("row_5").CanvasRect().Centre();
  // 31 units sideways and 15 upwards are both too short for a step, so the two indexes stay 0.
  game.Drag(start, start + Vec2{-31, 15});
  EXPECT_EQ(view.m_row_idx + view.m_col_idx, 0);
  // 64 units to the left pass two columns, from a to c, and 50 upwards pass three rows, from r39
  // to r36.
  game.Drag(start, start + Vec2{-64, 50});
  EXPECT_EQ(game.TextOf("headers"), " name\nc \nd ");
  EXPECT_EQ(game.TextOf("row_0/cell_0"), " r36");
  EXPECT_FALSE(view.CellClicked);

  const ListV3State state = view.GetState();
  // The new table has one row more than fits on screen, so 1 is the furthest it can scroll. The
  // restored row index of 3 is cut to that, while the tab and column survive.
  view.Show(Numbers(std::ssize(view.m_ui_cells) + 1), 1, 1);
  view.SetState(state);
  EXPECT_EQ(view.m_row_idx, 1);
  game.Tap("right");
  EXPECT_EQ(game.TextOf("headers"), " name\nd \ne ");
  EXPECT_FALSE(game.CanTap("right"));

  const std::size_t rows_in_portrait = view.m_ui_cells.size();
  stage.SetPortrait(false);
  // A frame must pass before the view has laid out its rows for the new orientation.
  game.Frames();
  EXPECT_GT(view.m_ui_cells.size(), rows_in_portrait);
  EXPECT_EQ(view.GetState().tabIdx, 1);
}

// The older view: OK shows or hides with the choice, a new table keeps the sort column, and drags step by 17 units.
TEST_F(Table, TheSimpleViewKeepsItsSortColumnAndStepsRowsBy17Units) {
  auto& simple = stage.Canvas().Add<ui_listv2>("simple");
  simple.Show(Numbers(40), 0, 3);
  EXPECT_FALSE(game.Shown("simple/ok"));
  game.Tap("simple/header_3");
  EXPECT_EQ(game.TextOf("simple/row_0/cell_0"), " r39") << "ascending";
  // Sorting makes the view judge the choice again, and no picks at all is within 0 to 3. Right
  // after Show, OK is hidden even though that is so.
  EXPECT_TRUE(game.Shown("simple/ok"));

  simple.Show(Numbers(40), 0, 3);
  EXPECT_FALSE(game.Shown("simple/ok"));
  game.Tap("simple/header_3");
  EXPECT_EQ(game.TextOf("simple/row_0/cell_0"), " r0") << "the column sorted last turns to descending";
  game.Tap("simple/header_3");
  EXPECT_EQ(game.TextOf("simple/row_0/cell_0"), " r39");
  game.Tap("simple/header_0");
  EXPECT_EQ(game.TextOf("simple/row_0/cell_0"), " r39") << "the first column never sorts";

  simple.Show(Numbers(40), 1, 1);
  EXPECT_FALSE(game.Shown("simple/ok"));
  game.Tap("simple/row_2");
  EXPECT_TRUE(game.Shown("simple/ok"));
  // With a limit of 0, neither a tap on a row nor a sort brings OK up.
  simple.Show(Numbers(40), 0, 0);
  game.Tap("simple/row_2").Tap("simple/header_2");
  EXPECT_FALSE(game.Shown("simple/ok"));

  const Vec2 start = game.Get("simple/row_4").CanvasRect().Centre();
  // 16 units fall short of one step, 20 give one and 40 give two, as 40 / 17 is about 2.4.
  for (const auto& [travel, rows] : {std::pair{16.f, 0}, {20.f, 1}, {40.f, 2}}) {
    const int before = simple.m_row_idx;
    game.Drag(start, start + Vec2{0, travel});
    EXPECT_EQ(simple.m_row_idx - before, rows) << travel << " units up";
  }
}

TEST(TableModel, SortsNumbersAsNumbersAndSurvivesMixedColumns) {
  // Returns the original index of each row in its sorted place, so the expectations below name
  // positions in the input.
  const auto sorted = [](const std::vector<std::string>& texts, listv3_celllist::SORT_METHO direction) {
    listv3_celllist table;
    table.m_title.resize(1);
    table.m_celllist.reserve(texts.size());
    for (const std::string& text : texts) table.m_celllist.push_back({{listv3_atom::CreateV(text)}});
    table.Confirm();
    table.SortBy(0, direction);
    std::vector<int> order;
    order.reserve(static_cast<size_t>(table.RowCount()));
    for (int i = 0; i < table.RowCount(); ++i) order.push_back(table.GetOrgIdx(i));
    return order;
  };
  // Colour tags, spaces and a plus sign do not count, so the values compare as 10, 95, 9 and -3.
  // As plain text, 10 would come before 9.
  EXPECT_THAT(sorted({"10", "<color=#00ffffff>95</color>", " +9 ", "-3"}, RAISE), ElementsAre(3, 2, 0, 1));
  // SET sorts downwards and ignores case. By character codes Bee would come last.
  EXPECT_THAT(sorted({"ant", "Bee", "cat"}, SET), ElementsAre(2, 1, 0));

  std::vector<std::string> circular;  // 9 < 10 < 1a < 9
  constexpr int kRows = 90;
  circular.reserve(kRows);
  // As 7 % 3 is 1, the three texts simply take turns, thirty rows of each.
  for (int i = 0; i < kRows; ++i) circular.push_back(std::array{"9", "10", "1a"}[i * 7 % 3]);
  const std::vector<int> order = sorted(circular, RAISE);
  // No correct order exists for such a circle, so the test asks just that each row still appears
  // exactly once.
  EXPECT_EQ(std::set(order.begin(), order.end()).size(), size_t{kRows});
}

class Tables : public testing::Test {
 protected:
  Tables() { game.StartBareStory(2); }

  static std::string Cell(const TableModel& table, int row, int column) {
    return table->m_celllist.at(row).cells.at(column).m_text;
  }

  GameDriver game;
};

TEST_F(Tables, CellsFollowTheRecordsAndMissingOnesAreEmpty) {
  const LogCapture log;
  DataStory& story = CurrentStory();
  DataGroup &mine = *story.GetGroup(1), &theirs = *story.GetGroup(2);
  story.curGroup = &mine;
  DataHero* officer = story.GetHeroByFilter([](auto& h) { return h.groupid == 1 && !h.isMaster(); }).front();
  officer->zhong = 255;
  DataHero stray;
  // The master's cell for zhong stays empty, the officer's 255 is shown as 100, and a record
  // outside the story gets empty text instead of failing.
  const TableModel officers = Listv3Helper::FromHerolist({mine.Master(), officer, &stray});
  EXPECT_EQ(Cell(officers, 0, 5) + "|" + Cell(officers, 1, 5) + "|" + Cell(officers, 2, 1), "|100|");

  mine.isplayer = true;
  story.GetRelation(1, 2)->jmm = 7;
  const TableModel factions = Listv3Helper::FromGrouplist({&mine, &theirs});
  // Column 10 shows the jmm of the relation with the player's faction, which has none with itself.
  // Column 11 is filled just for the player's own row.
  EXPECT_EQ(Cell(factions, 0, 10) + "|" + Cell(factions, 1, 10) + "|" + Cell(factions, 1, 11), "|7|");
  EXPECT_NE(Cell(factions, 0, 11), "");

  mine.techdata.m_cur_research_item = TechData::ItemList()[0];
  mine.techdata.m_used_month = 2;
  const TableModel technologies = Listv3Helper::FromTechlist(mine);
  // The item under research shows its months used, here 2, and the other one a dash.
  EXPECT_THAT(Cell(technologies, 0, 2), testing::StartsWith("2/"));
  EXPECT_THAT(Cell(technologies, 1, 2), testing::StartsWith("-/"));

  // An unknown id keeps its row with an empty name, so row numbers still match the list passed in.
  const TableModel treasures = Listv3Helper::FromItemlist({9999, 1});
  EXPECT_EQ(Cell(treasures, 0, 0), "");
  EXPECT_EQ(Cell(treasures, 1, 0), story.GetItem(1)->Name());
  EXPECT_EQ(Listv3Helper::FromFormatlist({0, 1, 2})->RowCount(), 2);
}

TEST_F(Tables, TheSimpleViewHidesFallenFactionsButPicksIndexTheList) {
  const std::vector<DataGroup*> factions = CurrentStory().Groups();
  // The faction is marked before the list is built. The first visible row is then factions[1], and
  // picking it must report 1, its place in the caller's list.
  factions[0]->isdead = true;
  auto& view = game.stage().Canvas().Add<ui_listv2>("simple");
  view.Show(listv2_celllist::FromGrouplist(factions), 1, 1);
  EXPECT_FALSE(game.Shown("simple/ok"));
  game.Tap("row_0").Tap("header_3").Tap("simple/ok");
  EXPECT_EQ(view.LastClicked, 1);

  // A clone is edited, so the story's own officer keeps his skills. Cutting them to one shows that
  // a skill column without a skill stays empty.
  DataHero hero = factions[1]->Master()->Clone();
  hero.skills.resize(1);
  view.Show(listv2_celllist::FromEditHerolist({&hero}), 0, 0);
  EXPECT_EQ(Cell(view.m_celllist, 0, 15), "");
  EXPECT_EQ(Cell(view.m_celllist, 0, 20), CurrentStory().GetZhenxingInfo(hero.formatlist[0])->Name());
}

}  // namespace
}  // namespace quorvel
