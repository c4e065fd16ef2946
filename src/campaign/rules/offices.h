#pragma once

#include "core/records/story.h"

// Who holds a faction's offices.
namespace quorvel {

// Gives the post to the officer, or vacates it for null. Soldiers above anybody's new cap go to his city's reserve.
void SetGuanzhi(DataGroup& group, DataGuanzhi& post, DataHero* hero);
// Takes his office from him, if he has one.
void VacateGuanzhi(DataGroup& group, DataHero& hero);

// Fill the vacant posts, or deal all posts anew, by merit. With `decideJin` they stop where the faction's gold would
// not cover half a year's pay.
void InsertGuanzhi(DataGroup& group, bool decideJin);
void AutoGuanzhi(DataGroup& group, bool decideJin);

}  // namespace quorvel
