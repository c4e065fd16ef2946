/*
 * Turns soldiers, officers, formations, ground and weather into losses, wounded, healing and
 * morale. For a melee, each side's strength is computed first, their ratio gives the damage, and
 * `Inflicted` adjusts and limits it. The functions with `Update` or `Add` in their names change
 * the army they are given; the others only compute, and their callers must apply the result.
 */
#include <algorithm>

#include "battle/rules/formulas.h"
#include "campaign/rules/levels.h"
#include "campaign/rules/military.h"
#include "engine/base/numbers.h"

namespace quorvel::l2_helper {
namespace {

// Facing values and the edge between formations count in sixteenths: a facing of 16 leaves the
// strength as it is, and an edge of 4 adds a quarter to the damage.
constexpr float kSixteenth = 0.0625f;
// Reached at a `chengfang` of 980, since 980 / 70 + 11 = 25; more adds nothing in a fight.
constexpr float kMostWallValue = 25;
constexpr int kCampValue = 20;

constexpr PerDifficulty<float> kMeleeOnPlayer{1, 1.25f, 1.5f, 1};
constexpr PerDifficulty<float> kArrowsOnPlayer{1, 1.25f, 1.75f, 1};
// This pair is chosen by who suffers the stratagem, whoever caused it.
constexpr PerDifficulty<float> kStratagemOnPlayer{0.9f, 1, 1.3f, 1};
constexpr PerDifficulty<float> kStratagemOnComputer{1, 1, 0.8f, 1};

int TerrainValue(const Battle& battle, const Stance& stance, bool receiving) {
  // The camp helps only the army being struck, whatever its formation; one that strikes out of it
  // gets the value of the ground.
  if (receiving && battle.isAttackerBase(stance.army.GridXY())) return kCampValue;
  return stance.formation.ztd->attackvalue[static_cast<size_t>(battle.grid.GetTerrian(stance.cell))];
}

// What the ground is worth to an army; in a castle the walls decide.
float GroundValue(const Battle& battle, const Stance& stance, bool receiving) {
  if (battle.grid.GetTerrian(stance.cell) != TERRAIN::CHENG) return TerrainValue(battle, stance, receiving);
  const float walls = std::clamp(WallValue(battle), 0.0f, kMostWallValue);
  return stance.formation.type == ZHENXING_TYPE::SHUISHANG ? walls * 0.5f : walls;
}

// A camp has no flank or rear.
int FacingValue(const Battle& battle, const Stance& dest, GRIDXY from) {
  const Side side = battle.isAttackerBase(dest.army.GridXY()) ? Side::Front : GetArmyFaceTo(dest.army, from);
  return dest.formation.kdir[static_cast<size_t>(side)];
}

// The striker counts with his morale, the receiver with his training. With ground 16, WU 80,
// spirit 80, no `yongming`, no `tuji` and facing 16, the strength is 16 * 8000 / 16 + 1 = 8001.
float MeleeStrength(const Battle& battle, const Stance& stance, bool receiving, int facing, int tuji) {
  const DataHero& hero = stance.army.Hero();
  const float ground = stance.formation.id == FormatInfo::FORMAT_NONE ? 1 : GroundValue(battle, stance, receiving);
  const int spirit = receiving ? hero.xunlian : hero.shiqi;
  const float prowess = 0.5f * hero.yongming + 50 * (hero.WU() + spirit) + 100 * tuji * hero.yongmeng;
  float strength = (ground * prowess * kSixteenth + 1) * facing * kSixteenth;
  if (hero.isSkill(SKILL::SHUISHEN)) {
    // The bonuses multiply: heavy rain on water gives 1.15 * 1.05, about 1.21.
    if (battle.Raining()) strength *= battle.war.m_weather == WEATHER::RAIN ? 1.05f : 1.15f;
    if (battle.grid.GetTerrian(stance.cell) == TERRAIN::SHUI) strength *= 1.05f;
  }
  // The same bonus of up to 30 percent has two sources: a skill for the receiver, the formation
  // for the striker.
  const bool renowned =
      receiving ? hero.isSkill(SKILL::WUSHUANG) : stance.formation.hasAttr(FORMAT_ATTR_PREFIX::CRITICAL_YM);
  if (renowned) strength *= 1 + hero.yongming * 0.3f / DataHero::YongmingMax;
  if (receiving && battle.grid.GetTerrian(stance.cell) == TERRAIN::CHENG) {
    strength *= 1 + hero.GetItemAttrValueInt(ITEM_ATTR_PREFIX::ADD_CITY_DEFEND) / 100.0f;
  }
  return strength;
}

// The computer hits a player harder, and nobody loses more than he has.
int Inflicted(const Battle& battle, const Stance& source, const Stance& dest, float damage,
              PerDifficulty<float> factor) {
  // Between two players, or two computers, the factor stays out.
  if (!source.army.IsHuman() && dest.army.IsHuman()) damage *= factor.In(battle.story);
  return std::clamp(ToInt(damage), 0, dest.army.Shibing());
}

}  // namespace

float WallValue(const Battle& battle) { return battle.war.m_defend_city->chengfang / 70.0f + 11; }

// Two equal armies of 8000 with `tuji` 0 have v = 50 and fronts of 1100, so the damage is 550 + 1
// + 500 + 1 = 1052; an edge of 4 raises it to 1315. Squaring favours the stronger side: v = 75
// already earns nine tenths of the enemy's front.
int CalcDamage(const Battle& battle, const Stance& source, const Stance& dest, int tuji) {
  const float attack = MeleeStrength(battle, source, /*receiving=*/false, source.formation.kdir[0], tuji);
  const float defence = MeleeStrength(battle, dest, /*receiving=*/true, FacingValue(battle, dest, source.cell), tuji);
  const float v = attack + defence == 0 ? 50 : attack * 100 / (attack + defence);
  const float width = 8 + 4 * tuji;
  // The added 100 keeps the fronts above zero, so the division below holds even for an empty army.
  const float own_front = source.army.Shibing() / width + 100;
  const float their_front = dest.army.Shibing() / width + 100;
  float damage = v * v * their_front / (v * v + (100 - v) * (100 - v)) + 1 + 500 * own_front / their_front + 1;
  const int edge = source.formation.Gongji(source.army.Group()) - dest.formation.Fangyu(dest.army.Group());
  damage += damage * edge * kSixteenth;
  return Inflicted(battle, source, dest, damage, kMeleeOnPlayer);
}

int CalcAttackNormal(const Battle& battle, const l2_ui_army& source, const l2_ui_army& dest) {
  return CalcDamage(battle, source, dest, 0);
}

// Starts from a tenth of the shooters; the target's numbers only limit the result. With 10000
// soldiers, both facings 16, no ground value and morale equal to the target's training, it is 1000
// * 1.5 * 0.5 = 750.
int CalcGongshi(const Battle& battle, const Stance& source, const Stance& dest) {
  const int own_ground = ToInt(GroundValue(battle, source, /*receiving=*/false));
  const int their_ground = ToInt(GroundValue(battle, dest, /*receiving=*/true));
  const float damage = source.army.Shibing() * 0.1f * (1 + source.formation.kdir[0] / 32.0f) *
                       (1 - FacingValue(battle, dest, source.cell) / 32.0f) * (1 + own_ground / 32.0f) *
                       (1 - their_ground / 32.0f) * (1 + (source.army.Shiqi() - dest.army.Xunlian()) / 200.0f);
  return Inflicted(battle, source, dest, damage, kArrowsOnPlayer);
}

// The result may exceed the soldiers of `dest`; whoever applies it must clamp it, as `TakeLoss`
// does.
int WithFireArrows(const Battle& battle, int damage, const l2_ui_army& dest) {
  const int burning = ToInt(battle.cfg.damage_huoshi_multiple * damage);
  return dest.isSkill(SKILL::TENGJIA) ? ToInt(battle.cfg.damage_huoshi_tengjia_multiple * burning) : burning;
}

int CalcShecheng(const FormatInfo& formation, const DataHero& hero) {
  return formation.Shecheng(hero.group) + (hero.isSkill(SKILL::YUANJIAN) ? 1 : 0);
}

ZHENXING_TYPE Terrain2ZhengxingType(TERRAIN terrain) {
  if (terrain == TERRAIN::SEN || terrain == TERRAIN::SHAN) return ZHENXING_TYPE::SHANQIU;
  if (terrain == TERRAIN::SHUI || terrain == TERRAIN::ZHAO) return ZHENXING_TYPE::SHUISHANG;
  return ZHENXING_TYPE::PINGDI;
}

// Gives the change that really took place, read back after the setter, and not the one asked for.
int AddShiqi(l2_ui_army& army, int shiqi) {
  const int before = army.Shiqi();
  army.SetShiqi(before + shiqi);
  return army.Shiqi() - before;
}

int AddXunlian(l2_ui_army& army, int xunlian) {
  const int before = army.Xunlian();
  army.Hero().SetXunlian(before + xunlian);
  return army.Xunlian() - before;
}

// Only adds to the wounded; the caller takes the soldiers away. `arate` is a percentage, rounded
// down: a loss of 333 at 30 leaves 99 wounded.
void CalcUpdateShangbing(l2_ui_army& army, int damage) {
  army.SetShangbing(army.Shangbing() + FloorToInt(static_cast<float>(damage) * army.Formation().arate / 100));
}

// Moves soldiers from the wounded back into the ranks, so their sum stays the same. Training 80
// heals up to 800, or 1200 with LONGCHENG, but no more than there are wounded.
int CalcUpdateHuifuShangbing(l2_ui_army& army) {
  int healed = army.Xunlian() * 10;
  if (army.isSkill(SKILL::LONGCHENG)) healed = ToInt(healed * 1.5f);
  healed = std::max(std::min(healed, army.Shangbing()), 0);
  army.SetShibing(army.Shibing() + healed);
  army.SetShangbing(army.Shangbing() - healed);
  return healed;
}

// Training 50 means 1500 lost, of whom 1200 become wounded; clouds halve the damage. TENGJIA
// doubles it, leaves no wounded and overrides the protection of HUOSHEN.
int CalcUpdateHuoDamage(const Battle& battle, l2_ui_army& army) {
  const bool rattan = army.isSkill(SKILL::TENGJIA);
  float damage = (150 - army.Xunlian()) / 100.0f * 1500;
  if (battle.war.m_weather == WEATHER::CLOUD) damage *= 0.5f;
  if (rattan) damage *= 2;
  if (!rattan && army.isSkill(SKILL::HUOSHEN)) damage = 0;
  damage = std::clamp(damage, 0.0f, static_cast<float>(army.Shibing()));
  if (!rattan) army.SetShangbing(army.Shangbing() + ToInt(damage * 0.8f));
  army.SetShibing(army.Shibing() - ToInt(damage));
  return ToInt(damage);
}

// For a `maxdamage` of 1000, full training of 100 leaves 700 and none leaves 1000, before
// difficulty. A source with 40 more Zhi adds a fifth; a less clever one takes nothing off, and a
// null source means that no wits count.
int CalcUpdateSkillCommonDamage(const Battle& battle, const l2_ui_army* source, l2_ui_army& dest, int maxdamage,
                                float shangbing_rate) {
  float damage = maxdamage * 0.7f + (100 - dest.Xunlian()) * 0.3f / 100 * maxdamage;
  damage *= (dest.IsHuman() ? kStratagemOnPlayer : kStratagemOnComputer).In(battle.story);
  const int wits = source ? source->Hero().Zhi() - dest.Hero().Zhi() : 0;
  if (wits > 0) damage *= 1 + wits / 200.0f;
  const int loss = std::clamp(CeilToInt(damage), 0, dest.Shibing());
  dest.SetShangbing(dest.Shangbing() + FloorToInt(loss * shangbing_rate));
  dest.SetShibing(dest.Shibing() - loss);
  return loss;
}

// Says how many soldiers would change sides, but moves none. The source's wounded take up room
// too, and one soldier always stays with `dest`, which must not be empty. Half of `YongmingMax`
// sways 500.
int CalcGongxin2(const l2_ui_army& source, const l2_ui_army& dest) {
  const auto appeal = [](const l2_ui_army& army) { return army.Hero().Zheng() + army.Hero().Mei(); };
  const int room = CalcMaxShibing(source.Hero()) - source.Shibing() - source.Shangbing();
  if (appeal(dest) >= appeal(source) || room < 0) return 0;
  const int swayed = ToInt(static_cast<float>(source.Hero().yongming) / DataHero::YongmingMax * 1000);
  return std::min({swayed, room, dest.Shibing() - 1});
}

}  // namespace quorvel::l2_helper
