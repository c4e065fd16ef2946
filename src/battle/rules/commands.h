#pragma once

#include <optional>

#include "core/records/named_enum.h"
#include "core/records/skill.h"

namespace quorvel {

struct DataCfg;

QUORVEL_NAMED_ENUM(L2ARMYCMD, YIDONG = 0, ZHENXING = 1, FANGXIANG = 2, TONGCHANG = 3, YIJI = 4, GONGSHI = 5, YIQI = 6,
                   TUJI = 7, HUOJI = 8, FUBING = 9, HUNLUAN = 10, NEIHONG = 11, SHOUSHI = 12, MIEHUO = 13, QIYU = 14,
                   TIANBIAN = 15, GUWU = 16, JILI = 17, LUOSHI = 18, LUOSHA = 19, SHUIJI = 20, ZHANBU = 21, YAOSHU = 22,
                   HUANSHU = 23, ZHILIAO = 24, XIANSHU = 25, SUGONG = 26, HUOJIAN = 27, LUANSHE = 28, FENFA = 29,
                   BUZHEN = 30, MENGSHOU = 31, TIAODOU = 32, ROLLBACK = 65534, NONE = 65535);

// What a player is asked once he has chosen a command.
enum class Aim {
  kDestination,   // a cell of the move range
  kFormation,     // one that the officer knows
  kFacing,        // one of the four
  kTarget,        // one of the entry's cells
  kHostileArea,   // only to confirm, seeing the entry's cells
  kFriendlyArea,  // the same
  kConfirm,       // only to confirm
};

// What never changes about a command.
struct CommandInfo {
  L2ARMYCMD cmd;
  const char* label;  // a text key
  Aim aim;
  std::optional<SKILL> skill;    // the one it needs
  int DataCfg::*cost = nullptr;  // see `QiliCost`
  const char* tips = nullptr;    // the key of a hint, to be followed by the army's qili
};

// Only for a command that a menu can offer.
const CommandInfo& InfoOf(L2ARMYCMD cmd);

// The points that a command needs and uses up.
int QiliCost(const DataCfg& cfg, L2ARMYCMD cmd);

}  // namespace quorvel
