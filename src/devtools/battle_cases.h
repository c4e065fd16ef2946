#pragma once

// Canned wars for the battle scene. Each works on the game in play, or starts its own story when there is none, and
// throws `MissingRecord` when the story lacks what it needs. Every war is linked, since the campaign's report of it
// names the factions and their starting troops.
namespace quorvel::l2_test {

// Two archers of the player's against a computer that only sows discord.
void TestBattleAI_defend();
// Three sorcerers attack the player's 400 men.
void TestBattle3();
// The player's three sorcerers attack.
void TestBattle2();
// One small computer army attacks one large army of the player's.
void TestBattle2_ai_attack();
// Five armies attack one, which has an ally on the way.
void Test_Battle_ally_help_defend();
// Small armies with many skills on both sides.
void test_learn_battle();
// Up to five full armies on each side.
void test_learn_battle_start_a_battle();

}  // namespace quorvel::l2_test
