/*
 * Leads one battle from the placing of armies to a duel and has the tour look at its screens on
 * the way. Walk picks the two sides, begins the war through a BattleDriver and runs the three
 * LookAt functions in a fixed order, each going on from the state that the one before left. The
 * result panel comes last and is shown directly, both as won and as lost, whatever the battle came
 * to.
 */
#include "drivers/battle/battle_driver.h"
#include "drivers/tour/tour.h"

namespace quorvel {
namespace {

using enum L2ARMYCMD;

// Has to follow Begin directly, as it waits for the opening banner. It ends when orders are
// awaited, which is where LookAtOrders sets in.
void LookAtPlacement(Tour& tour, BattleDriver& war) {
  tour.UntilShown("field/banner").Seconds(1);
  tour.Look("battle_opening").UntilShown("msgbox");
  tour.Look("battle_prompt").Tap("msgbox/panel");  // the offered cells stay shown
  tour.Look("battle_placing");
  war.PlayUntil([&] { return tour.Shown("facing_picker"); });
  tour.Look("battle_facing");
  war.AwaitOrders();
}

void LookAtOrders(Tour& tour, BattleDriver& war, l2_ui_army& army, l2_ui_army& enemy) {
  Input& input = tour.stage().input();
  // The army that will act goes beside the enemy and the others go beside that army. GridXY is
  // read anew for each, so those placed after the army gather round its new cell.
  for (l2_ui_army* own : war.battle().attacker.units) war.PlaceBeside(*own, (own == &army ? enemy : army).GridXY());
  war.battle().attacker.units.back()->SetActed(true);
  war.battle().defender.units.back()->SetHunluan(true);
  // Two columns and two rows from the enemy: an enemy at (10, 8) gets a fire at (12, 10).
  war.battle().grid.SetFire({enemy.GridXY().x + 2, enemy.GridXY().y + 2}, true);
  war.scene().m_l2uimap.UpdateWeather(WEATHER::RAIN);
  war.TapCell(army.GridXY());
  tour.Seconds(2);
  tour.Look("battle_menu");

  // No release is posted before the look, so it is taken with the finger still down.
  input.Post({InputEvent::Kind::Press, war.scene().m_l2uimap.Grid2ScreenPos(enemy.GridXY())});
  tour.Look("battle_boards");
  war.TapCell(enemy.GridXY()).TapCell(enemy.GridXY());
  tour.Look("battle_officer").Tap("officer_panel");
  input.Post({InputEvent::Kind::SecondFingerDown});
  tour.Look("battle_minimap");
  input.Post({InputEvent::Kind::SecondFingerUp});
  tour.Tap("minimap").Tap("retreat");
  tour.Look("battle_retreat").Tap("list/back");

  war.AwaitOrders().Command(army, YIDONG);
  tour.Look("battle_range").Tap("cancel");
  // A march with its two ways out: halting, then taking it back.
  war.AwaitOrders().Command(army, YIDONG);
  const GRIDXY start = army.GridXY();
  for (const Node* mark : war.scene().m_l2uimap.Parent()->Find("range")->Children()) {
    const GRIDXY cell = l2_ui_map::Pos2Grid(mark->position);
    // The army already stands beside the enemy, so its own cell would pass the distance test and
    // must be ruled out. If no other cell fits, nothing is tapped and the wait below throws.
    if (cell == start || Distance(cell, enemy.GridXY()) != 1) continue;  // where an attack is offered
    war.TapCell(cell);
    break;
  }
  tour.Until([&] { return tour.Shown("order_bar/halt") || tour.Shown("order_bar/take_back"); });
  // Halt is taken only if it is there, since a march that is already over offers just the way
  // back.
  if (tour.Shown("order_bar/halt")) tour.Look("battle_halt").Tap("order_bar/halt");
  tour.Look("battle_take_back").Tap("order_bar/take_back");
  // A march to the corner of the view, where the field scrolls to give the arrows room, and a second tap where the army
  // stood on the screen: the pointer and the arrows stay with the army.
  war.AwaitOrders().Command(army, YIDONG);
  l2_ui_map& map = war.scene().m_l2uimap;
  std::optional<GRIDXY> corner;
  for (const Node* mark : map.Parent()->Find("range")->Children()) {
    const GRIDXY cell = l2_ui_map::Pos2Grid(mark->position);
    // The smallest x + y wins: (4, 7) with 11 beats (6, 6) with 12. On a tie the first one found
    // stays.
    if (war.battle().grid.IsFree(cell) && (!corner || cell.x + cell.y < corner->x + corner->y)) corner = cell;
  }
  if (corner) {
    // Puts the cell half a cell inside the edge of the view. With a view 800 wide and cells of 40,
    // a corner at 300 gives the centre 300 + 400 - 20 = 680, so the view begins at 280.
    map.CentreOn(map.Grid2Pos(*corner) + map.Size() / 2 - Vec2{kCellSize, kCellSize} / 2, false);
    tour.Frames(1);
    const Vec2 tapped = map.Grid2ScreenPos(*corner);
    tour.TapAt(tapped).Until([&] { return tour.Shown("order_bar/halt") || tour.Shown("facing_picker"); });
    if (tour.Shown("order_bar/halt")) tour.Tap("order_bar/halt");
    tour.TapAt(tapped).Seconds(0.5f);
    tour.Look("battle_facing_scrolled").Tap("order_bar/take_back");
  }
  // "Your orders" stands aside while an army's board is called up.
  war.AwaitOrders();
  const Vec2 pressed = war.scene().m_l2uimap.Grid2ScreenPos(army.GridXY());
  input.Post({InputEvent::Kind::Press, pressed});
  tour.Look("battle_orders_beside_board");
  input.Post({InputEvent::Kind::Release, pressed});
  war.scene().m_l2uimap.UpdateWeather(WEATHER::FINE);
  war.AwaitOrders().Command(army, YIJI);
  tour.Seconds(1);
  tour.Look("battle_targets");
}

// Goes on from the YIJI order that LookAtOrders leaves open: the first tap picks the enemy as its
// target.
void LookAtDuel(Tour& tour, BattleDriver& war, l2_ui_army& enemy) {
  war.TapCell(enemy.GridXY());
  GameRandom().ScriptValues({0});  // he accepts
  tour.Look("battle_speech").Tap("talk").UntilShown("duel").Seconds(1);
  tour.Look("duel_challenge").Until([&] { return tour.CanTap("flee"); }).Seconds(0.35f);
  tour.Look("duel_strike");
  war.AwaitOrders();
}

void Walk(TourPass& pass) {
  Tour tour(pass);
  DataStory& story = tour.StartBareStory(2);
  DataGroup &own = *story.GetGroup(6), &foe = *story.GetGroup(2);
  own.isplayer = true;
  std::vector<DataHero*> attackers = own.Master()->city->m_herolist;
  // Cuts a copy, so the city keeps its officers. The city must hold at least three, as resize
  // would fill a shorter list with null pointers.
  attackers.resize(3);
  DataHero& champion = *story.GetHero(3);

  BattleDriver war(tour);
  DataCity& refuge = *foe.Master()->city->m_citylink.back();
  // The pointer and the id are set together so that both name the same owner.
  refuge.m_group = &own;
  refuge.m_groupid = own.id;
  war.Begin({attackers, foe.Master()->city->m_herolist});
  LookAtPlacement(tour, war);
  LookAtOrders(tour, war, war.Army(*attackers.front()), war.Army(champion));
  LookAtDuel(tour, war, war.Army(champion));

  for (const bool success : {true, false}) {
    war.scene().m_l2uiresult.Show(success);
    tour.Seconds(1);
    tour.Look(success ? "battle_won" : "battle_lost");
  }
}

const TourRoute route("battle", Walk);

}  // namespace
}  // namespace quorvel
