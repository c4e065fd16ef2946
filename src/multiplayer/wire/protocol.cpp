/*
 * Turns the numbers of the three command vocabularies into names for the log. Each public function
 * owns a fixed table and passes it to one shared linear search, which falls back to the number's
 * digits. The tables repeat the enum values by hand, so an enumerator without a row is logged as a
 * number.
 */
#include "multiplayer/wire/protocol.h"

#include <array>
#include <string>
#include <utility>

namespace quorvel {
namespace {

template <std::size_t N>
std::string_view Lookup(const std::array<std::pair<int, std::string_view>, N>& names, int value) {
  for (const auto& [number, name] : names) {
    if (number == value) return name;
  }
  // Table names are literals and stay valid, but this text is overwritten by the next unknown
  // value looked up in the same table on the same thread. Copy the result if it must outlive that:
  // after CmdName(200), a call of CmdName(201) changes what the first view shows.
  thread_local std::string number;
  number = std::to_string(value);
  return number;
}

}  // namespace

std::string_view CmdName(int cmd) {
  static constexpr std::array<std::pair<int, std::string_view>, 10> kNames{{{0, "NONE"},
                                                                            {1, "AUTH"},
                                                                            {2, "CREATEGAME"},
                                                                            {3, "JOINGAME"},
                                                                            {4, "QUITGAME"},
                                                                            {5, "GETROOMS"},
                                                                            {6, "NOTIFYGAMESTART"},
                                                                            {7, "BATTLEMSG"},
                                                                            {8, "NOTIFYROONSTATECHANGE"},
                                                                            {127, "PING"}}};
  return Lookup(kNames, cmd);
}

// The same number means something else at each level: 7 is BATTLEMSG in CmdName, NOTIFYATOMACTION
// here and DIR in AtomCmdName.
std::string_view BattleCmdName(int cmd) {
  static constexpr std::array<std::pair<int, std::string_view>, 11> kNames{{{0, "NONE"},
                                                                            {1, "REQROOMINFO"},
                                                                            {2, "REQTURNINFO"},
                                                                            {3, "REQARMYMENU"},
                                                                            {4, "REQARMYCMD"},
                                                                            {5, "REQPLAYERTURNEND"},
                                                                            {6, "NOTIFYGAMEOVER"},
                                                                            {7, "NOTIFYATOMACTION"},
                                                                            {8, "NOTIFYNEWDAY"},
                                                                            {9, "NOTIFYTURNCHANGE"},
                                                                            {10, "NOTIFYUSERSTATE"}}};
  return Lookup(kNames, cmd);
}

// The table starts at 1, so 0 comes out as "0" and not as "NONE". The array size has to equal the
// number of rows: a larger one would add rows of 0 with an empty name, and 0 would then give an
// empty text.
std::string_view AtomCmdName(int cmd) {
  static constexpr std::array<std::pair<int, std::string_view>, 29> kNames{
      {{1, "MOVE"},         {2, "ATTACK"},       {3, "RUSH"},      {4, "FORMAT"},  {5, "ARCH"},     {6, "HP_CHANGE"},
       {7, "DIR"},          {8, "REFLECT"},      {9, "TENGJIA"},   {10, "FIRED"},  {11, "ACTED"},   {12, "CHAOS"},
       {13, "OCCUPT"},      {14, "ENCOURAGE"},   {15, "THUMDER"},  {16, "REDFOG"}, {17, "WEATHER"}, {18, "ROCK"},
       {19, "SAND"},        {20, "WATER"},       {21, "DRAGON"},   {22, "HEALTH"}, {23, "GHOST"},   {24, "ILLUSION"},
       {25, "HEROCONSUME"}, {26, "TENGJIAFIRE"}, {27, "SKILL_RS"}, {28, "SB"},     {29, "QILI"}}};
  return Lookup(kNames, cmd);
}

}  // namespace quorvel
