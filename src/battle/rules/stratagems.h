/*
 * Declares the stratagems that ActionOf in orders.cpp picks by command. Those aimed at an army
 * take it by reference, so it must exist; DoHuoji takes a cell, and the others find for themselves
 * what they act on. None returns whether it succeeded, so a caller cannot tell a miss from a hit.
 */
#pragma once

#include "battle/rules/battle.h"

// The stratagems. Each pays its own points, and trusts that a menu has offered it with this target.
namespace quorvel {

// strikes.cpp
Task<> DoFubing(Battle& battle, l2_ui_army& source, l2_ui_army& target);
Task<> DoLuoshi(Battle& battle, l2_ui_army& source, l2_ui_army& target);
Task<> DoMengshou(Battle& battle, l2_ui_army& source, l2_ui_army& target);

// tricks.cpp
Task<> DoHuoji(Battle& battle, l2_ui_army& source, GRIDXY cell);
Task<> DoHunluan(Battle& battle, l2_ui_army& source, l2_ui_army& target);
Task<> DoNeihong(Battle& battle, l2_ui_army& source, l2_ui_army& target);
Task<> DoTiaodou(Battle& battle, l2_ui_army& source, l2_ui_army& target);

// area_stratagems.cpp
Task<> DoHuanshu(Battle& battle, l2_ui_army& source);
Task<> DoYaoshu(Battle& battle, l2_ui_army& source);
Task<> DoLuosha(Battle& battle, l2_ui_army& source);
Task<> DoShuiji(Battle& battle, l2_ui_army& source);
Task<> DoLuanshe(Battle& battle, l2_ui_army& source);
Task<> DoFenfa(Battle& battle, l2_ui_army& source);

// support_stratagems.cpp
Task<> DoGuwu(Battle& battle, l2_ui_army& source);
Task<> DoJili(Battle& battle, l2_ui_army& source);
Task<> DoZhiliao(Battle& battle, l2_ui_army& source);
Task<> DoXianshu(Battle& battle, l2_ui_army& source);
Task<> DoShoushi(Battle& battle, l2_ui_army& source);
Task<> DoMiehuo(Battle& battle, l2_ui_army& source);
// Can fail, and its points are spent either way.
Task<> DoQiyu(Battle& battle, l2_ui_army& source);
// Waits for the commander to choose the weather before it is known whether the stratagem works.
Task<> DoTianbian(Battle& battle, l2_ui_army& source);
// Sets a flag on the army and does not use up its turn when ordered through Execute.
Task<> DoSugong(Battle& battle, l2_ui_army& source);

// divination.cpp
Task<> DoZhanbu(Battle& battle, l2_ui_army& source);

}  // namespace quorvel
