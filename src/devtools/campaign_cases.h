#pragma once

#include "engine/base/task.h"

// Canned situations for the campaign scene. Each starts its own story, and throws `MissingRecord` when that lacks
// what it needs.
namespace quorvel::l1_test {

// The player has taken a city whose owner has nowhere to go.
void TestAttackWin_nowayout();
// The player has beaten off the computer and captured every attacker.
void TestAIAttackFail();

// An attack on city 2 has failed, and the attackers...
void TestAttackFail_1();  // all march home
void TestAttackFail_2();  // are all captured
void TestAttackFail_3();  // have all fallen
void TestAttackFail_4();  // have lost their governor
void TestAttackFail_5();  // have lost officer 251
void TestAttackFail_6();  // see their strategist executed
void TestAttackFail_7();  // see their governor change sides

void TestNormally();
// Logs the way from city 5 to city 10.
void TestPathFind1();
// In the running campaign scene: after a pause, forces a computer faction to attack.
Task<> TestAIAttack();
// Writes the default tuning values, with five sets of weights, to "aimetric.txt" in the data folder.
void Test_make_aimetric_default();

}  // namespace quorvel::l1_test
