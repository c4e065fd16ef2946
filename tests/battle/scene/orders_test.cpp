#include <gtest/gtest.h>

#include "drivers/battle/battle_driver.h"
#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

using enum L2ARMYCMD;

// Lü Bu and Dong Zhuo attack Zhang Fei and Liu Bei. Both sides are played, so nothing moves unless it is told to.
class Orders : public testing::Test {
 protected:
  void Begin(std::vector<DataHero*> allies = {}) {
    for (const int faction : {1, 2, 6}) story.GetGroup(faction)->isplayer = true;
    war.Begin({{&lu_bu, story.GetMasterByGroup(6)}, {&zhang_fei, story.GetMasterByGroup(2)}, std::move(allies)});
    war.AwaitOrders().EndTurn();
  }
  void TearDown() override { EXPECT_EQ(log.errors, std::vector<std::string>{}); }

  l2_ui_army& own() { return war.Army(lu_bu); }
  l2_ui_army& foe() { return war.Army(zhang_fei); }
  void Target(const l2_ui_army& army) { war.TapCell(army.GridXY()); }

  // Marches to a cell from which the foe can be attacked.
  GRIDXY Approach() {
    war.PlaceBeside(own(), foe().GridXY());
    const GRIDXY goal = own().GridXY();
    war.PlaceBeside(own(), goal);
    const GRIDXY start = own().GridXY();
    war.Command(own(), YIDONG).TapCell(goal);
    game.UntilShown("army_menu");
    EXPECT_EQ(own().GridXY(), goal);
    return start;
  }

  LogCapture log;
  GameDriver game;
  DataStory& story = game.StartBareStory(2);
  DataHero &lu_bu = *story.GetHero(2), &zhang_fei = *story.GetHero(3);
  BattleDriver war{game};
};

// Each prompt stands beside the cells that it offers, which stay in sight, and the first tap on one of them takes it.
TEST_F(Orders, PlacementTakesTheFirstTappedCellFacingAndCamp) {
  story.GetGroup(6)->isplayer = true;
  war.Begin({{&lu_bu}, {&zhang_fei}});
  l2_ui_map& map = war.scene().m_l2uimap;
  const auto answer_prompt = [&](bool portrait) {
    game.stage().SetPortrait(portrait);
    game.Until(
        [&] { return game.Shown("msgbox") && !war.scene().m_l2uimap.Parent()->Find("range")->Children().empty(); });
    const Rect box = game.Get("msgbox/panel").CanvasRect(), field = war.scene().field.CanvasRect();
    EXPECT_EQ(map.ArmiesUnder(box) + map.MarksUnder(box), 0) << portrait;
    std::optional<GRIDXY> in_sight;
    for (Node* mark : map.Parent()->Find("range")->Children()) {
      if (field.Contains(map.Grid2ScreenPos(l2_ui_map::Pos2Grid(mark->position))))
        in_sight = l2_ui_map::Pos2Grid(mark->position);
    }
    if (!in_sight) throw std::runtime_error("no offered cell in sight");
    game.TapAt(map.Grid2ScreenPos(*in_sight));
    EXPECT_FALSE(game.Shown("msgbox")) << portrait;
    return *in_sight;
  };

  const GRIDXY cell = answer_prompt(true);
  EXPECT_EQ(own().GridXY(), cell);
  game.Tap(Format("formation_{0}", lu_bu.formatlist.back())).Tap("formations/ok").Tap("facing_picker/left");
  EXPECT_EQ(answer_prompt(false), cell);  // turned while the prompt stands
  war.AwaitOrders();
  EXPECT_EQ(std::tuple(own().GridXY(), own().Dir(), own().Zhenxing()),
            std::tuple(cell, DIR::LEFT, lu_bu.formatlist.back()));
  EXPECT_EQ(war.battle().m_attackerbase_pos, cell);
  EXPECT_TRUE(game.Shown("camp"));
}

TEST_F(Orders, APlacementTapThatWandersTakesTheCellItPressedAndScrollsNothing) {
  story.GetGroup(6)->isplayer = true;
  war.Begin({{&lu_bu}, {&zhang_fei}});
  const GRIDXY cell = war.battle().grid.GetRangeByL1City(zhang_fei.city->nbs.front()).back();
  l2_ui_map& map = war.scene().m_l2uimap;
  game.UntilShown(Format("cell_{0}_{1}", cell.x, cell.y));
  map.ScrollingToGrid(cell, false);
  game.Frames(1);
  const Vec2 view = map.NormalizedPosition(), at = map.Grid2ScreenPos(cell);
  game.Drag(at + Vec2{8, 0}, at + Vec2{16, 0});  // let go over the next cell
  game.UntilShown("formations");
  EXPECT_EQ(own().GridXY(), cell);
  EXPECT_EQ(map.NormalizedPosition(), view);
}

// The view jumps to the player's army as his turn begins. A finger that went down before the jump and comes up after it
// means what it went down on, which is no longer under it: it chooses nothing, on an army or on open ground.
TEST_F(Orders, ATapOverAViewThatMovedUnderTheFingerChoosesNothing) {
  Begin();
  l2_ui_map& map = war.scene().m_l2uimap;
  const l2_ui_army& army = *war.battle().in_turn->units.front();
  const l2_battle_map& grid = war.battle().grid;
  const GRIDXY open =
      grid.CellAt(grid.CellCount() - 1) == army.GridXY() ? grid.CellAt(0) : grid.CellAt(grid.CellCount() - 1);
  for (const GRIDXY pressed : {army.GridXY(), open}) {
    map.ScrollingToGrid(pressed, false);
    game.Frames(1);
    const GRIDXY pointer = map.PointerCell();
    const Vec2 at = map.Grid2ScreenPos(pressed);
    game.stage().input().Post({InputEvent::Kind::Press, at});
    game.Frames(1);
    map.ScrollingToGrid(pressed == open ? army.GridXY() : open, false);
    game.Frames(1);
    game.stage().input().Post({InputEvent::Kind::Release, at});
    game.Frames(2);
    EXPECT_FALSE(game.Shown("army_menu")) << pressed.ToString();
    EXPECT_EQ(map.PointerCell(), pointer) << pressed.ToString();
  }
  // On a view that stands still the same tap chooses the army.
  map.ScrollingToGrid(army.GridXY(), false);
  game.Frames(1).TapAt(map.Grid2ScreenPos(army.GridXY()));
  EXPECT_TRUE(game.Shown("army_menu"));
}

// Whether it starts on an army or on open ground, a drag leaves the pointer, the boards and the menus as they were.
TEST_F(Orders, ADragOnlyScrolls) {
  Begin();
  l2_ui_map& map = war.scene().m_l2uimap;
  for (const bool portrait : {true, false}) {
    game.stage().SetPortrait(portrait);
    for (const Vec2 from_army : {Vec2{}, Vec2{kCellSize, 0}, Vec2{0, kCellSize}}) {
      map.ScrollingToGrid(foe().GridXY(), false);
      game.Frames(1);
      const GRIDXY pointer = map.PointerCell();
      const Vec2 view = map.NormalizedPosition(), from = map.Grid2ScreenPos(foe().GridXY()) + from_army;
      game.Drag(from, from + Vec2{3, 2} * kCellSize).Seconds(0.5f);
      EXPECT_NE(map.NormalizedPosition(), view) << portrait << from_army.x << from_army.y;
      EXPECT_EQ(map.PointerCell(), pointer) << portrait << from_army.x << from_army.y;
      for (const char* shown : {"army_board", "terrain_board", "army_menu", "officer_panel"}) {
        EXPECT_FALSE(game.Shown(shown)) << shown << " " << portrait << from_army.x << from_army.y;
      }
    }
  }
}

TEST_F(Orders, AMoveIsTakenBackAtEveryStepUntilItIsFinished) {
  Begin();
  for (const std::vector<std::string>& steps :
       {std::vector<std::string>{"halt", "take_back"}, {"TONGCHANG", "cancel"}}) {
    const GRIDXY start = Approach();
    for (const std::string& step : steps) game.Tap(step);
    war.AwaitOrders();
    EXPECT_EQ(own().GridXY(), start);
    EXPECT_EQ(war.scene().m_l2uimap.PictureOf(own()).position, CellCentre(start));
    EXPECT_TRUE(own().CanAct());
  }
  Approach();
  game.Tap("halt").Tap("facing_picker/right");
  war.AwaitOrders().TapCell(own().GridXY());
  EXPECT_EQ(std::pair(own().Acted(), own().Dir()), std::pair(true, DIR::RIGHT));
  EXPECT_FALSE(game.Shown("army_menu"));
}

TEST_F(Orders, ASecondTapWhereHaltWasNeverTakesTheMarchBack) {
  Begin();
  for (const bool portrait : {true, false}) {
    game.stage().SetPortrait(portrait);
    Approach();
    const GRIDXY goal = own().GridXY();
    const std::optional<Vec2> halt = game.TapPoint(game.Get("order_bar/halt"));
    ASSERT_TRUE(halt);
    game.TapAt(*halt).Frames(2).TapAt(*halt).Frames(2);
    EXPECT_EQ(own().GridXY(), goal) << portrait;
    EXPECT_TRUE(game.Shown("facing_picker") && game.Shown("order_bar/take_back")) << portrait;
    EXPECT_FALSE(game.Get("order_bar/take_back").CanvasRect().Contains(*halt)) << portrait;
    game.Tap("order_bar/take_back");
    war.AwaitOrders();
  }
}

// A march to a side of the view scrolls the field so that the facing arrows have room on it. A quick second tap where
// the player saw the army, or a turn of the screen, must not part the pointer and the arrows from the army.
TEST_F(Orders, AfterTheFieldScrollsForTheFacingThePointerTheArrowsAndTheTapsAgree) {
  Begin();
  l2_ui_map& map = war.scene().m_l2uimap;
  const l2_battle_map& grid = war.battle().grid;
  const auto agree = [&](const std::string& when) {
    const Vec2 army = map.Grid2ScreenPos(own().GridXY());
    EXPECT_EQ(map.PointerCell(), own().GridXY()) << when;
    EXPECT_EQ(map.Find("pointer")->CanvasRect().Centre(), army) << when;
    EXPECT_EQ(game.Get("facing_picker").CanvasRect().Centre(), army) << when;
    for (const char* arrow : {"down", "up", "left", "right"}) {
      const Rect button = game.Get(std::string("facing_picker/") + arrow).CanvasRect();
      EXPECT_EQ(button.Intersection(map.CanvasRect()), button) << arrow << " over a bar " << when;
    }
  };
  // The field is wider than the view only upright, and higher on its side.
  const struct {
    bool portrait;
    Vec2 side;
  } cases[] = {{true, {-1, 0}}, {false, {0, -1}}};
  for (const auto& [portrait, side] : cases) {
    const std::string which = portrait ? "upright" : "on its side";
    for (int x = grid.Width() / 2;; ++x) {  // in the middle of the field, where the view can scroll either way
      const GRIDXY cell{x, grid.Height() / 2};
      if (grid.IsFree(cell) && grid.GetTerrian(cell) != TERRAIN::CHENG) {
        own().SetGridXY(cell);
        own().SetActed(false);
        break;
      }
    }
    game.stage().SetPortrait(portrait);
    war.Command(own(), YIDONG);
    game.Until([&] { return !map.Parent()->Find("range")->Children().empty(); });
    // The offered cell furthest that way, at that side of the view, so that the field can scroll it nearer the middle.
    std::optional<GRIDXY> goal;
    const auto way = [&](GRIDXY cell) { return map.Grid2Pos(cell).x * side.x + map.Grid2Pos(cell).y * side.y; };
    for (Node* mark : map.Parent()->Find("range")->Children()) {
      const GRIDXY cell = l2_ui_map::Pos2Grid(mark->position);
      if (grid.IsFree(cell) && (!goal || way(cell) > way(*goal))) goal = cell;
    }
    ASSERT_TRUE(goal) << which;
    map.CentreOn(map.Grid2Pos(*goal) - side * (map.Size() / 2 - Vec2{kCellSize, kCellSize} / 2), false);
    game.Frames(1);
    const Vec2 tapped = map.Grid2ScreenPos(*goal), before = map.NormalizedPosition();
    game.TapAt(tapped);
    game.Until([&] { return game.Shown("facing_picker") || game.Shown("order_bar/halt"); });
    if (!game.Shown("facing_picker")) game.Tap("order_bar/halt");
    ASSERT_NE(map.NormalizedPosition(), before) << which;
    agree("at once " + which);
    game.TapAt(tapped).Frames(2);  // where the army stood on the screen
    agree("after a second tap " + which);
    game.stage().SetPortrait(!portrait);
    game.Frames(2);
    agree("after a turn " + which);
    game.Tap("facing_picker/down");
    war.AwaitOrders();
    EXPECT_EQ(std::tuple(own().GridXY(), own().Dir(), own().Acted()), std::tuple(*goal, DIR::DOWN, true)) << which;
  }
}

// Where the field cannot scroll further, the arrow towards its end stands over the bar rather than on the army, which
// a quick second tap would reach; at its left or right end there is no bar, and the arrow that comes onto the army
// takes no tap until a moment has passed.
TEST_F(Orders, ASecondTapOnAnArmyMarchedToTheEndOfTheFieldChoosesNoFacing) {
  Begin();
  l2_ui_map& map = war.scene().m_l2uimap;
  const l2_battle_map& grid = war.battle().grid;
  const struct {
    const char* end;
    bool portrait;
    GRIDXY start, step;  // the march starts at the first free cell from `start` on
    bool (*at_end)(GRIDXY);
    std::optional<DIR> on_army;  // the arrow that stands on the army
  } cases[] = {
      {"bottom", false, {grid.Width() / 2, 1}, {1, 0}, [](GRIDXY cell) { return cell.y == 0; }, std::nullopt},
      {"left", true, {1, grid.Height() / 2}, {0, 1}, [](GRIDXY cell) { return cell.x == 0; }, DIR::LEFT},
  };
  for (const auto& [end, portrait, start, step, at_end, on_army] : cases) {
    for (GRIDXY cell = start;; cell = {cell.x + step.x, cell.y + step.y}) {
      if (grid.IsFree(cell) && grid.GetTerrian(cell) != TERRAIN::CHENG) {
        own().SetGridXY(cell);
        break;
      }
    }
    own().SetActed(false);
    game.stage().SetPortrait(portrait);
    war.Command(own(), YIDONG);
    game.Until([&] { return !map.Parent()->Find("range")->Children().empty(); });
    std::optional<GRIDXY> goal;
    for (Node* mark : map.Parent()->Find("range")->Children()) {
      const GRIDXY cell = l2_ui_map::Pos2Grid(mark->position);
      if (at_end(cell) && grid.IsFree(cell)) goal = cell;
    }
    ASSERT_TRUE(goal) << end;
    map.ScrollingToGrid(*goal, false);  // as far towards the end as the field goes
    game.Frames(1);
    const Vec2 tapped = map.Grid2ScreenPos(*goal);
    game.TapAt(tapped);
    game.Until([&] { return game.Shown("facing_picker") || game.Shown("order_bar/halt"); });
    if (!game.Shown("facing_picker")) game.Tap("order_bar/halt");
    game.TapAt(tapped).Frames(2);
    EXPECT_TRUE(game.Shown("facing_picker")) << end;
    EXPECT_FALSE(own().Acted()) << end;
    EXPECT_EQ(map.PointerCell(), *goal) << end;
    if (!on_army) {
      game.Tap("order_bar/take_back");
      war.AwaitOrders();
      continue;
    }
    game.Seconds(l2_ui_dir_select::kSettleSeconds).TapAt(tapped);
    war.AwaitOrders();
    EXPECT_EQ(std::tuple(own().GridXY(), own().Dir(), own().Acted()), std::tuple(*goal, *on_army, true)) << end;
  }
}

// The message box and the one-line message alike.
TEST_F(Orders, AMessageLeavesTheArmiesInSight) {
  Begin();
  const l2_battle_map& grid = war.battle().grid;
  for (l2_ui_army* army : war.battle().Units()) {
    if (army != &foe() && army != &own()) war.PlaceBeside(*army, foe().GridXY());
  }
  // One in the top row, in the middle, where the line would stand when the field is seen from the top.
  for (int x = grid.Width() / 2; x < grid.Width(); ++x) {
    if (grid.IsFree({x, grid.Height() - 1})) {
      own().SetGridXY({x, grid.Height() - 1});
      break;
    }
  }
  l2_ui_map& map = war.scene().m_l2uimap;
  for (const bool portrait : {true, false}) {
    game.stage().SetPortrait(portrait);
    for (const int view : {0, 1, 2}) {  // the armies in the middle of the field, then the top row high, then low
      for (const bool box : {true, false}) {
        view == 0 ? map.ScrollingToGrid(foe().GridXY(), false) : map.Scrolling(0.5f, view - 1.f, false);
        game.Frames(1);
        ASSERT_GT(map.ArmiesUnder(map.CanvasRect()), 0);
        war.scene().StartRoutine([&, box] {
          return box ? war.battle().show.Box("TIPS_SET_CAMP", &lu_bu)
                     : war.battle().show.Line(2, "TIPS_PLEASE_ORDER", &lu_bu);
        });
        game.UntilShown(box ? "msgbox" : "sysinfo");
        const Rect shown = game.Get(box ? "msgbox/panel" : "sysinfo/board").CanvasRect();
        const Rect field = war.scene().field.CanvasRect();
        EXPECT_EQ(map.ArmiesUnder(shown), 0) << portrait << view << box;
        EXPECT_TRUE(shown.y >= field.y && shown.Top() <= field.Top()) << "over the bars: " << portrait << view << box;

        box ? void(game.Tap("msgbox")) : war.scene().dialogs.m_sysinfo.CloseSysInfo();
      }
    }
  }
}

// A press on the target shows its boards until the tap ends; nothing is then left over the field to catch the next
// tap, and a board called up while "Your orders" stands stays readable.
TEST_F(Orders, AfterAFightTheNextTapReachesTheFieldAndTheBannerLeavesTheBoardsInSight) {
  Begin();
  l2_ui_army& other = war.Army(*story.GetMasterByGroup(6));
  l2_ui_map& map = war.scene().m_l2uimap;
  Node& root = game.stage().Root();
  for (const bool portrait : {true, false}) {
    game.stage().SetPortrait(portrait);
    own().SetActed(false);
    other.SetActed(false);
    Approach();
    game.Tap("TONGCHANG");
    Target(foe());
    game.Until([&] { return war.scene().player().Choosing(); });
    ASSERT_TRUE(game.TextOf("sysinfo").starts_with("Your orders")) << portrait;
    const Rect field = war.scene().field.CanvasRect();
    for (float x = 0.05f; x < 1; x += 0.1f) {
      for (float y = 0.05f; y < 1; y += 0.1f) {
        const Vec2 point = Vec2{field.x, field.y} + field.Size() * Vec2{x, y};
        const Node* hit = ClickTarget(root.HitTest(point, root.Locate()));
        while (hit && hit != &map) hit = hit->Parent();
        EXPECT_EQ(hit, &map) << "a tap at " << x << "," << y << " is caught: " << portrait;
      }
    }
    map.ScrollingToGrid(other.GridXY(), false);
    const Vec2 army = map.Grid2ScreenPos(other.GridXY());
    game.stage().input().Post({InputEvent::Kind::Press, army});
    game.Frames();
    for (const char* board : {"army_board", "terrain_board"}) {
      EXPECT_TRUE(game.Get(board).CanvasRect().Intersection(game.Get("sysinfo/board").CanvasRect()).Empty())
          << board << " " << portrait;
    }
    game.stage().input().Post({InputEvent::Kind::Release, army});
    game.UntilShown("army_menu").Tap("army_menu/FANGXIANG").Tap("facing_picker/up");
    war.AwaitOrders();
  }
}

// The paths of the pictures and texts drawn after a part of an army that lie over it, the other armies aside.
std::vector<std::string> DrawnOver(Node& root, Node& part, const ArmyPicture& army) {
  std::vector<std::string> over;
  bool after = false;
  const Rect area = part.CanvasRect();
  root.ForEachActive([&](Node& other) {
    const bool draws = dynamic_cast<Image*>(&other) || dynamic_cast<Text*>(&other);
    const Node* top = &other;
    while (top && top->Parent() != army.Parent()) top = top->Parent();
    if (after && draws && (!top || top == &army) && other.alpha > 0 && !other.CanvasRect().Intersection(area).Empty()) {
      over.push_back(PathOf(other));
    }
    after |= &other == &part;
  });
  return over;
}

// The ring that offers a target leaves its strength in sight, and a tap on the target still takes it.
TEST_F(Orders, ATargetsRingLeavesItsStrengthInSight) {
  Begin();
  l2_ui_map& map = war.scene().m_l2uimap;
  for (const bool portrait : {true, false}) {
    game.stage().SetPortrait(portrait);
    own().SetActed(false);
    Approach();
    map.ScrollingToGrid(foe().GridXY(), false);
    game.Tap("TONGCHANG").Frames(2);
    ASSERT_GT(map.MarksUnder(map.CanvasRect()), 0) << portrait;
    ArmyPicture& picture = map.PictureOf(foe());
    EXPECT_EQ(DrawnOver(game.stage().Root(), *picture.Find("soldiers"), picture), std::vector<std::string>{})
        << portrait;
    const int men = foe().Shibing();
    Target(foe());
    game.Until([&] { return war.scene().player().Choosing(); });
    EXPECT_LT(foe().Shibing(), men) << portrait;
  }
}

// A fire burns under an army's strength, and stays on its cell when the army leaves it.
TEST_F(Orders, AFireLeavesTheStrengthOfTheArmyInItInSight) {
  Begin();
  l2_ui_map& map = war.scene().m_l2uimap;
  const GRIDXY burning = foe().GridXY();
  war.battle().grid.SetFire(burning, true);
  game.Frames(2);
  ArmyPicture& picture = map.PictureOf(foe());
  EXPECT_EQ(DrawnOver(game.stage().Root(), *picture.Find("soldiers"), picture), std::vector<std::string>{});
  EXPECT_TRUE(game.Shown(PathOf(picture) + "/fire"));

  war.PlaceBeside(foe(), own().GridXY());
  game.Frames(2);
  EXPECT_FALSE(game.Shown(PathOf(picture) + "/fire"));
  EXPECT_TRUE(game.Shown(Format("fires/fire_{0}_{1}", burning.x, burning.y)));
}

TEST_F(Orders, AChangeOfFormationTakesTheChosenOneAndBackKeepsTheOld) {
  Begin();
  const int before = own().Zhenxing();
  const auto other = std::ranges::find_if(lu_bu.formatlist, [&](int id) { return id != before; });
  ASSERT_NE(other, lu_bu.formatlist.end());
  for (const auto& [button, expected] : {std::pair{"formations/back", before}, {"formations/ok", *other}}) {
    war.Command(own(), ZHENXING);
    game.Tap(Format("formation_{0}", *other)).Tap(button);
    war.AwaitOrders();
    EXPECT_EQ(own().Zhenxing(), expected) << button;
  }
}

TEST_F(Orders, AnAttackAfterAMoveHitsOnlyAMarkedTarget) {
  Begin();
  const int soldiers = foe().Shibing();
  Approach();
  game.Tap("TONGCHANG");
  war.TapCell({0, 0});
  EXPECT_EQ(foe().Shibing(), soldiers);
  Target(foe());
  war.AwaitOrders();
  game.Seconds(3);
  EXPECT_LT(foe().Shibing(), soldiers);
  EXPECT_TRUE(own().Acted());
  for (const l2_ui_army* army : {&own(), &foe()}) {
    EXPECT_EQ(game.TextOf(Format("army_{0}", army->ArmyId())), std::to_string(army->Shibing() / 100));
  }
}

TEST_F(Orders, EveryCommandOnOfferPlaysToItsEnd) {
  Begin();
  war.PlaceBeside(own(), foe().GridXY());
  lu_bu.zhi = DataHero::kAbilityMax;
  std::set<L2ARMYCMD> played;
  for (int skill = 1; skill < static_cast<int>(SKILL::SKILL_MAX); ++skill) {
    for (bool found = true; std::exchange(found, false);) {
      if (!war.battle().GetArmy(lu_bu.id) || !war.battle().GetArmy(zhang_fei.id)) break;
      if (Distance(own().GridXY(), foe().GridXY()) > 1) war.PlaceBeside(own(), foe().GridXY());
      lu_bu.skills = {SKILL{skill}};
      lu_bu.skill_valid = 1;
      for (l2_ui_army* army : {&own(), &foe()}) {
        army->SetHunluan(false);
        army->SetActed(false);
        army->SetShibing(DataHero::ShibingMax);
        army->SetQili(200);
      }
      for (const MenuEntry& entry : MenuOf(war.battle(), own()).entries) {
        // Divination may send anybody home, and the duel has its own test.
        if (entry.Cmd() <= FANGXIANG || entry.Cmd() == YIJI || entry.Cmd() == ZHANBU) continue;
        if (!(found = played.insert(entry.Cmd()).second)) continue;
        war.Command(own(), entry.Cmd());
        entry.info->aim == Aim::kTarget ? void(war.TapCell(entry.cells.front())) : void(game.Tap("order_bar/ok"));
        if (entry.Cmd() == TIANBIAN) war.PlayUntil([&] { return game.Shown("army_menu/2"); }), game.Tap("army_menu/2");
        war.AwaitOrders();
        break;
      }
    }
  }
  for (const L2ARMYCMD cmd : {TONGCHANG, HUNLUAN, TIANBIAN, GUWU, YAOSHU, HUANSHU, SUGONG, TIAODOU}) {
    EXPECT_TRUE(played.contains(cmd)) << EnumName(cmd);
  }
}

TEST_F(Orders, APressShowsTheBoardsAndADoubleTapTheOfficer) {
  Begin();
  war.scene().m_l2uimap.ScrollingToGrid(foe().GridXY(), false);
  const Vec2 point = war.scene().m_l2uimap.Grid2ScreenPos(foe().GridXY());
  game.stage().input().Post({InputEvent::Kind::Press, point});
  EXPECT_EQ(game.Frames().TextOf("army_board/name"), "Zhang Fei");
  game.stage().input().Post({InputEvent::Kind::Release, point});
  game.Seconds(1).TapAt(point);
  EXPECT_FALSE(game.Shown("army_board") || game.Shown("officer_panel") || game.Shown("army_menu"));
  game.TapAt(point);
  EXPECT_EQ(game.TextOf("officer_panel/title/name"), "Zhang Fei");
}

TEST_F(Orders, AHumanAllyPlaysAndEndsItsOwnTurn) {
  DataHero& ally = *story.GetMasterByGroup(1);
  Begin({&ally});
  war.TapCell(war.Army(ally).GridXY());
  EXPECT_FALSE(game.Shown("army_menu"));
  war.EndTurn().Command(war.Army(ally), FANGXIANG);
  game.Tap("facing_picker/left");
  war.AwaitOrders().EndTurn();
  EXPECT_EQ(war.battle().in_turn, &war.battle().defender);
  EXPECT_EQ(game.TextOf("info/days"), "29 days left");
}

TEST_F(Orders, TheStrongerRiderWinsTheDuelAndTheLosersArmyLeaves) {
  Begin();
  war.PlaceBeside(own(), foe().GridXY());
  const l2_ui_army& loser = foe();
  war.Command(own(), YIJI);
  Target(loser);
  GameRandom().ScriptValues({0});  // he accepts
  game.Tap("talk").UntilShown("duel").UntilShown("game_tip/banner");
  for (const bool portrait : {true, false}) {
    game.stage().SetPortrait(portrait);
    game.Frames();
    const Rect tip = game.Get("game_tip").CanvasRect(), flee = game.Get("duel").Find("flee")->CanvasRect();
    EXPECT_TRUE(tip.Intersection(flee).Empty()) << portrait;
  }
  zhang_fei.tili = 1;
  EXPECT_EQ(SoundManager::Instance().CurrentTrack(), BGM::PK);
  war.AwaitOrders();
  EXPECT_TRUE(loser.Dead() && own().Acted());
  EXPECT_FALSE(game.Shown("duel") || game.Shown("army_3"));
  EXPECT_EQ(SoundManager::Instance().CurrentTrack(), BGM::BATTLE_1);
}

}  // namespace
}  // namespace quorvel
