#pragma once

#include <string_view>

// The room server's vocabulary, spoken alike by the game and by quorvel-server.
namespace quorvel {

// The "cmd" of every request and server message.
enum class CMD {
  NONE = 0,
  AUTH = 1,
  CREATEGAME = 2,
  JOINGAME = 3,
  QUITGAME = 4,
  GETROOMS = 5,
  NOTIFYGAMESTART = 6,  // never sent
  BATTLEMSG = 7,
  NOTIFYROONSTATECHANGE = 8,
  PING = 127,  // never sent
};

// The "cmd" inside a BATTLEMSG payload: 1 to 5 are the client's requests, 6 to 10 the server's pushes.
enum class BATTLE_CMD {
  NONE = 0,
  REQROOMINFO = 1,
  REQTURNINFO = 2,  // never sent
  REQARMYMENU = 3,
  REQARMYCMD = 4,
  REQPLAYERTURNEND = 5,
  NOTIFYGAMEOVER = 6,
  NOTIFYATOMACTION = 7,
  NOTIFYNEWDAY = 8,
  NOTIFYTURNCHANGE = 9,
  NOTIFYUSERSTATE = 10,
};

enum class ROOMSTATE { WAITING = 0, BATTLE = 1, END = 2 };

enum class ROOMSTATE_CHANGE { ADD = 1, UPDATE = 2, DELETE = 3 };

// Bits of a tile value in the room information's map.
struct TILE_VALUE_MASK {
  static constexpr int FIRE_MASK = 1;
  static constexpr int OCCUPT_MASK = 2;
};

// The kind of one atom of a NOTIFYATOMACTION push.
enum class AtomCmd {
  MOVE = 1,
  ATTACK = 2,
  RUSH = 3,
  FORMAT = 4,
  ARCH = 5,
  HP_CHANGE = 6,
  DIR = 7,
  REFLECT = 8,
  TENGJIA = 9,
  FIRED = 10,
  ACTED = 11,
  CHAOS = 12,
  OCCUPT = 13,
  ENCOURAGE = 14,
  THUMDER = 15,
  REDFOG = 16,
  WEATHER = 17,
  ROCK = 18,
  SAND = 19,
  WATER = 20,
  DRAGON = 21,
  HEALTH = 22,
  GHOST = 23,
  ILLUSION = 24,
  HEROCONSUME = 25,
  TENGJIAFIRE = 26,
  SKILL_RS = 27,
  SB = 28,
  QILI = 29,
};

// Names for the log; an unknown value gives its number.
std::string_view CmdName(int cmd);
std::string_view BattleCmdName(int cmd);
std::string_view AtomCmdName(int cmd);

// A room's four seats, in this order, and what a seat holds when no user does.
inline constexpr int kSeats = 4;
enum Seat { kFirstAttacker = 0, kFirstDefender = 1, kSecondAttacker = 2, kSecondDefender = 3 };
inline constexpr int kSeatClosed = -1;
inline constexpr int kSeatFree = 0;
inline constexpr int kSeatComputer = 1;
// User ids start above every seat value.
inline constexpr int kFirstUserId = 2;

// A computer seat's id in battle messages is this plus the seat's index. User ids stay below it.
inline constexpr int kFirstComputerId = 2'000'000'000;

// Why the room server refuses a request: the "rc" of a lobby or room-information reply, the "err" in the payload of
// another battle reply.
enum class WireError {
  NONE = 0,
  BAD_REQUEST = 1,       // a missing or malformed entry
  NOT_LOGGED_IN = 2,     // every request but the login needs one
  WRONG_LOGIN = 3,       // unknown code, wrong password, or a name that no user may have
  NO_SUCH_ROOM = 4,      // also a room that has just ended
  SEAT_NOT_FREE = 5,     // or the user already sits in the room, or the seats given are not allowed
  WRONG_PASSWORD = 6,    // of the room
  NOT_IN_ROOM = 7,       // the user sits in no seat of the room
  ROOM_NOT_WAITING = 8,  // joining or leaving a room whose battle has begun
  NOT_YOUR_TURN = 9,
  NOT_YOUR_ARMY = 10,
  ARMY_CANNOT_ACT = 11,  // it has acted, is confused, or is gone
  OUT_OF_RANGE = 12,     // a cell where the army cannot go, or a target that the command cannot reach
  NOT_OFFERED = 13,      // a command that a fresh menu does not offer
  SERVER_BUSY = 14,      // the server cannot answer now, or the user has too many rooms
  BATTLE_OVER = 15,
};

// A login refused with SERVER_BUSY carries in its payload the seconds after which it may be tried again, and as its
// "err" one of these reasons.
inline constexpr const char* kRetryAfter = "retryafter";
inline constexpr const char* kLoginThrottled = "too many failed logins";
inline constexpr const char* kLoginBusy = "busy";
// Any request refused with SERVER_BUSY and "retryafter" because its connection, or its address, sends too fast.
inline constexpr const char* kTooManyMessages = "too many messages";

// The battle grid of a networked battle.
inline constexpr int kWireGridSize = 21;

// Keys of the atom records inside a NOTIFYATOMACTION push.
struct AtomAction {
  static constexpr const char* PARAM_ATOM_ACTIONS_ARRAY = "aaa";
  static constexpr const char* CMD_KEY = "cmd";
  static constexpr const char* ARMYID_KEY = "aid";
  static constexpr const char* DESTID_KEY = "did";
  static constexpr const char* XY_KEY = "xy";
  static constexpr const char* TIMES_KEY = "tms";
  static constexpr const char* DIR_KEY = "dir";
  static constexpr const char* CRITICAL_KEY = "crtc";
  static constexpr const char* FIRE_KEY = "fir";
  static constexpr const char* FORMAT_KEY = "fmt";
  static constexpr const char* AMOUNT_KEY = "amt";
  static constexpr const char* DEAD_KEY = "dd";
  static constexpr const char* ACTED_KEY = "act";
  static constexpr const char* CHAOS_KEY = "chs";
  static constexpr const char* OCCUPT_KEY = "ocpt";
  static constexpr const char* WEATHER_KEY = "wth";
  static constexpr const char* WINDDIR_KEY = "wd";
  static constexpr const char* SKILLRS_KEY = "skrs";
  static constexpr const char* SHANGBING_KEY = "sb";
  static constexpr const char* QILI_KEY = "qili";
  static constexpr const char* SOLDIER_KEY = "so";
};

// Keys of the army-menu reply; each names a list.
struct L2MenuKey {
  static constexpr const char* PARAM_MOVERANGE = "mrg";
  static constexpr const char* PARAM_ATTACKLIST = "atk";
  static constexpr const char* PARAM_RUSHLIST = "rsh";
  static constexpr const char* PARAM_ARCHLIST = "arh";
  static constexpr const char* PARAM_FIREARCHLIST = "fah";
  static constexpr const char* PARAM_TOGGTERLIST = "tgth";
  static constexpr const char* PARAM_FIRELIST = "fir";
  static constexpr const char* PARAM_UNFIRELISY = "ufr";
  static constexpr const char* PARAM_HIDELIST = "hid";
  static constexpr const char* PARAM_CHAOSLIST = "chs";
  static constexpr const char* PARAM_INNERLIST = "inn";
  static constexpr const char* PARAM_ROCKLIST = "rck";
  static constexpr const char* PARAM_SANDLIST = "snd";
  static constexpr const char* PARAM_WATERLIST = "wtr";
  static constexpr const char* PARAM_GHOSTLIST = "ghs";
  static constexpr const char* PARAM_ILLUSIONLIST = "ill";
  static constexpr const char* PARAM_RANGEARCHLIST = "rah";
  static constexpr const char* PARAM_STRUGGLELIST = "stg";
  static constexpr const char* PARAM_UNCHAOS = "uch";
};

// Keys of the battle requests, the room information, its records and the game-over push.
struct CMDPARAM_KEY {
  static constexpr const char* USERID = "uid";
  static constexpr const char* GAMEMODE = "gm";
  static constexpr const char* NICKNAME = "nn";
  static constexpr const char* ISMATCH = "ism";
  static constexpr const char* CURROOMID = "rid";
  static constexpr const char* ONLINE = "ol";
  static constexpr const char* PUSHID = "puid";
  static constexpr const char* OSTYPE = "os";
  static constexpr const char* LANGUAGE = "lang";
  static constexpr const char* MAPID = "mid";
  static constexpr const char* WEATHER = "wth";
  static constexpr const char* WINDDIR = "wd";
  static constexpr const char* DAYSREMAIN = "dr";
  static constexpr const char* CURPLAYERID = "cp";
  static constexpr const char* MAXDAYS = "md";
  static constexpr const char* TURNTIMEREMAIN = "tr";
  static constexpr const char* TURNTIME = "tt";
  static constexpr const char* TURNINFO = "turn";
  static constexpr const char* PLAYERS = "players";
  static constexpr const char* ATTACKER = "att";
  static constexpr const char* ASSIST = "ass";
  static constexpr const char* MAPINFO = "map";
  static constexpr const char* TILES = "tiles";
  static constexpr const char* ARMYS = "armys";
  static constexpr const char* ARMYID = "id";
  static constexpr const char* FORMAT = "zx";
  static constexpr const char* SOLIDER = "so";
  static constexpr const char* SHANGBING = "sb";
  static constexpr const char* ACTED = "ac";
  static constexpr const char* XY = "xy";
  static constexpr const char* DESTXY = "dxy";
  static constexpr const char* CHAOS = "hl";
  static constexpr const char* DIR = "dir";
  static constexpr const char* TILI = "tl";
  static constexpr const char* QILI = "ql";
  static constexpr const char* SHIQI = "sq";
  static constexpr const char* XUNLIAN = "xl";
  static constexpr const char* DEAD = "dd";
  static constexpr const char* L2CMD = "l2c";
  static constexpr const char* ERR = "err";
  static constexpr const char* L2MENUARRAY = "l2ma";
  static constexpr const char* GAMEWINRS = "win";
};

}  // namespace quorvel
