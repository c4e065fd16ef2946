/*
 * Holds the numbers that steer a battle, each with a default that applies until a file supplies
 * another. DataCfg is the record that is stored; it carries a list of AIMetricL2 sets, and
 * SetMetricScene copies one of them into cur_metric. That copy is what the scoring of moves is
 * meant to read, so the call has to come before the scoring for each acting army. Before the first
 * call cur_metric holds the default weights, even if the file brought sets of its own.
 */
#pragma once

#include <string>
#include <vector>

#include "core/records/stored_fields.h"

namespace quorvel {

// One set of the weights by which the computer scores its moves in battle.
struct AIMetricL2 {
  // The weights matter relative to each other, so changing one shifts the balance against the
  // rest. The defaults run from 4 for movestep to 1100 for kill.
  int attack = 500;
  int occuptcity = 550;
  int archrangestep = 200;
  int movestep = 4;
  int keep_recovery = 1000;
  int huoji = 500;
  int fubing = 550;
  int hunluan = 500;
  int neihong = 500;
  int shoushi = 600;
  int miehuo = 600;
  int qiyu = 600;
  int tianbian = 600;
  int guwu = 600;
  int jili = 500;
  int luoshi = 600;
  int luosha = 500;
  int shuiji = 500;
  int zhanbu = 500;
  int yaoshu = 500;
  int huanshu = 500;
  int zhiliao = 500;
  int xianshu = 500;
  int huojian = 500;
  int luanshe = 500;
  int fenfa = 500;
  int mengshou = 500;
  int kill = 1100;
  int zxchange = 800;
  int inposition = 800;
  // Only members listed here are written and read. A weight that the JSON lacks keeps the default
  // above, since ReadJsonValue touches only the members it finds. A new weight therefore needs an
  // entry here as well as its declaration.
  QUORVEL_STORED_FIELDS(AIMetricL2, STORED(attack), STORED(occuptcity), STORED(archrangestep), STORED(movestep),
                        STORED(keep_recovery), STORED(huoji), STORED(fubing), STORED(hunluan), STORED(neihong),
                        STORED(shoushi), STORED(miehuo), STORED(qiyu), STORED(tianbian), STORED(guwu), STORED(jili),
                        STORED(luoshi), STORED(luosha), STORED(shuiji), STORED(zhanbu), STORED(yaoshu), STORED(huanshu),
                        STORED(zhiliao), STORED(xianshu), STORED(huojian), STORED(luanshe), STORED(fenfa),
                        STORED(mengshou), STORED(kill), STORED(zxchange), STORED(inposition));

  // Not in the list above, so it is neither saved nor loaded and starts at 200 in every set,
  // including those read from a file.
  int outof_archrange = 200;
};

// The battle's tuning values. A battle works on a copy, since SetMetricScene changes it.
struct DataCfg {
  std::string app;
  int dbversion = 0;
  int version = 0;
  int MaxTianming = 4;
  float TianmingAddCatchRate = 0.0f;
  float TianmingFormatLearnRate = 0.0f;
  float TianmingZhanfuDengyongRate = 0.0f;
  std::string mp_server;
  std::string mp_port;
  std::string mp_notice;
  int skill_luanshe_target_num = 4;
  float skill_zhiliao_trigger_rate = 0.5f;
  float skill_xianshu_trigger_rate = 0.5f;
  int skill_jili_add_shiqi = 20;
  int skill_guwu_add_shiqi = 15;
  float damage_huoshi_multiple = 1.5f;
  float damage_huoshi_tengjia_multiple = 1.5f;
  int damage_fubing = 2500;
  int damage_luoshi = 2500;
  int damage_luosha_a = 1500;
  int damage_luosha_b = 3000;
  int damage_shuiji = 3000;
  int damage_thurder = 3000;
  int damage_yaoshu = 2600;
  int damage_huanshu = 3000;
  int damage_mengshou = 3000;
  // The position in this list carries the meaning: SetMetricScene picks a set by its index, so the
  // order must not change.
  std::vector<AIMetricL2> metriclist;
  int qili_fubing = 30;
  int qili_zhiliao = 35;
  int qili_miehuo = 30;
  int qili_qiyu = 20;
  int qili_tianbian = 30;
  int qili_guwu = 25;
  int qili_jili = 60;
  int qili_luoshi = 30;
  int qili_luosha = 50;
  int qili_shuiji = 50;
  int qili_yaoshu = 60;
  int qili_huanshu = 60;
  int qili_xianshu = 50;
  int qili_sugong = 25;
  int qili_luanshe = 50;
  int qili_fenfa = 30;
  int qili_mengshou = 40;
  int qili_tiaodou = 30;
  bool allowcomment = false;
  // The two STORED_OR_NULL members are written as null when empty, the other ones as their plain
  // value. On reading, a null gives an empty text or list again.
  QUORVEL_STORED_FIELDS(DataCfg, STORED_OR_NULL(app), STORED(dbversion), STORED(version), STORED(MaxTianming),
                        STORED(TianmingAddCatchRate), STORED(TianmingFormatLearnRate),
                        STORED(TianmingZhanfuDengyongRate), STORED(mp_server), STORED(mp_port), STORED(mp_notice),
                        STORED(skill_luanshe_target_num), STORED(skill_zhiliao_trigger_rate),
                        STORED(skill_xianshu_trigger_rate), STORED(skill_jili_add_shiqi), STORED(skill_guwu_add_shiqi),
                        STORED(damage_huoshi_multiple), STORED(damage_huoshi_tengjia_multiple), STORED(damage_fubing),
                        STORED(damage_luoshi), STORED(damage_luosha_a), STORED(damage_luosha_b), STORED(damage_shuiji),
                        STORED(damage_thurder), STORED(damage_yaoshu), STORED(damage_huanshu), STORED(damage_mengshou),
                        STORED_OR_NULL(metriclist), STORED(qili_fubing), STORED(qili_zhiliao), STORED(qili_miehuo),
                        STORED(qili_qiyu), STORED(qili_tianbian), STORED(qili_guwu), STORED(qili_jili),
                        STORED(qili_luoshi), STORED(qili_luosha), STORED(qili_shuiji), STORED(qili_yaoshu),
                        STORED(qili_huanshu), STORED(qili_xianshu), STORED(qili_sugong), STORED(qili_luanshe),
                        STORED(qili_fenfa), STORED(qili_mengshou), STORED(qili_tiaodou), STORED(allowcomment));

  // Left out of the stored fields, because it is a working copy of one entry of metriclist.
  // Changing it leaves the list as it was.
  AIMetricL2 cur_metric;

  // Puts the weights for the acting army in force; the default weights stand in for a set that the file lacks.
  void SetMetricScene(bool attacker, bool ally) {
    // An attacker gets 1, or 2 as an ally; a defender gets 3, or 4 as an ally. Entry 0 is not
    // picked here, so a full list has at least five entries.
    const size_t index = (attacker ? 1u : 3u) + (ally ? 1u : 0u);
    // With three entries, a defender's index 3 is past the end and gives the defaults. The whole
    // set is assigned each time, so no weight of the army before remains.
    cur_metric = index < metriclist.size() ? metriclist[index] : AIMetricL2();
  }
};

}  // namespace quorvel
