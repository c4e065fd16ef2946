#pragma once

#include "core/records/battle.h"
#include "core/records/story.h"

// Raising, training and feeding soldiers.
namespace quorvel {

inline constexpr int kMubingPrice = 2000;

// The most soldiers he may lead, and the most stratagem energy he may have.
int CalcMaxShibing(const DataHero& hero);
int CalcMaxQili(const DataHero& hero);

// What a paid recruitment and a levy can raise.
int CalcMubing(const DataHero& source);
int CalcHuibing(const DataHero& source);
// These raise them into his city's reserve, mark him as having acted and give the number. The caller takes the gold.
int Mubing(DataHero& hero);
int Huibing(DataHero& hero);

// Training points; morale gains half of them.
int CalcXunlian(const DataHero& source, const DataHero& dest);

// The food of soldiers at war, and the days that food lasts them.
int CalcBinliangNeed(int shibing, int days, bool attacker);
int CalcBingliangToDays(int shibing, int food, bool attacker);
// The food that armies need for the days of the war that are left after their march.
int CalcBingliangNeed(const ArmyList& armies, bool attacker);

int CalcShibing(const ArmyList& armies);

// Stores the soldiers that threaten the city, and how many times its own they are.
void UpdateRisk(DataCity& city);

}  // namespace quorvel
