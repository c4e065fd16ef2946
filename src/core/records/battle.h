#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/records/grid_xy.h"
#include "core/records/hero.h"
#include "core/records/named_enum.h"

namespace quorvel {

QUORVEL_NAMED_ENUM(DIR, DOWN = 0, UP = 1, LEFT = 2, RIGHT = 3);
QUORVEL_NAMED_ENUM(BATTLETYPE, ATTACK = 0, DEFEND = 1);
QUORVEL_NAMED_ENUM(WEATHER, NONE = 0, FINE = 1, CLOUD = 2, RAIN = 3, HEAVYRAIN = 4);
QUORVEL_NAMED_ENUM(WIND_DIR, WIND_NONE = 0, WIND_0 = 1, WIND_45 = 2, WIND_90 = 3, WIND_135 = 4, WIND_180 = 5,
                   WIND_225 = 6, WIND_270 = 7, WIND_315 = 8);
QUORVEL_NAMED_ENUM(ZHANFU_STATE, RELEASE = 0, KILL = 1, JOIN = 2);

struct DataMultiPlayer;

// One army of a war. Its troops are the `soldier` of its officer's live record.
struct DataArmy {
  explicit DataArmy(DataHero& hero) : m_hero(&hero), m_citytowar(hero.city) {}

  DataHero* m_hero;
  DIR m_dir = DIR::DOWN;
  GRIDXY m_gridxy;
  bool m_acted = false;
  bool m_moved = false;
  bool m_attacker = true;
  int m_shangbing = 0;  // wounded
  bool m_hunluan = false;
  bool m_sugong = false;
  bool m_underarrest = false;
  int m_daystowar = 0;    // days of march
  DataCity* m_citytowar;  // where it marches from
  ZHANFU_STATE m_zhanfustate = ZHANFU_STATE::RELEASE;
  bool m_dead = false;
  bool m_leave = false;
  bool m_assis = false;                 // an ally's army
  DataMultiPlayer* m_player = nullptr;  // its owner in a networked battle
  int m_init_shibing = 0;               // troops when the war was linked, for the report

  bool Attacker() const { return m_attacker; }
  std::string Dump() const;
};

using ArmyList = std::vector<DataArmy*>;

// One participant of a networked battle.
struct DataMultiPlayer {
  std::string m_nickname;
  int m_uid = 0;
  bool m_attacker = false;
  bool m_assist = false;
  ArmyList m_armys;
  bool m_online = false;

  int GetShibing(bool with_wounded) const;
};

// Why a battle ended, in the order in which the reasons are tested.
QUORVEL_NAMED_ENUM(BattleEnd, ATTACKER_DESTROYED, DEFENDER_DESTROYED, OUT_OF_DAYS, CASTLE_TAKEN, ATTACKER_STARVED,
                   DEFENDER_STARVED, CAMP_TAKEN, BOTH_DESTROYED);

// Carries one war into the battle and its outcome back. Side a attacks and side b defends.
struct DataBattle {
  // [0] the side's own armies, [1] its ally's.
  using Totals = std::array<int, 2>;

  static constexpr int kWarDays = 30;

  DataBattle() = default;
  DataBattle(const DataBattle&) = delete;
  DataBattle& operator=(const DataBattle&) = delete;

  BATTLETYPE m_battletype = BATTLETYPE::ATTACK;  // the human player's role
  DataCity* m_defend_city = nullptr;
  int m_remaintime = kWarDays;
  WEATHER m_weather = WEATHER::NONE;
  WIND_DIR m_wind_dir = WIND_DIR::WIND_NONE;
  int m_groupa_bingliang = 0, m_groupb_bingliang = 0;
  DataGroup *m_groupa = nullptr, *m_groupb = nullptr;
  int m_groupa_id = 0, m_groupb_id = 0;
  ArmyList m_groupa_armylist, m_groupb_armylist;
  DataGroup *m_groupa_ally = nullptr, *m_groupb_ally = nullptr;
  int m_groupa_id_ally = 0, m_groupb_id_ally = 0;
  ArmyList m_allya_armylist, m_allyb_armylist;
  int m_alliesa_need_gold = 0, m_alliesa_need_liang = 0;
  int m_alliesb_need_gold = 0, m_alliesb_need_liang = 0;
  Totals m_groupa_init_shibing{}, m_groupb_init_shibing{};
  Totals m_groupa_final_shibing{}, m_groupb_final_shibing{};
  Totals m_groupa_shangbing{}, m_groupb_shangbing{};
  bool m_win = false;              // the attacker won
  std::optional<BattleEnd> m_end;  // how a battle fought on the grid ended, for its report

  // An army that lives as long as this record, in no list yet.
  DataArmy* NewArmy(DataHero& hero) { return &armies_.emplace_back(hero); }

  // Once both sides are complete: looks up the factions, marks the armies' sides and notes the starting troops.
  void linkBattle(const DataStory& story);

  bool HasArrived(const DataArmy& army) const { return army.m_daystowar <= kWarDays - m_remaintime; }
  // A side's armies that are neither destroyed nor gone; an ally's count only while the side has an ally id.
  ArmyList GetArmies(bool attacker, bool arrived, bool marching, bool with_allies) const;
  int GetShibing(bool attacker, bool arrived, bool marching, bool with_allies) const;
  int GetArmyCount(bool attacker, bool arrived, bool marching) const;

  // Fills the end totals; every army counts.
  void CalcStatics();
  std::string Dump() const;

 private:
  std::deque<DataArmy> armies_;
};

}  // namespace quorvel
