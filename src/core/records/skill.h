#pragma once

#include <string>

#include "core/records/named_enum.h"
#include "core/records/stored_fields.h"
#include "core/text/names.h"

namespace quorvel {

QUORVEL_NAMED_ENUM(SKILL, HUOJI = 1, FUBING = 2, HUNLUAN = 3, NEIHONG = 4, SHOUSHI = 5, MIEHUO = 6, QIYU = 7,
                   TIANBIAN = 8, GUWU = 9, JILI = 10, LUOSHI = 11, LUOSHA = 12, SHUIJI = 13, ZHANBU = 14, YAOSHU = 15,
                   HUANSHU = 16, ZHILIAO = 17, XIANSHU = 18, SUGONG = 19, HUOJIAN = 20, LUANSHE = 21, QISHE = 22,
                   FENFA = 23, BUZHEN = 24, QIANGXING = 25, FANJI = 26, SHUISHEN = 27, TENGJIA = 28, CHENZHUO = 29,
                   WUSHUANG = 30, HUISHE = 31, YUANJIAN = 32, HUOSHEN = 33, GONGXIN = 34, WEIFENG = 35, TIAODOU = 36,
                   MENGSHOU = 37, NIJING = 38, LONGCHENG = 39, QINGGUO = 40, SKILL_MAX = 41, XINGYUN = 42);

// The texts of one skill.
struct SkillInfo {
  SKILL skillid{};
  Names names;
  Names contents;
  QUORVEL_STORED_FIELDS(SkillInfo, STORED(skillid), STORED_OR_NULL(names), STORED_OR_NULL(contents));

  const std::string& Name() const { return names.Text(); }
  const std::string& Content() const { return contents.Text(); }
};

inline constexpr int kSkillLevels = 6;
inline constexpr int kGrowClasses = 16;

// How many skills (0..6) this experience unlocks in this growth class.
int CalcSkillValid(int exp, int grow);
// The experience that unlocks skill number `level` (0..5); logs an error and gives 0 outside the table.
int GetExpByLevel(int level, int grow);

}  // namespace quorvel
