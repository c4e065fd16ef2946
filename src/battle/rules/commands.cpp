/*
 * Holds the fixed facts about each command in one table and answers questions about them. `InfoOf`
 * finds a command's row, and `QiliCost` builds on it to read the price from the tuning that the
 * caller passes in. Nothing here changes at run time.
 */
#include "battle/rules/commands.h"

#include <algorithm>

#include "core/records/tuning.h"

namespace quorvel {
namespace {

using enum L2ARMYCMD;

// These two are not tuned.
constexpr int kJiliCost = 60;
constexpr int kZhanbuCost = 50;

// A row may stop early: without a skill the command needs none, without a cost it is free unless
// `QiliCost` names it, and without tips it has no hint. Rows are found by command, so their order
// is free, but a second row for the same command would never be reached. Some text keys differ
// from the command's name, as with HUOJIAN and L2_CMD_HUOSHI, so a key can't be built from it.
constexpr CommandInfo kCommands[] = {
    {YIDONG, "L2_CMD_YIDONG", Aim::kDestination},
    {ZHENXING, "L2_CMD_FORMAT", Aim::kFormation},
    {FANGXIANG, "L2_CMD_DIR", Aim::kFacing},
    {TONGCHANG, "L2_CMD_TONGCHANG", Aim::kTarget},
    {YIJI, "L2_CMD_YIJI", Aim::kTarget},
    {GONGSHI, "L2_CMD_GONGSHI", Aim::kTarget},
    {YIQI, "L2_CMD_YIQI", Aim::kTarget},
    {TUJI, "L2_CMD_TUJI", Aim::kTarget},
    {HUOJI, "L2_CMD_HUOJI", Aim::kTarget, SKILL::HUOJI},
    {FUBING, "L2_CMD_FUBING", Aim::kTarget, SKILL::FUBING, &DataCfg::qili_fubing, "TIPS_FUBING_TIPS"},
    {HUNLUAN, "L2_CMD_HUNLUAN", Aim::kTarget, SKILL::HUNLUAN},
    {NEIHONG, "L2_CMD_NEIHONG", Aim::kTarget, SKILL::NEIHONG},
    {SHOUSHI, "L2_CMD_SHOUSHI", Aim::kFriendlyArea, SKILL::SHOUSHI},
    {MIEHUO, "L2_CMD_MIEHUO", Aim::kFriendlyArea, SKILL::MIEHUO, &DataCfg::qili_miehuo},
    {QIYU, "L2_CMD_QIYU", Aim::kConfirm, SKILL::QIYU, &DataCfg::qili_qiyu, "TIPS_QIYU_TIPS"},
    {TIANBIAN, "L2_CMD_TIANBIAN", Aim::kConfirm, SKILL::TIANBIAN, &DataCfg::qili_tianbian, "TIPS_TIANBIAN_TIPS"},
    {GUWU, "L2_CMD_GUWU", Aim::kFriendlyArea, SKILL::GUWU, &DataCfg::qili_guwu, "TIPS_GUWU_TIPS"},
    {JILI, "L2_CMD_JILI", Aim::kFriendlyArea, SKILL::JILI, nullptr, "TIPS_JILI_TIPS"},
    {LUOSHI, "L2_CMD_LUOSHI", Aim::kTarget, SKILL::LUOSHI, &DataCfg::qili_luoshi, "TIPS_LUOSHI_TIPS"},
    {LUOSHA, "L2_CMD_LUOSHA", Aim::kHostileArea, SKILL::LUOSHA, &DataCfg::qili_luosha, "TIPS_LUOSHA_TIPS"},
    {SHUIJI, "L2_CMD_SHUIJI", Aim::kHostileArea, SKILL::SHUIJI, &DataCfg::qili_shuiji, "TIPS_SHUIJI_TIPS"},
    {ZHANBU, "L2_CMD_ZHANBU", Aim::kConfirm, SKILL::ZHANBU, nullptr, "TIPS_ZHANBU_TIPS"},
    {YAOSHU, "L2_CMD_YAOSU", Aim::kHostileArea, SKILL::YAOSHU, &DataCfg::qili_yaoshu, "TIPS_YAOSU_TIPS"},
    {HUANSHU, "L2_CMD_HUANSU", Aim::kHostileArea, SKILL::HUANSHU, &DataCfg::qili_huanshu, "TIPS_HUANSU_TIPS"},
    {ZHILIAO, "L2_CMD_ZHILIAO", Aim::kFriendlyArea, SKILL::ZHILIAO, &DataCfg::qili_zhiliao, "TIPS_ZHILIAO_TIPS"},
    {XIANSHU, "L2_CMD_XIANSHU", Aim::kFriendlyArea, SKILL::XIANSHU, &DataCfg::qili_xianshu, "TIPS_XIANSU_TIPS"},
    {SUGONG, "L2_CMD_SUGONG", Aim::kConfirm, SKILL::SUGONG, &DataCfg::qili_sugong, "TIPS_SUGONG_TIPS"},
    {HUOJIAN, "L2_CMD_HUOSHI", Aim::kTarget, SKILL::HUOJIAN},
    {LUANSHE, "L2_CMD_LUANSHE", Aim::kHostileArea, SKILL::LUANSHE, &DataCfg::qili_luanshe, "TIPS_LUANSHE_TIPS"},
    {FENFA, "L2_CMD_FENFA", Aim::kHostileArea, SKILL::FENFA, &DataCfg::qili_fenfa, "TIPS_FENFA_TIPS"},
    {MENGSHOU, "L2_CMD_MENGSHOU", Aim::kTarget, SKILL::MENGSHOU, &DataCfg::qili_mengshou, "TIPS_MENGSHOU_TIPS"},
    {TIAODOU, "L2_CMD_TIAODOU", Aim::kTarget, SKILL::TIAODOU, &DataCfg::qili_tiaodou, "TIPS_TIAODOU_TIPS"},
};

}  // namespace

// The command must have a row, because the result of the search is used untested; BUZHEN, ROLLBACK
// and NONE have none. The reference points into the constant table and stays valid.
const CommandInfo& InfoOf(L2ARMYCMD cmd) { return *std::ranges::find(kCommands, cmd, &CommandInfo::cmd); }

int QiliCost(const DataCfg& cfg, L2ARMYCMD cmd) {
  // JILI and ZHANBU have a null cost in the table and must be caught here, or they would come out
  // as free.
  if (cmd == JILI) return kJiliCost;
  if (cmd == ZHANBU) return kZhanbuCost;
  const auto cost = InfoOf(cmd).cost;
  // `cost` names a field of the tuning, not a number: GUWU gives `cfg.qili_guwu`, while YIDONG has
  // no such field and gives 0.
  return cost ? cfg.*cost : 0;
}

}  // namespace quorvel
