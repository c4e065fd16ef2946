#pragma once

#include "campaign/commands/command_steps.h"

// The bodies of the commands. `l1_cmd` enters command mode and tests the budget before one, and leaves the mode after.
namespace quorvel {

// domestic.cpp, inspection.cpp
Task<> KaifaCoroutine(CommandSteps& steps);
Task<> LueduoCoroutine(CommandSteps& steps);
// Tests the budget itself, since a closed market is the better reason to give.
Task<> MarketCoroutine(CommandSteps& steps);
Task<> KejiCoroutine(CommandSteps& steps);
Task<> XunchaCoroutine(CommandSteps& steps);
// The adviser's proposal to develop many cities for one order.
Task<> AdviseDevelopment(CommandSteps& steps);

// personnel.cpp
Task<> BaojiangCoroutine(CommandSteps& steps);
Task<> RenmingTaishouCoroutine(CommandSteps& steps);
Task<> RenmingCanmouCoroutine(CommandSteps& steps);
Task<> BaowuCoroutine(CommandSteps& steps);
Task<> LiufangCoroutine(CommandSteps& steps);

// offices.cpp
Task<> GuanzhiRenming(CommandSteps& steps);
Task<> GuanzhiJiechu(CommandSteps& steps);
Task<> GuanzhiAuto(CommandSteps& steps);

// recruiting.cpp
Task<> SousuoCoroutine(CommandSteps& steps);
Task<> DengyongCoroutine(CommandSteps& steps);
Task<> LijianCoroutine(CommandSteps& steps);

// diplomacy.cpp
Task<> WJJiemeng_activeCoroutine(CommandSteps& steps);
Task<> WJJiemeng_deactiveCoroutine(CommandSteps& steps);
Task<> WJJingongCoroutine(CommandSteps& steps);
Task<> WJQuhutunlangCoroutine(CommandSteps& steps);
Task<> WJErhujingshiCoroutine(CommandSteps& steps);

// military.cpp
Task<> MubingCoroutine(CommandSteps& steps);
Task<> HuibingCoroutine(CommandSteps& steps);
Task<> XunlianCoroutine(CommandSteps& steps);
Task<> BianchengCoroutine(CommandSteps& steps);
Task<> YidongCoroutine(CommandSteps& steps);
Task<> ZhaohuanCoroutine(CommandSteps& steps);

// war.cpp. The war command does not end when it leaves for the battle scene.
Task<> ZhanzhengCoroutine(CommandSteps& steps);
// The pre-battle screen of one human side, whose turn it need not be. False when an attacker backs out.
Task<bool> PrepareSide(CommandSteps& steps, DataBattle& battle, DataGroup& group, ArmyList candidates);

}  // namespace quorvel
