#pragma once

#include "core/records/story.h"

// A faction's standing, income and market.
namespace quorvel {

// This month's command budget.
int CalcCmdNum(const DataGroup& group);
// Recomputes the total fame of one faction, or of all.
void RefreshShengwang(DataGroup& group);
void CalcAllShengwang(DataStory& story);

// What a city yields at the quarterly and at the yearly harvest, and its monthly office pay; 0 without a faction.
int CalcGoldGrow(const DataCity& city);
int CalcFoodGrow(const DataCity& city);
int CalcGoldOut(const DataCity& city);
// Stores the income and expense that the panels show.
void UpdateCityState(DataCity& city);
// The harvests of every faction.
void GrowHuangjin(DataStory& story);
void GrowBingliang(DataStory& story);
int GetTotalJin(const DataStory& story);

// Takes from a store without going below 0 and without applying its ceiling.
void Spend(int& store, int amount);

// The food that one gold buys this month.
int CalcMiPerJin(const DataGroup& group);
// A year's market months, for `m_marketmask`.
int GenNewMarketMask(const DataGroup& group);
bool CanMarket(const DataGroup& group);

int CalcLueduoJin(const DataHero& source);
// Negative for an officer of war ability below 80.
int CalcLueduoLiang(const DataHero& source);
// He plunders his city; marking him as having acted is left to the caller.
void Lueduo(DataHero& hero);

}  // namespace quorvel
