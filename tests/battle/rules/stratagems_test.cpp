/*
 * Checks the cost, the roll, the effect and the experience of each stratagem, and of divination.
 * The table tests build a fresh field for every row, script the random draws, give one order and
 * compare the result with the row. The Scheme fixture instead keeps one caster and one target, so
 * that several casts can follow each other in a test and their costs and effects add up. The
 * scripted draws must be set before the order that uses them.
 */
#include <gmock/gmock.h>

#include "battle/support/small_field.h"

namespace quorvel {
namespace {

using enum L2ARMYCMD;
using ::testing::ElementsAre;

// Either side of the chance of 0.6311 that equal officers have against each other.
constexpr float kHit = 0.63f;
// A roll succeeds when the draw lies below the chance, so 0.63 hits and 0.64 misses. A shift of
// the chance by a hundredth either way would turn one of them round.
constexpr float kMiss = 0.64f;

// Losses are the base damage times 0.85 where training counts: FUBING has a base of 2500, which
// gives 2125, and half of that, cut down to 1062, are wounded. Rows with a draw of 1 still take
// effect, so a high draw does not make those stratagems fail. A failed roll still costs the full
// amount, and some stratagems give a little experience for it.
TEST(Stratagem, AgainstOneEnemyHasItsCostRollAndEffect) {
  // At training 50 an army suffers 0.85 of the base damage.
  const struct {
    L2ARMYCMD cmd;
    const char* ground;  // the caster's and the target's
    float draw;
    int cost, loss, wounded;
    bool confused;
    int exp;
  } cases[] = {{HUOJI, "..", 0.49f, 0, 1500, 1200, false, 100},  {HUOJI, "..", 0.51f, 0, 0, 0, false, 0},
               {FUBING, ".T", kHit, 30, 2125, 1062, true, 150},  {FUBING, ".T", kMiss, 30, 0, 0, false, 50},
               {HUNLUAN, "..", kHit, 0, 0, 0, true, 150},        {HUNLUAN, "..", kMiss, 0, 0, 0, false, 25},
               {LUOSHI, "G.", 1, 30, 2125, 1062, false, 200},    {MENGSHOU, "T.", 1, 40, 2550, 765, false, 200},
               {LUOSHA, ".^", kHit, 50, 2550, 1530, false, 100}, {LUOSHA, ".^", kMiss, 50, 0, 0, false, 0},
               {SHUIJI, ".~", kHit, 50, 1785, 0, false, 150},    {SHUIJI, ".~", kMiss, 50, 0, 0, false, 0},
               {YAOSHU, "..", kHit, 60, 2210, 0, false, 150},    {YAOSHU, "..", kMiss, 60, 0, 0, false, 0},
               {HUANSHU, "..", kHit, 60, 2550, 0, true, 150},    {HUANSHU, "..", kMiss, 60, 0, 0, false, 0},
               {TIAODOU, "..", kMiss, 30, 0, 0, false, 50},      {LUANSHE, "..", 1, 50, 675, 337, false, 2}};
  for (const auto& [cmd, ground, draw, cost, loss, wounded, confused, exp] : cases) {
    SCOPED_TRACE(EnumName(cmd) + " " + std::to_string(draw));
    SmallField field({std::string(ground)});
    // The skill is dereferenced unchecked, so a row may only name a command that has one.
    l2_ui_army& source = field.Put(1, {0, 0}, {*InfoOf(cmd).skill});
    const l2_ui_army& target = field.Put(2, {1, 0});
    field.random.ScriptValues({draw});
    ASSERT_TRUE(field.Give(source, cmd, {1, 0}));
    EXPECT_EQ(source.Qili(), 100 - cost);
    EXPECT_EQ(target.Shibing(), 8000 - loss);
    EXPECT_EQ(target.Shangbing(), wounded);
    EXPECT_EQ(target.Hunluan(), confused);
    // Confusion also takes away the target's action, hence the same expected value as the line
    // before.
    EXPECT_EQ(target.Acted(), confused);
    EXPECT_EQ(source.Hero().exp, exp);
  }
}

// The climbers lose 1275, half of the 2550 that LUOSHA does in the table above. The boats are hit
// under CLOUD, while the table runs in FINE weather, so their 1020 cannot be set directly against
// the 1785 there.
TEST(Stratagem, OfGroundHurtsAFormationMadeForItLess) {
  SmallField field({"^.~"});
  l2_ui_army& source = field.Put(1, {1, 0}, {SKILL::LUOSHA, SKILL::SHUIJI});
  l2_ui_army& climbers = field.Put(2, {0, 0});
  l2_ui_army& boats = field.Put(2, {2, 0});
  climbers.SetZhenxing(SmallField::kHill);
  boats.SetZhenxing(SmallField::kWater);
  field.war.m_weather = WEATHER::CLOUD;
  field.random.ScriptValues({0, 0});
  field.Give(source, LUOSHA);
  // A cast uses up the turn, so the flag is cleared for the second one. The two cost 50 each,
  // which the starting 100 just covers.
  source.SetActed(false);
  field.Give(source, SHUIJI);
  EXPECT_EQ(climbers.Shibing(), 8000 - 1275);
  EXPECT_EQ(boats.Shibing(), 8000 - 1020);
}

TEST(Stratagem, OfSupportHasItsCostAndReach) {
  // `near` stands next to the caster, with 1000 wounded; `far` has acted and is whole.
  const struct {
    L2ARMYCMD cmd;
    int cost, exp, near_morale, far_morale, near_soldiers;
    bool far_acted;
  } cases[] = {{GUWU, 25, 150, 65, 50, 8000, true},
               {JILI, 60, 200, 70, 70, 8000, true},
               {ZHILIAO, 35, 150, 50, 50, 9000, true},
               {XIANSHU, 50, 100, 60, 60, 9000, false}};
  // Morale starts at 50, so 65 means a gain of 15, and a far morale of 50 means that the effect
  // did not reach that far. Where the wounded are healed, all 1000 return and 8000 becomes 9000.
  // Only XIANSHU gives the far army its action back.
  for (const auto& [cmd, cost, exp, near_morale, far_morale, near_soldiers, far_acted] : cases) {
    SCOPED_TRACE(EnumName(cmd));
    SmallField field;
    l2_ui_army& source = field.Put(1, {1, 0}, {*InfoOf(cmd).skill});
    // Faction 3 is allied to the caster's, so this also checks that support reaches allies.
    l2_ui_army& near = field.Put(3, {0, 0});
    l2_ui_army& far = field.Put(1, {5, 0});
    const l2_ui_army& enemy = field.Put(2, {1, 1});
    near.SetShangbing(1000);
    far.SetActed(true);
    ASSERT_TRUE(field.Give(source, cmd));
    EXPECT_EQ(source.Qili(), 100 - cost);
    EXPECT_EQ(source.Hero().exp, exp);
    EXPECT_EQ(near.Shiqi(), near_morale);
    EXPECT_EQ(near.Shibing(), near_soldiers);
    EXPECT_EQ(far.Shiqi(), far_morale);
    EXPECT_EQ(far.Acted(), far_acted);
    // The enemy stands right beside the caster and must still gain nothing.
    EXPECT_EQ(enemy.Shiqi(), 50);
  }
}

TEST(Stratagem, OfWeatherHasItsCostAndRoll) {
  const struct {
    L2ARMYCMD cmd;
    float draw;
    int cost, exp;
    WEATHER weather;
  } cases[] = {{QIYU, 0.24f, 20, 150, WEATHER::HEAVYRAIN},
               {QIYU, 0.26f, 20, 25, WEATHER::FINE},
               {TIANBIAN, 0.24f, 30, 200, WEATHER::CLOUD},
               {TIANBIAN, 0.26f, 30, 50, WEATHER::FINE}};
  for (const auto& [cmd, draw, cost, exp, weather] : cases) {
    SmallField field;
    l2_ui_army& source = field.Put(1, {0, 0}, {*InfoOf(cmd).skill});
    // The draws of 0.24 and 0.26 lie on either side of the chance. A failure leaves the weather
    // FINE but is charged in full.
    field.random.ScriptValues({draw});
    field.random.ScriptIntegers({1});
    ASSERT_TRUE(field.Give(source, cmd));
    EXPECT_EQ(source.Qili(), 100 - cost);
    EXPECT_EQ(source.Hero().exp, exp);
    EXPECT_EQ(field.war.m_weather, weather);
  }
}

class Scheme : public ::testing::Test, public SmallField {
 protected:
  // Replaces the caster's skills with the one that the command needs and gives him his turn back,
  // so casts can be chained. His qili is not restored, so costs add up over a test. The default
  // draw of 0 lets a roll succeed.
  bool Cast(L2ARMYCMD cmd, float draw = 0) {
    source.Hero().skills = {*InfoOf(cmd).skill};
    source.SetActed(false);
    random.ScriptValues({draw});
    return Give(source, cmd, target.GridXY());
  }

  l2_ui_army& source = Put(1, {1, 1});
  l2_ui_army& target = Put(2, {1, 2});
};

TEST_F(Scheme, RestoringOrderAndDousingReachTheNeighbours) {
  l2_ui_army& neighbour = Put(1, {0, 1});
  neighbour.SetHunluan(true);
  for (GRIDXY cell : {GRIDXY(0, 1), GRIDXY(1, 1), GRIDXY(2, 2)}) battle->grid.SetFire(cell, true);
  ASSERT_TRUE(Cast(SHOUSHI));
  ASSERT_TRUE(Cast(MIEHUO));
  EXPECT_FALSE(neighbour.Hunluan());
  // The caster's own cell and the one beside it are doused; (2, 2) is only diagonal to him and
  // burns on.
  EXPECT_THAT(battle->grid.GetGrids([](const L2Tiled& tile) { return tile.m_fired; }), ElementsAre(GRIDXY(2, 2)));
  EXPECT_EQ(source.Qili(), 70);
  EXPECT_EQ(source.Hero().exp, 100 + 150);
}

TEST_F(Scheme, ADashKeepsTheTurnAndLastsForOneMove) {
  EXPECT_FALSE(Give(source, YIDONG, {6, 1}));
  ASSERT_TRUE(Cast(SUGONG));
  EXPECT_EQ(source.Qili(), 75);
  // No flag is cleared in between, so this also shows that the dash left the turn open. The cell
  // is five steps away, which was refused before.
  EXPECT_TRUE(Give(source, YIDONG, {6, 1}));
  EXPECT_FALSE(source.Sugong());
}

TEST_F(Scheme, ACounterplotTurnsFireAndConfusionOnTheCaster) {
  target.Hero().skills = {SKILL::FANJI, SKILL::CHENZHUO};
  Cast(HUOJI);
  // The caster loses the 1500 that HUOJI would have cost the target.
  EXPECT_EQ(source.Shibing(), 6500);
  Cast(HUNLUAN, 1);  // he stands in fire, so no roll saves him
  EXPECT_TRUE(source.Hunluan());
  EXPECT_EQ(source.Hero().exp, 0);
  EXPECT_EQ(target.Shibing(), 8000);
}

TEST_F(Scheme, StrifeSetsTheTargetOnHisNeighbour) {
  l2_ui_army& neighbour = Put(4, {1, 3});
  Cast(NEIHONG, kHit);
  // The victim belongs to the target's ally, so strife also works between allied armies. Both of
  // them drop from 50 to 40 morale.
  EXPECT_EQ(neighbour.Shibing(), 8000 - 1052);
  EXPECT_EQ(neighbour.Shiqi(), 40);
  EXPECT_EQ(target.Shiqi(), 40);
  EXPECT_EQ(source.Hero().exp, 200);
}

TEST_F(Scheme, StrifeTurnedBackIsTestedAgainstTheCaster) {
  Put(2, {1, 3});
  const l2_ui_army& comrade = Put(1, {1, 0});
  target.Hero().skills = {SKILL::FANJI, SKILL::CHENZHUO};
  target.Hero().zhi = 100;  // sure against the caster, but 0.18 against himself
  Cast(NEIHONG, 0.9f);
  // A draw of 0.9 would fail against 0.18, so a loss here proves that the roll was made against
  // the caster.
  EXPECT_LT(comrade.Shibing(), 8000);
  EXPECT_EQ(source.Hero().exp, 0);
}

TEST_F(Scheme, ATauntedArmyComesAndAttacks) {
  target.SetGridXY({5, 1});
  Cast(TIAODOU, kHit);
  // He stops on the cell next to the caster, who stands on (1, 1).
  EXPECT_EQ(target.GridXY(), GRIDXY(2, 1));
  EXPECT_LT(source.Shibing(), 8000);
  EXPECT_TRUE(target.Acted());
  EXPECT_EQ(source.Hero().exp, 100);
}

TEST_F(Scheme, AWildVolleyFillsUpWithFriendsAndFuryStrikesEveryNeighbour) {
  const l2_ui_army& comrade = Put(1, {3, 1});
  Cast(LUANSHE);
  EXPECT_EQ(Told<battle_event::Volley>().size(), 2u);
  EXPECT_LT(comrade.Shibing(), 8000);

  // Only one enemy is adjacent so far, which is not enough. The sum at the end shows that this
  // refused cast cost nothing.
  EXPECT_FALSE(Cast(FENFA));
  Put(2, {0, 1});
  EXPECT_TRUE(Cast(FENFA));
  EXPECT_EQ(Told<battle_event::Melee>().size(), 2u);
  EXPECT_EQ(source.Qili(), 100 - 50 - 30);
}

TEST(Divination, DrawsItsOmenFromThoseThatFit) {
  const struct {
    const char* ground;
    WEATHER weather;
    int lot;
    const char* omen;
    int soldiers;
  } cases[] = {{"..", WEATHER::FINE, 9, "TLK_ZHANBU_FIRE", 6500},
               {"..", WEATHER::FINE, 10, "TLK_ZHANBU_LEAVE", 8000},
               {"..", WEATHER::FINE, 15, "TLK_ZHANBU_WU_ADD", 8000},
               {"..", WEATHER::FINE, 16, "TLK_ZHANBU_ZHI_ADD", 8000},
               {"..", WEATHER::FINE, 26, "TLK_ZHANBU_SHANGBING_RECOVERED", 8100},
               {"..", WEATHER::FINE, 27, "TLK_ZHANBU_GOLD_ADD", 8000},
               {"..", WEATHER::RAIN, 19, "TLK_ZHANBU_PILI", 5450},
               {".~", WEATHER::FINE, 23, "TLK_ZHANBU_SHUIJI", 5450}};
  // Neighbouring lots such as 9 and 10, 15 and 16, or 26 and 27 give different omens, so these
  // rows pin the borders between them. Rain and water bring in omens of their own.
  for (const auto& [ground, weather, lot, omen, soldiers] : cases) {
    SCOPED_TRACE(omen);
    SmallField field({std::string(ground)});
    l2_ui_army& source = field.Put(1, {0, 0}, {SKILL::ZHANBU});
    l2_ui_army& chosen = field.Put(2, {1, 0});
    chosen.SetShangbing(100);
    field.war.m_weather = weather;
    // The lot is the second integer drawn, and the third is the amount of gold found with lot 27.
    field.random.ScriptIntegers({1, lot, 77});
    ASSERT_TRUE(field.Give(source, ZHANBU));
    EXPECT_EQ(field.Keys().at(1), omen);
    EXPECT_EQ(chosen.Shibing(), soldiers);
    EXPECT_EQ(chosen.Leave(), lot == 10);
    // The sum cannot tell which of the two abilities grew; the omen checked above does that.
    EXPECT_EQ(chosen.Hero().wu + chosen.Hero().zhi, lot == 15 || lot == 16 ? 101 : 100);
    EXPECT_EQ(chosen.Group()->gold, lot == 27 ? 77 : 0);
    EXPECT_EQ(source.Qili(), 50);
    EXPECT_EQ(source.Hero().exp, 150);
  }
}

}  // namespace
}  // namespace quorvel
