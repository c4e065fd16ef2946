/*
 * Sets up a battle on a map drawn as text, with tables so even that few numbers differ between
 * armies. The constructor builds the story, war and battle; Put then enlists a hero and places the
 * army on a cell. The object is also the battle's presenter and every side's commander: it stores
 * the events for Keys to read and ends each turn after an optional hook.
 */
#include "battle/support/small_field.h"

#include <stdexcept>

#include "core/store/story_checks.h"
#include "core/store/story_linking.h"
#include "core/support/small_story.h"

namespace quorvel {
namespace {

constexpr int kDefendedCity = 2;

std::shared_ptr<DataFix> EvenTables() {
  auto fix = std::make_shared<DataFix>();
  for (ZHENXING_TYPE type : {ZHENXING_TYPE::PINGDI, ZHENXING_TYPE::SHANQIU, ZHENXING_TYPE::SHUISHANG}) {
    fix->formattypes[type] = {type, {2, 2, 2, 4, 6, 2, 2, 2, 2}, std::vector(kTerrainKinds, 16)};
  }
  // All formations start with the same figures; only the attributes and types set below tell them
  // apart.
  for (int id : {0, SmallField::kPlain, SmallField::kRush, SmallField::kHill, SmallField::kJoint, SmallField::kWater}) {
    fix->formats.Add(id, {.id = id,
                          .bitmap = {{1}},
                          .jd1 = 7,
                          .gj1 = 8,
                          .fy1 = 8,
                          .sc1 = 2,
                          .gg1 = 8,
                          .gf1 = 8,
                          .kdir = {16, 8, 4},
                          .arate = 50,
                          .learn = true});
  }
  fix->formats.Find(SmallField::kRush)->attrs = {FORMAT_ATTR_PREFIX::RUSH};
  fix->formats.Find(SmallField::kJoint)->attrs = {FORMAT_ATTR_PREFIX::YIQI};
  fix->formats.Find(SmallField::kHill)->type = ZHENXING_TYPE::SHANQIU;
  fix->formats.Find(SmallField::kWater)->type = ZHENXING_TYPE::SHUISHANG;
  LinkFormats(fix->formats, *fix);
  return fix;
}

DataMapTile TileOf(char sign) {
  if (sign == 'K') return {TERRAIN::CHENG, 10};
  if (sign == 'w') return {TERRAIN::PING, 1};
  if (sign >= '6' && sign <= '9') return {TERRAIN::PING, sign - '0'};
  // The sign's position in the string is the terrain's number, so 'X' is 0, '.' is 1 and '=' is 2.
  // The string must keep the order of the enum.
  return {static_cast<TERRAIN>(std::string_view("X.=T^~\"CG").find(sign)), DataMapTile::kNoPoint};
}

// Rows are read from the last to the first, so the bottom of the drawing comes first in the tiles:
// ".." above "==" is stored as "==..". The first row sets the width, so all rows need the same
// length.
MapData MapOf(const std::vector<std::string>& rows) {
  MapData map{.width = static_cast<int>(rows.front().size()), .height = static_cast<int>(rows.size())};
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    for (char sign : *row) map.tiles.push_back(TileOf(sign));
  }
  return map;
}

}  // namespace

SmallField::SmallField(const std::vector<std::string>& rows) {
  GameTables tables = SmallTables();
  tables.fix = EvenTables();
  tables.map0->l2maps[kDefendedCity] = MapOf(rows);
  story = CopyForPlay(*SmallStory(), tables);
  if (!story || !ActivateStory(*story, tables, /*isNew=*/false)) throw std::runtime_error("unplayable story");
  war.m_defend_city = story->GetCity(kDefendedCity);
  war.m_groupa_id = 1;
  war.m_groupb_id = 2;
  war.m_groupa_bingliang = war.m_groupb_bingliang = 100000;
  war.m_weather = WEATHER::FINE;
  // Allies get groups 3 and 4, the same numbers that Enlist takes as factions.
  war.m_groupa_id_ally = story->AddGroup({.id = 3}).id;
  war.m_groupb_id_ally = story->AddGroup({.id = 4}).id;
  // Whatever the group, the commander returned is this object, so no computer player gives orders
  // here.
  battle = std::make_unique<Battle>(*story, war, tables.cfg, random, *this,
                                    [this](const DataGroup&) -> Commander& { return *this; });
  war.m_remaintime = DataBattle::kWarDays;
  battle->in_turn = &battle->attacker;
}

// Factions 1 and 2 are the attacker and the defender, 3 and 4 their allies; odd numbers attack
// from city 1. A faction outside 1 to 4 would index past the arrays below.
DataArmy& SmallField::Enlist(int faction, std::vector<SKILL> skills) {
  const bool attacks = faction % 2 == 1;
  DataHero& hero = story->AddHero(MakeHero(++next_id_, HEROSTATE::YIBAN, faction, attacks ? 1 : kDefendedCity));
  if (faction <= 2) LinkHero(*story, hero);
  hero.group = story->GetGroup(faction);
  hero.soldier = 8000;
  hero.shiqi = hero.xunlian = 50;
  // Ids 7, 8 and 9 give 25, 50 and 0. GiveItem takes ids from the same counter, so items given
  // between two enlistments shift the pattern.
  hero.like = next_id_ % 3 * 25;  // too unlike the next two to assist them
  hero.skill_valid = kSkillLevels;
  hero.skills = std::move(skills);

  DataArmy* army = war.NewArmy(hero);
  army->m_attacker = attacks;
  army->m_assis = faction > 2;
  army->m_citytowar = story->GetCity(faction == 2 ? kDefendedCity : 1);
  // Both arrays are indexed by faction minus one and must keep the same order, or an army would be
  // listed under one side and its group set on another.
  ArmyList* lists[] = {&war.m_groupa_armylist, &war.m_groupb_armylist, &war.m_allya_armylist, &war.m_allyb_armylist};
  Force* forces[] = {&battle->attacker, &battle->defender, &battle->attacker_ally, &battle->defender_ally};
  lists[faction - 1]->push_back(army);
  forces[faction - 1]->group = hero.group;
  forces[faction - 1]->commander = this;
  return *army;
}

// Enlist makes the record and InitArmy turns it into a unit; the cell and the full 100 are set on
// that unit afterwards.
l2_ui_army& SmallField::Put(int faction, GRIDXY cell, std::vector<SKILL> skills) {
  l2_ui_army& army = battle->InitArmy(Enlist(faction, std::move(skills)));
  army.SetGridXY(cell);
  army.SetQili(100);
  return army;
}

void SmallField::GiveItem(l2_ui_army& army, const std::string& attribute) {
  army.Hero().AddItem(story->AddItem({.id = ++next_id_, .attrs = {attribute}}).id);
}

std::vector<std::string> SmallField::Keys() const {
  std::vector<std::string> keys;
  const auto add_key = [&](const auto& event) {
    // An event whose text has no key adds an empty string, so the result still has one entry for
    // each event that carries a text.
    if constexpr (requires { event.text; }) keys.push_back(event.text.key ? event.text.key : "");
  };
  for (const BattleEvent& event : events) std::visit(add_key, event);
  return keys;
}

Task<> SmallField::Present(BattleEvent event) {
  events.push_back(std::move(event));
  co_return;
}

Task<> SmallField::GiveOrders(Battle& played) {
  // The hook runs before the turn ends, so a test can look at or change the battle while the side
  // is still in turn.
  if (on_turn) on_turn();
  return EndTurn(played);
}

}  // namespace quorvel
