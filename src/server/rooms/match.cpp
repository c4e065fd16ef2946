/*
 * Runs a battle as a coroutine that is parked whenever a far-away player has to give an order. The
 * constructor deals out the armies and lets the battle run up to that point. A request that orders
 * something checks the seat, the turn and the army first, then resumes the coroutine with one
 * instruction through the commander of the force in turn. Settle follows, collecting the pushes
 * and moving the deadline when the turn has passed on. While a provisional move is open nothing is
 * flushed, so that a cancel can still drop its atoms.
 */
#include "server/rooms/match.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <coroutine>
#include <stdexcept>

#include "battle/ai/computer.h"
#include "battle/rules/orders.h"
#include "battle/rules/turns.h"
#include "engine/base/engine_log.h"
#include "multiplayer/wire/envelope.h"
#include "multiplayer/wire/records.h"

namespace quorvel::server {

using enum L2ARMYCMD;

// A player far away: his orders come from the wire, one step at a time, while the battle waits here.
class RemoteCommander final : public Commander {
 public:
  enum class Step { kExecute, kCancel, kEndTurn };
  // Only kExecute reads army and order; the other two steps leave army null.
  struct Instruction {
    Step step = Step::kExecute;
    l2_ui_army* army = nullptr;
    Order order;
  };

  // Returns once no move is left open, so that the rules test the end of the turn.
  Task<> GiveOrders(Battle& battle) override {
    for (;;) {
      // Parks the battle until Give has filled next_, which is therefore read only after this
      // line.
      co_await Next{this};
      const Instruction given = next_;
      if (given.step == Step::kEndTurn) co_return co_await quorvel::EndTurn(battle);
      if (given.step == Step::kCancel) {
        co_await CancelCommand(battle, CancelledAt::kFacing);
      } else {
        succeeded_ = co_await Execute(battle, *given.army, given.order);
      }
      // A move that stays open keeps the loop going, so that the command which follows it, or a
      // cancel, reaches this same call.
      if (!battle.open_move) co_return;
    }
  }

  bool Waiting() const { return static_cast<bool>(waiter_); }
  // Runs the battle on until it waits again. True when an order was carried out.
  bool Give(const Instruction& instruction) {
    next_ = instruction;
    // GiveOrders sets the result for kExecute alone, so the other steps count as done from the
    // start. An order that throws leaves false.
    succeeded_ = instruction.step != Step::kExecute;
    // The handle is cleared before resuming, because the battle may park again inside resume and
    // store a new one, which a later clearing would wipe out. Callers test Waiting first, as an
    // empty handle must not be resumed.
    std::exchange(waiter_, {}).resume();
    return succeeded_;
  }

 private:
  struct Next {
    RemoteCommander* commander;
    bool await_ready() const noexcept { return false; }
    // Returning void gives control back to whoever resumed the battle, which is how Give gets to
    // return while the battle is still going on.
    void await_suspend(std::coroutine_handle<> waiter) const noexcept { commander->waiter_ = waiter; }
    void await_resume() const noexcept {}
  };

  std::coroutine_handle<> waiter_;
  Instruction next_;
  bool succeeded_ = false;
};

namespace {

constexpr int kSoldiers = 5000;
constexpr int kMorale = 80;
constexpr int kTraining = 80;
// Commands that the game's client can neither send nor show.
const std::vector<L2ARMYCMD> kNotOnTheWire = {YIJI, MENGSHOU, TIAODOU, QIYU, TIANBIAN};

bool IsAttackerSeat(int seat) { return seat == kFirstAttacker || seat == kSecondAttacker; }
bool IsAllySeat(int seat) { return seat == kSecondAttacker || seat == kSecondDefender; }

// The target lists of a menu, by the key that the client reads.
const char* ListKey(L2ARMYCMD cmd) {
  switch (cmd) {
    case TONGCHANG:
      return L2MenuKey::PARAM_ATTACKLIST;
    case TUJI:
      return L2MenuKey::PARAM_RUSHLIST;
    case GONGSHI:
      return L2MenuKey::PARAM_ARCHLIST;
    case HUOJIAN:
      return L2MenuKey::PARAM_FIREARCHLIST;
    case YIQI:
      return L2MenuKey::PARAM_TOGGTERLIST;
    case HUOJI:
      return L2MenuKey::PARAM_FIRELIST;
    case MIEHUO:
      return L2MenuKey::PARAM_UNFIRELISY;
    case FUBING:
      return L2MenuKey::PARAM_HIDELIST;
    case HUNLUAN:
      return L2MenuKey::PARAM_CHAOSLIST;
    case NEIHONG:
      return L2MenuKey::PARAM_INNERLIST;
    case LUOSHI:
      return L2MenuKey::PARAM_ROCKLIST;
    case LUOSHA:
      return L2MenuKey::PARAM_SANDLIST;
    case SHUIJI:
      return L2MenuKey::PARAM_WATERLIST;
    case YAOSHU:
      return L2MenuKey::PARAM_GHOSTLIST;
    case HUANSHU:
      return L2MenuKey::PARAM_ILLUSIONLIST;
    case LUANSHE:
      return L2MenuKey::PARAM_RANGEARCHLIST;
    case FENFA:
      return L2MenuKey::PARAM_STRUGGLELIST;
    case SHOUSHI:
      return L2MenuKey::PARAM_UNCHAOS;
    default:
      // Menu then sends no target list for the command.
      return nullptr;
  }
}

int Strength(const DataHero& hero) { return hero.wu + hero.zhi; }

}  // namespace

std::shared_ptr<const World> World::Load() {
  auto world = std::make_shared<World>();
  world->tables = LoadPackagedTables();
  world->source = LoadPackagedStory(2);
  if (!world->source) throw std::runtime_error("story 2 is not packaged");
  // A throw-away copy tells which cities have a battle map of the wire's size.
  const std::shared_ptr<DataStory> probe = CopyForPlay(*world->source, world->tables);
  if (!probe || !ActivateStory(*probe, world->tables, /*isNew=*/true))
    throw std::runtime_error("story 2 is unplayable");
  for (const DataCity* city : probe->GetCitys()) {
    const l2_battle_map grid(*city);
    // A neighbour is required because Draft picks the attackers' road among the links and takes a
    // remainder by their number, which must not be zero.
    if (grid.Width() == kWireGridSize && grid.Height() == kWireGridSize && !city->m_citylink.empty()) {
      world->cities.push_back(city->id);
    }
  }
  if (world->cities.empty()) throw std::runtime_error("story 2 has no city to fight for");
  return world;
}

Match::Match(std::shared_ptr<const World> world, const MatchSetup& setup, double now)
    : world_(std::move(world)),
      seats_(setup.seats),
      names_(setup.names),
      turn_seconds_(setup.turn_seconds),
      random_(setup.seed),
      presenter_(*this) {
  story_ = CopyForPlay(*world_->source, world_->tables);
  if (!story_ || !ActivateStory(*story_, world_->tables, /*isNew=*/true)) throw std::runtime_error("unplayable story");
  for (int seat = 0; seat < kSeats; ++seat) {
    // A computer seat counts as online from the start; a user's stays offline until SetOnline is
    // called for him.
    online_[seat] = seats_[seat] == kSeatComputer;
    if (seats_[seat] == kSeatComputer) commanders_[seat] = std::make_unique<l2_ai>();
    if (seats_[seat] > kSeatComputer) commanders_[seat] = std::make_unique<RemoteCommander>();
  }
  // Comes before the Battle is built, since it fills war_, which the battle is fought over, and
  // groups_, by which commander_of finds a force's seat.
  Draft(setup);
  const auto commander_of = [this](const DataGroup& group) -> Commander& {
    const auto seat = std::ranges::find(groups_, &group) - groups_.begin();
    // A faction that was not drafted gives the index kSeats, for which at() throws instead of
    // handing out a wrong commander.
    return *commanders_.at(seat);
  };
  battle_ = std::make_unique<Battle>(*story_, war_, world_->tables.cfg, random_, presenter_, commander_of);
  battle_->barred = kNotOnTheWire;
  presenter_.Watch(*battle_);
  run_ = RunBattle(*battle_);
  Settle(now);
  // Whoever comes asks for the room information, which holds all that the computer has done until now.
  pushes_.clear();
  // The playback that Settle has just added belongs to pushes that nobody will see, so the clock
  // starts afresh. With turns of 600 seconds the first deadline is now + 605.
  playback_end_ = now;
  deadline_ = now + turn_seconds_ + kGraceSeconds;
}

Match::~Match() = default;

void Match::Draft(const MatchSetup& setup) {
  const std::vector<int>& cities = world_->cities;
  // Range leaves out its upper bound, so the result is always an index. All draws come from
  // random_, which the setup seeds and the battle goes on using, so adding or reordering a draw
  // changes what a given seed produces.
  city_ = story_->GetCity(cities[random_.Range(0, static_cast<int>(cities.size()))]);
  war_.m_defend_city = city_;

  std::vector<DataGroup*> factions = story_->Groups();
  std::erase_if(factions, [](const DataGroup* group) { return group->isdead || !group->m_master; });
  // Seats index the faction list directly further down, so there must be one for every seat,
  // closed ones included.
  if (factions.size() < kSeats) throw std::runtime_error("story 2 has too few factions");
  std::vector<DataHero*> officers = story_->GetHeroByFilter(&DataHero::isWork);
  // A shuffle from the back: each place swaps with a random one at or before it. Cutting the list
  // afterwards therefore leaves a random choice of officers, which is only then sorted by
  // strength.
  for (std::size_t i = officers.size(); i > 1; --i)
    std::swap(officers[i - 1], officers[random_.Range(0, static_cast<int>(i))]);
  for (std::size_t i = factions.size(); i > 1; --i)
    std::swap(factions[i - 1], factions[random_.Range(0, static_cast<int>(i))]);

  // Both sides field as many armies, at least one for each of their seats.
  std::array<std::vector<int>, 2> side_seats;  // [0] attacking
  for (int seat = 0; seat < kSeats; ++seat) {
    if (seats_[seat] != kSeatClosed) side_seats[IsAttackerSeat(seat) ? 0 : 1].push_back(seat);
  }
  // An armynum below the number of seats on a side is raised, so that no seat goes without an
  // army. With armynum 10, two attackers and one defender, 20 officers are drafted: five for each
  // attacker and ten for the defender.
  const int per_side =
      std::max<int>({setup.armynum, 1, static_cast<int>(side_seats[0].size()), static_cast<int>(side_seats[1].size())});
  const std::size_t drafted = 2 * static_cast<std::size_t>(per_side);
  if (officers.size() < drafted) throw std::runtime_error("too few officers");
  officers.resize(drafted);
  std::ranges::stable_sort(officers, std::greater<>(), [](const DataHero* hero) { return Strength(*hero); });

  // Equal figures and knowledge for every faction, so that only the officers differ, and they are dealt in turns.
  const TechData techs = factions.front()->techdata;
  std::array<std::vector<DataHero*>, kSeats> dealt;
  std::array<int, 2> next_of_side{};
  for (int index = 0; index < 2 * per_side; ++index) {
    // Side 0 gets the indexes 0, 3, 4, 7 and side 1 gets 1, 2, 5, 6, and so on in fours. Neither
    // side always picks first, and both get the same number even when per_side is odd: with 3 it
    // is 0, 3, 4 against 1, 2, 5.
    const int side = (index % 4 == 0 || index % 4 == 3) ? 0 : 1;
    const std::vector<int>& its_seats = side_seats[side];
    // Within a side the seats take turns. Both sides need at least one seat that is not closed, as
    // the remainder is taken by their number.
    dealt[its_seats[next_of_side[side]++ % its_seats.size()]].push_back(officers[index]);
  }
  // The attackers come from one neighbour, the defender's ally from another where there is one.
  const std::vector<DataCity*>& roads = city_->m_citylink;
  const int road = random_.Range(0, static_cast<int>(roads.size()));
  DataCity* approach = roads[road];
  // Wraps around: with three roads and road 2, relief is road 0. With a single road it is the same
  // city as approach.
  DataCity* relief = roads[(road + 1) % roads.size()];
  for (int seat = 0; seat < kSeats; ++seat) {
    if (seats_[seat] == kSeatClosed) continue;
    DataGroup& group = *factions[seat];
    groups_[seat] = &group;
    group.isplayer = seats_[seat] > kSeatComputer;
    group.techdata = techs;
    // The list and the id must be chosen for the same seat, because SeatInTurn and SeatOfArmy
    // later translate forces and armies back to seats by this same division.
    ArmyList& list = seat == kFirstAttacker    ? war_.m_groupa_armylist
                     : seat == kFirstDefender  ? war_.m_groupb_armylist
                     : seat == kSecondAttacker ? war_.m_allya_armylist
                                               : war_.m_allyb_armylist;
    int& groupid = seat == kFirstAttacker    ? war_.m_groupa_id
                   : seat == kFirstDefender  ? war_.m_groupb_id
                   : seat == kSecondAttacker ? war_.m_groupa_id_ally
                                             : war_.m_groupb_id_ally;
    groupid = group.id;
    for (DataHero* hero : dealt[seat]) {
      hero->group = &group;
      hero->groupid = group.id;
      hero->SetShibing(kSoldiers);
      hero->SetShiqi(kMorale);
      hero->SetXunlian(kTraining);
      DataArmy& army = *list.emplace_back(war_.NewArmy(*hero));
      army.m_daystowar = 0;
      // The first defender's armies belong to the city itself, both attackers share the approach,
      // and the defender's ally comes from relief.
      army.m_citytowar = seat == kFirstDefender ? city_ : IsAttackerSeat(seat) ? approach : relief;
    }
  }
  war_.m_groupa_bingliang = war_.m_groupb_bingliang = DataGroup::MAX_LIANG;
  war_.linkBattle(*story_);
}

// An invalid run_ means that the battle has not been started, so SeatInTurn, which asks this
// first, does not touch battle_ too early.
bool Match::Over() const { return broken_ || !run_.Valid() || run_.Done(); }

std::optional<int> Match::SeatOf(int uid) const {
  // Without this, a number that marks a computer or an empty seat would be found in seats_ and
  // taken for a user.
  if (uid <= kSeatComputer) return std::nullopt;
  const auto found = std::ranges::find(seats_, uid);
  if (found == seats_.end()) return std::nullopt;
  return static_cast<int>(found - seats_.begin());
}

// Adding the seat keeps two computer players apart in messages.
int Match::SeatId(int seat) const { return seats_[seat] == kSeatComputer ? kFirstComputerId + seat : seats_[seat]; }

void Match::SetOnline(int uid, bool online) {
  if (const auto seat = SeatOf(uid)) online_[*seat] = online;
}

std::optional<int> Match::SeatInTurn() const {
  if (Over() || !battle_->in_turn) return std::nullopt;
  const Battle& battle = *battle_;
  const Force* force = battle.in_turn;
  if (force == &battle.attacker) return kFirstAttacker;
  if (force == &battle.defender) return kFirstDefender;
  if (force == &battle.attacker_ally) return kSecondAttacker;
  // The three other forces are ruled out by address, so what remains is the defender's ally.
  return kSecondDefender;
}

int Match::SeatOfArmy(const DataArmy& record) const {
  if (record.m_attacker) return record.m_assis ? kSecondAttacker : kFirstAttacker;
  return record.m_assis ? kSecondDefender : kFirstDefender;
}

int Match::IdInTurn() const {
  const auto seat = SeatInTurn();
  return seat ? SeatId(*seat) : 0;
}

std::string Match::NameInTurn() const {
  const auto seat = SeatInTurn();
  return seat ? names_[*seat] : std::string();
}

int Match::DaysGone() const { return DataBattle::kWarDays - war_.m_remaintime; }

int Match::Status::SecondsLeft(double now) const {
  if (!player_in_turn) return turn_seconds;
  // The grace is not shown. With 600-second turns and a deadline of 1605, now = 1000.4 gives 599;
  // now = 990, while playback still runs, gives 610 and is cut to 600; now = 1602 lies in the
  // grace and gives 0.
  return static_cast<int>(std::clamp(std::floor(deadline - kGraceSeconds - now), 0.0, double(turn_seconds)));
}

Match::Status Match::GetStatus() const {
  const auto seat = SeatInTurn();
  return Status{.deadline = deadline_,
                .days_gone = DaysGone(),
                .name_in_turn = NameInTurn(),
                .player_in_turn = seat && seats_[*seat] != kSeatComputer,
                .turn_seconds = turn_seconds_,
                .over = Over()};
}

Json Match::TurnRecord() const {
  WireTurn turn;
  turn.weather = static_cast<int>(war_.m_weather);
  turn.winddir = static_cast<int>(war_.m_wind_dir);
  turn.daysremain = war_.m_remaintime;
  turn.curplayer = IdInTurn();
  turn.timeremain = turn_seconds_;
  return ToWire(turn);
}

Json Match::ArmyRecords() const {
  Json armies = Json::array();
  for (const ArmyList* list :
       {&war_.m_groupa_armylist, &war_.m_groupb_armylist, &war_.m_allya_armylist, &war_.m_allyb_armylist}) {
    for (const DataArmy* record : *list) {
      const DataHero& hero = *record->m_hero;
      // An army that has left the field is sent as dead too, and stays in the list.
      WireArmy army{.id = hero.id,
                    .uid = SeatId(SeatOfArmy(*record)),
                    .soldiers = hero.soldier,
                    .wounded = record->m_shangbing,
                    .acted = record->m_acted,
                    .xy = record->m_gridxy.Code(),
                    .chaos = record->m_hunluan,
                    .formation = hero.format,
                    .dir = static_cast<int>(record->m_dir),
                    .tili = hero.tili,
                    .qili = hero.qili,
                    .dead = record->m_dead || record->m_leave};
      // A provisional move is shown to nobody but its player, who backs out of it on his screen alone.
      const auto& open = battle_->open_move;
      if (open && &open->army->Record() == record) {
        army.xy = open->from.Code();
        army.dir = static_cast<int>(open->facing);
      }
      armies.push_back(ToWire(army));
    }
  }
  return armies;
}

Json Match::RoomInfo(double now) const {
  Json info{{"cmd", static_cast<int>(BATTLE_CMD::REQROOMINFO)}};
  info[CMDPARAM_KEY::MAPID] = city_->id;
  info[CMDPARAM_KEY::TURNTIME] = turn_seconds_;
  info[CMDPARAM_KEY::MAXDAYS] = DataBattle::kWarDays;
  Json turn = TurnRecord();
  // TurnRecord carries the whole turn time, as fits a turn that begins; whoever asks in the middle
  // of one needs what is left.
  turn[CMDPARAM_KEY::TURNTIMEREMAIN] = SecondsLeft(now);
  info[CMDPARAM_KEY::TURNINFO] = std::move(turn);
  Json tiles = Json::array();
  for (int y = 0; y < kWireGridSize; ++y) {
    for (int x = 0; x < kWireGridSize; ++x) {
      const L2Tiled& tile = battle_->grid.GetL2Tile({x, y});
      // One number per tile, row by row, so the tile at x, y has the index y * kWireGridSize + x.
      tiles.push_back((tile.m_fired ? TILE_VALUE_MASK::FIRE_MASK : 0) |
                      (tile.m_occput ? TILE_VALUE_MASK::OCCUPT_MASK : 0));
    }
  }
  info[CMDPARAM_KEY::MAPINFO] = Json{{CMDPARAM_KEY::TILES, std::move(tiles)}};
  Json players = Json::array();
  for (int seat = 0; seat < kSeats; ++seat) {
    if (seats_[seat] == kSeatClosed) continue;
    players.push_back(ToWire(WirePlayer{.online = online_[seat],
                                        .uid = SeatId(seat),
                                        .nickname = names_[seat],
                                        .attacker = IsAttackerSeat(seat),
                                        .assist = IsAllySeat(seat)}));
  }
  info[CMDPARAM_KEY::PLAYERS] = std::move(players);
  info[CMDPARAM_KEY::ARMYS] = ArmyRecords();
  return info;
}

Json Match::Refuse(BATTLE_CMD cmd, WireError error) {
  return Json{{"cmd", static_cast<int>(cmd)}, {CMDPARAM_KEY::ERR, static_cast<int>(error)}};
}

l2_ui_army& Match::OrderedArmy(int uid, const Json& request) {
  // Asked first, since the later checks look into the running battle. Each failed check throws a
  // Refusal, which Menu and Command catch and turn into the error reply.
  if (Over()) throw Refusal{WireError::BATTLE_OVER};
  const auto seat = SeatOf(uid);
  if (!seat) throw Refusal{WireError::NOT_IN_ROOM};
  if (SeatInTurn() != seat) throw Refusal{WireError::NOT_YOUR_TURN};
  l2_ui_army* army = battle_->GetArmy(WireInt(request, CMDPARAM_KEY::ARMYID));
  if (!army || SeatOfArmy(army->Record()) != *seat) throw Refusal{WireError::NOT_YOUR_ARMY};
  // Another army's move that its player has backed out of on his screen.
  if (battle_->open_move && battle_->open_move->army != army) CancelOpenMove();
  if (!TakesOrders(*battle_, *army)) throw Refusal{WireError::ARMY_CANNOT_ACT};
  return *army;
}

bool Match::OpenMoveTo(l2_ui_army& army, GRIDXY cell) {
  const Order move{YIDONG, cell};
  // Taken before the order runs, so that the atoms of the move itself lie behind the mark and
  // those of earlier events stay when it is cancelled.
  move_mark_ = presenter_.Mark();
  // An order that was carried out is not enough: the army must also stand on the very cell its
  // player shows.
  return Perform(army, move) && army.GridXY() == cell;
}

bool Match::Reconcile(l2_ui_army& army, GRIDXY cell) {
  if (army.GridXY() == cell) return true;
  if (battle_->open_move) CancelOpenMove();
  // The cancel has put the army back where it started, which may be just what the player sees. If
  // the move led from A to B and he shows A, this is the end; if he shows C, a new move goes from
  // A, so its range is not measured from B.
  if (army.GridXY() == cell) return true;
  return OpenMoveTo(army, cell);
}

void Match::CancelOpenMove() {
  if (!battle_->open_move) return;
  auto* commander = dynamic_cast<RemoteCommander*>(battle_->in_turn->commander);
  if (!commander || !commander->Waiting()) return;
  commander->Give({RemoteCommander::Step::kCancel});
  // After the cancel, because putting the army back may record atoms of its own, and these must
  // vanish with those of the move.
  presenter_.DropSince(move_mark_);
}

bool Match::Perform(l2_ui_army& army, const Order& order) {
  auto* commander = dynamic_cast<RemoteCommander*>(battle_->in_turn->commander);
  // False here means that no player's commander is waiting, and below that the rules turned the
  // order down; callers treat both alike.
  if (!commander || !commander->Waiting()) return false;
  return commander->Give({RemoteCommander::Step::kExecute, &army, order});
}

Json Match::Menu(int uid, const Json& request, double now) {
  Json reply{{"cmd", static_cast<int>(BATTLE_CMD::REQARMYMENU)}};
  try {
    l2_ui_army& army = OrderedArmy(uid, request);
    // Without a cell in the request the army's own is used, and nothing moves.
    if (!Reconcile(army, GRIDXY(WireInt(request, CMDPARAM_KEY::XY, army.GridXY().Code())))) {
      throw Refusal{WireError::OUT_OF_RANGE};
    }
    const ArmyMenu menu = MenuOf(*battle_, army);
    // Read after Reconcile, which may just have opened or cancelled a move.
    const bool after_move = battle_->open_move.has_value();
    Json codes = Json::array();
    for (const MenuEntry& entry : menu.entries) {
      const L2ARMYCMD cmd = entry.Cmd();
      // The client's own formation command after a move is the one that ends the turn.
      codes.push_back(static_cast<int>(cmd == ZHENXING && after_move ? BUZHEN : cmd));
      if (cmd == YIDONG) {
        Json cells = Json::array();
        for (GRIDXY cell : GetMoveRange(*battle_, army, army.GridXY(), /*check_stay=*/true))
          cells.push_back(cell.Code());
        reply[L2MenuKey::PARAM_MOVERANGE] = std::move(cells);
      }
      const char* key = ListKey(cmd);
      if (!key) continue;
      Json list = Json::array();
      // These two aim at cells and send cell codes; the lists of the other commands hold army ids.
      if (cmd == HUOJI || cmd == MIEHUO) {
        for (GRIDXY cell : entry.cells) list.push_back(cell.Code());
      } else {
        for (const l2_ui_army* target : entry.armies) list.push_back(target->ArmyId());
      }
      reply[key] = std::move(list);
    }
    reply[CMDPARAM_KEY::L2MENUARRAY] = std::move(codes);
    reply[CMDPARAM_KEY::ERR] = 0;
  } catch (const Refusal& refusal) {
    // Replaces the reply whole, so a half-filled menu never goes out with an error.
    reply = Refuse(BATTLE_CMD::REQARMYMENU, refusal.error);
  }
  // Runs after a refusal as well, since the checks may already have cancelled a move and let the
  // battle go on.
  Settle(now);
  return reply;
}

Json Match::Command(int uid, const Json& request, double now) {
  Json reply{{"cmd", static_cast<int>(BATTLE_CMD::REQARMYCMD)}, {CMDPARAM_KEY::ERR, 0}};
  // Declared outside the try, so that the handler can tell whether the army was accepted before
  // the refusal came.
  l2_ui_army* army = nullptr;
  try {
    army = &OrderedArmy(uid, request);
    const int code = WireInt(request, CMDPARAM_KEY::L2CMD, -1);
    const GRIDXY cell(WireInt(request, CMDPARAM_KEY::XY, army->GridXY().Code()));
    // The defaults form a chain: no DESTXY means the cell of the request, and no XY means the cell
    // where the army stands.
    const GRIDXY target(WireInt(request, CMDPARAM_KEY::DESTXY, cell.Code()));
    const auto facing = static_cast<DIR>(WireInt(request, CMDPARAM_KEY::DIR, static_cast<int>(army->Dir())));
    if (code == static_cast<int>(ROLLBACK)) {
      CancelOpenMove();
      // Read after the cancel, so the reply tells the client where the army is back and which way
      // it faces.
      reply[CMDPARAM_KEY::ARMYID] = army->ArmyId();
      reply[CMDPARAM_KEY::XY] = army->GridXY().Code();
      reply[CMDPARAM_KEY::DIR] = static_cast<int>(army->Dir());
      Settle(now);
      return reply;
    }
    Order order{.cmd = static_cast<L2ARMYCMD>(code), .target = target, .dir = facing};
    if (code == static_cast<int>(YIDONG)) {
      // A menu request may already have opened this very move. It is then kept, while a move to
      // any other cell starts over from where the army stood at first.
      const bool there = battle_->open_move && army->GridXY() == target;
      if (!there) {
        CancelOpenMove();
        if (!OpenMoveTo(*army, target)) throw Refusal{WireError::OUT_OF_RANGE};
      }
      // With "ac" the army stops there; without, a command follows.
      if (WireBool(request, CMDPARAM_KEY::ACTED)) {
        order.cmd = FANGXIANG;
        // The number from the wire was cast unchecked, so one that is no facing falls back to the
        // army's present one.
        if (!IsFacing(order.dir)) order.dir = army->Dir();
        if (!Perform(*army, order)) throw Refusal{WireError::NOT_OFFERED};
      }
    } else {
      if (!Reconcile(*army, cell)) throw Refusal{WireError::OUT_OF_RANGE};
      const bool after_move = battle_->open_move.has_value();
      if (code == static_cast<int>(ZHENXING) || code == static_cast<int>(BUZHEN)) {
        // BUZHEN passes only with a move open and ZHENXING only without one, the mirror of what
        // Menu sends. From here on both are the same order to the rules.
        if ((code == static_cast<int>(BUZHEN)) != after_move) throw Refusal{WireError::NOT_OFFERED};
        order.cmd = ZHENXING;
        order.formation = WireInt(request, CMDPARAM_KEY::FORMAT, -1);
      }
      if (order.cmd != FANGXIANG) {
        const ArmyMenu menu = MenuOf(*battle_, *army);
        // The raw code is tested for its range before the lookup, because the cast above accepts
        // any number.
        const MenuEntry* entry = code >= 0 && code <= static_cast<int>(TIAODOU) ? menu.Find(order.cmd) : nullptr;
        if (!entry) throw Refusal{WireError::NOT_OFFERED};
        // The menu is worked out anew for this request, so a target that was offered earlier but
        // has since gone out of reach is refused.
        if (entry->info->aim == Aim::kTarget && std::ranges::count(entry->cells, target) == 0) {
          throw Refusal{WireError::OUT_OF_RANGE};
        }
      }
      if (!Perform(*army, order)) throw Refusal{WireError::NOT_OFFERED};
    }
  } catch (const Refusal& refusal) {
    // The client takes back the whole command, with its move.
    if (army && battle_->open_move && battle_->open_move->army == army) CancelOpenMove();
    reply = Refuse(BATTLE_CMD::REQARMYCMD, refusal.error);
  }
  Settle(now);
  return reply;
}

Json Match::EndTurn(int uid, double now) {
  Json reply{{"cmd", static_cast<int>(BATTLE_CMD::REQPLAYERTURNEND)}, {CMDPARAM_KEY::ERR, 0}};
  const auto seat = SeatOf(uid);
  if (Over()) return Refuse(BATTLE_CMD::REQPLAYERTURNEND, WireError::BATTLE_OVER);
  if (!seat) return Refuse(BATTLE_CMD::REQPLAYERTURNEND, WireError::NOT_IN_ROOM);
  if (SeatInTurn() != seat) return Refuse(BATTLE_CMD::REQPLAYERTURNEND, WireError::NOT_YOUR_TURN);
  // A move that no command has completed is lost when the turn ends, and its atoms with it.
  CancelOpenMove();
  // Looked up after the cancel, since that resumes the battle and the commander must be waiting
  // again before Give.
  auto* commander = dynamic_cast<RemoteCommander*>(battle_->in_turn->commander);
  if (!commander || !commander->Waiting()) return Refuse(BATTLE_CMD::REQPLAYERTURNEND, WireError::SERVER_BUSY);
  commander->Give({RemoteCommander::Step::kEndTurn});
  Settle(now);
  return reply;
}

void Match::Expire(double now) {
  const auto seat = SeatInTurn();
  // Calling this early or during a computer's turn does nothing, so it can be called at any time.
  if (!seat || seats_[*seat] == kSeatComputer || now < deadline_) return;
  auto* commander = dynamic_cast<RemoteCommander*>(battle_->in_turn->commander);
  if (!commander || !commander->Waiting()) return;
  CancelOpenMove();
  commander->Give({RemoteCommander::Step::kEndTurn});
  Settle(now);
}

void Match::Settle(double now) {
  if (run_.Done() && !broken_) {
    try {
      // Result throws what stopped the battle. Once broken_ is set this block is skipped, so the
      // failure is logged a single time.
      run_.Result();
    } catch (const std::exception& error) {
      LogError(std::string("a networked battle broke down: ") + error.what());
      broken_ = true;
    }
  }
  // Holding the flush back keeps the move from the other players and keeps move_mark_ valid, as it
  // counts atoms that have not been flushed.
  if (!battle_->open_move) presenter_.Flush();
  double playback = 0;
  bool turned = false;
  for (BattlePush& push : presenter_.TakePushes()) {
    playback += AtomPresenter::PlaybackSeconds(push.payload);
    const int cmd = WireInt(push.payload, "cmd");
    turned |=
        cmd == static_cast<int>(BATTLE_CMD::NOTIFYTURNCHANGE) || cmd == static_cast<int>(BATTLE_CMD::NOTIFYNEWDAY);
    pushes_.push_back(std::move(push));
  }
  // New playback queues behind what clients are still showing. With an old end of 100, now = 90
  // and 8 seconds to show, the end is 108; with now = 120 it is 128. At 108 and turns of 600
  // seconds, a new turn's deadline is 713.
  playback_end_ = std::max(playback_end_, now) + playback;
  // A new turn starts for its player when his client has shown all that came before it.
  if (turned) deadline_ = playback_end_ + turn_seconds_ + kGraceSeconds;
}

}  // namespace quorvel::server
