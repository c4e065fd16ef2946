/*
 * Turns what happens in a battle into JSON messages for a client to play back. Events come in
 * through `Present`, and changes of armies and of the grid through the subscriptions made by
 * `Follow` and `Watch`; both add atoms to `atoms_`. `Flush` packs the collected atoms into one
 * message in `pushes_`, and a new turn or the battle's end flushes first, so messages keep the
 * order of play. `Watch` has to set `battle_` before the fighting begins, since handlers read the
 * battle through it.
 */
#include "server/rooms/atoms.h"

#include <nlohmann/json.hpp>

#include "multiplayer/wire/envelope.h"

namespace quorvel::server {
namespace {

using Key = AtomAction;

constexpr double kSecondsPerAtom = 1.0;
constexpr double kSecondsPerCharge = 0.4;
constexpr double kSecondsOfFailure = 4.0;
constexpr double kSecondsOfBanner = 2.0;

Json Payload(BATTLE_CMD cmd) { return Json{{"cmd", static_cast<int>(cmd)}}; }

}  // namespace

// Never suspends: the event is fully handled when the coroutine reaches its end. Until
// `FightingBegins` sets `fighting_`, events add no atoms, but armies that appear are followed
// already.
Task<> AtomPresenter::Present(BattleEvent event) {
  std::visit(
      [this](const auto& told) {
        using Told = std::decay_t<decltype(told)>;
        if constexpr (std::is_same_v<Told, battle_event::ArmyAppears>) {
          Follow(*told.army);
        } else if constexpr (std::is_same_v<Told, battle_event::FightingBegins>) {
          fighting_ = true;
        } else if constexpr (std::is_same_v<Told, battle_event::WeatherChanged>) {
          if (fighting_) {
            Json& atom = Atom(AtomCmd::WEATHER);
            atom[Key::WEATHER_KEY] = static_cast<int>(battle_->war.m_weather);
            atom[Key::WINDDIR_KEY] = static_cast<int>(battle_->war.m_wind_dir);
          }
        } else if constexpr (requires { Handle(told); }) {
          // An event type without a `Handle` overload fails the `requires` test and is dropped at
          // compile time, so a new type stays silent until it gets one.
          if (fighting_) Handle(told);
        }
      },
      event);
  co_return;
}

void AtomPresenter::Follow(l2_ui_army& army) {
  // The count is stored before subscribing, so the first change of troops has a number to be
  // measured against. The callback keeps the army's address, so the army has to stay in place
  // while subscribed.
  soldiers_shown_[&army] = army.Shibing();
  subscriptions_.push_back(army.changed.Subscribe([this, &army](ArmyField field) { OnArmyChanged(army, field); }));
}

void AtomPresenter::Watch(Battle& battle) {
  battle_ = &battle;
  // The signal names only the cell; the atom takes the cell's state from the grid as it is when
  // the callback runs.
  subscriptions_.push_back(battle_->grid.fire_changed.Subscribe([this](GRIDXY cell) {
    if (!fighting_) return;
    Json& atom = Atom(AtomCmd::FIRED);
    atom[Key::XY_KEY] = cell.Code();
    atom[Key::FIRE_KEY] = battle_->grid.GetFire(cell);
  }));
  subscriptions_.push_back(battle_->grid.flag_changed.Subscribe([this](GRIDXY cell) {
    if (!fighting_) return;
    Json& atom = Atom(AtomCmd::OCCUPT);
    atom[Key::XY_KEY] = cell.Code();
    atom[Key::OCCUPT_KEY] = battle_->grid.GetL2Tile(cell).m_occput;
  }));
}

void AtomPresenter::OnArmyChanged(l2_ui_army& army, ArmyField field) {
  if (!fighting_) {
    // Changes before the fighting make no atoms, but the count has to follow them, or the first
    // loss in battle would include them.
    soldiers_shown_[&army] = army.Shibing();
    return;
  }
  const auto about = [&](AtomCmd cmd) -> Json& {
    Json& atom = Atom(cmd);
    atom[Key::ARMYID_KEY] = army.ArmyId();
    return atom;
  };
  switch (field) {
    case ArmyField::kCell:
      // An army without a cell has no place to move to, so it gets no MOVE atom.
      if (army.GridXY() != GRIDXY::Invalid) about(AtomCmd::MOVE)[Key::XY_KEY] = army.GridXY().Code();
      break;
    // Directions 1, 2 and 3 in a row leave one atom holding 3; an atom of another kind or army in
    // between starts a new one.
    case ArmyField::kDir: {
      // Only the last of several turns in a row is worth a second of the client's playback.
      const bool again = !atoms_.empty() && atoms_.back()[Key::CMD_KEY] == static_cast<int>(AtomCmd::DIR) &&
                         atoms_.back()[Key::ARMYID_KEY] == army.ArmyId();
      (again ? atoms_.back() : about(AtomCmd::DIR))[Key::DIR_KEY] = static_cast<int>(army.Dir());
      break;
    }
    case ArmyField::kZhenxing:
      // A confused army shows its lost formation by itself.
      if (!army.Hunluan()) about(AtomCmd::FORMAT)[Key::FORMAT_KEY] = army.Zhenxing();
      break;
    case ArmyField::kQili:
      about(AtomCmd::QILI)[Key::QILI_KEY] = army.Qili();
      break;
    case ArmyField::kActed:
      about(AtomCmd::ACTED)[Key::ACTED_KEY] = army.Acted();
      break;
    case ArmyField::kHunluan:
      about(AtomCmd::CHAOS)[Key::CHAOS_KEY] = army.Hunluan();
      break;
    case ArmyField::kTroops:
    case ArmyField::kDead:
    case ArmyField::kLeave: {
      // One number per change that the client shows; a change of the wounded alone joins the last one.
      const bool same = !atoms_.empty() && atoms_.back()[Key::CMD_KEY] == static_cast<int>(AtomCmd::HP_CHANGE) &&
                        atoms_.back()[Key::ARMYID_KEY] == army.ArmyId();
      Json& atom = same ? atoms_.back() : about(AtomCmd::HP_CHANGE);
      const int before = soldiers_shown_[&army];
      // The amount is a signed sum over merged changes. From 1000 soldiers, a fall to 900 and then
      // to 850 leaves one atom with amount -150 and 850 soldiers; a change of the wounded alone
      // adds 0.
      if (!same) atom[Key::AMOUNT_KEY] = 0;
      atom[Key::AMOUNT_KEY] = atom[Key::AMOUNT_KEY].get<int>() + army.Shibing() - before;
      soldiers_shown_[&army] = army.Shibing();
      // An army that leaves the field is gone for the client.
      atom[Key::DEAD_KEY] = !army.OnField();
      atom[Key::SOLDIER_KEY] = army.Shibing();
      atom[Key::SHANGBING_KEY] = army.Shangbing();
      break;
    }
    // These fields make no atom. With no `default` here, a compiler's switch warning can point out
    // a field added later.
    case ArmyField::kShiqi:
    case ArmyField::kGray:
      break;
  }
}

Json& AtomPresenter::Atom(AtomCmd cmd) {
  atoms_.push_back(Json{{Key::CMD_KEY, static_cast<int>(cmd)}});
  return atoms_.back();
}

void AtomPresenter::Handle(const battle_event::Melee& melee) {
  Json& atom = Atom(AtomCmd::ATTACK);
  atom[Key::ARMYID_KEY] = melee.source->ArmyId();
  atom[Key::XY_KEY] = melee.target->GridXY().Code();
  atom[Key::CRITICAL_KEY] = melee.critical;
}

void AtomPresenter::Handle(const battle_event::Charge& charge) {
  Json& atom = Atom(AtomCmd::RUSH);
  atom[Key::ARMYID_KEY] = charge.source->ArmyId();
  atom[Key::XY_KEY] = charge.target->GridXY().Code();
  // `PlaybackSeconds` reads this count: one charge lasts 1.0 + 0.4 * 1 = 1.4 seconds.
  atom[Key::TIMES_KEY] = 1;
}

void AtomPresenter::Handle(const battle_event::Volley& volley) {
  Json& atom = Atom(AtomCmd::ARCH);
  atom[Key::ARMYID_KEY] = volley.source->ArmyId();
  atom[Key::DESTID_KEY] = volley.target->ArmyId();
  atom[Key::FIRE_KEY] = volley.fire;
  atom[Key::CRITICAL_KEY] = volley.critical;
}

void AtomPresenter::Handle(const battle_event::Effect& effect) {
  // At most one of the two is set: an effect is shown either at its cell or on the army standing
  // there.
  std::optional<AtomCmd> at_cell;
  std::optional<AtomCmd> on_army;
  switch (effect.effect) {
    case SkillEffect::FUBING:
      at_cell = AtomCmd::REDFOG;
      break;
    case SkillEffect::LUOSHI:
      at_cell = AtomCmd::ROCK;
      break;
    case SkillEffect::SHUIJI:
      at_cell = AtomCmd::WATER;
      break;
    case SkillEffect::SHUISHEN:
      at_cell = AtomCmd::DRAGON;
      break;
    case SkillEffect::LEIJI:
      at_cell = AtomCmd::THUMDER;
      break;
    case SkillEffect::GUWU:
      at_cell = AtomCmd::ENCOURAGE;
      break;
    case SkillEffect::HUIFU:
      at_cell = AtomCmd::HEALTH;
      break;
    case SkillEffect::YAOSHU:
      at_cell = AtomCmd::GHOST;
      break;
    case SkillEffect::HUANSHU:
      at_cell = AtomCmd::ILLUSION;
      break;
    case SkillEffect::FANJI:
      on_army = AtomCmd::REFLECT;
      break;
    case SkillEffect::TENGJIA:
      on_army = AtomCmd::TENGJIA;
      break;
    case SkillEffect::TENGJIA_FIRE:
      on_army = AtomCmd::TENGJIAFIRE;
      break;
    default:
      break;  // a critical strike is part of its attack's atom; the rest the client cannot show
  }
  if (at_cell) Atom(*at_cell)[Key::XY_KEY] = effect.cell.Code();
  const l2_ui_army* army = battle_->grid.GetArmy(effect.cell);
  // An effect of this kind on an empty cell makes no atom.
  if (on_army && army) Atom(*on_army)[Key::ARMYID_KEY] = army->ArmyId();
}

void AtomPresenter::Handle(const battle_event::StratagemFailed& failure) {
  Json& atom = Atom(AtomCmd::SKILL_RS);
  atom[Key::ARMYID_KEY] = failure.caster->ArmyId();
  // The key is written even without a target, with 0 in place of an army's id.
  atom[Key::DESTID_KEY] = failure.target ? failure.target->ArmyId() : 0;
}

void AtomPresenter::Handle(const battle_event::TurnBegins& turn) {
  // Sends the atoms of the turn that ended ahead of the notice of the new one.
  Flush();
  Json payload = Payload(turn.new_day ? BATTLE_CMD::NOTIFYNEWDAY : BATTLE_CMD::NOTIFYTURNCHANGE);
  if (turn.new_day) {
    payload[CMDPARAM_KEY::ARMYS] = reporter_.ArmyRecords();
    payload[CMDPARAM_KEY::TURNINFO] = reporter_.TurnRecord();
  } else {
    payload[CMDPARAM_KEY::CURPLAYERID] = reporter_.IdInTurn();
  }
  pushes_.push_back({std::move(payload)});
}

void AtomPresenter::Handle(const battle_event::BattleEnds& end) {
  Flush();
  // The end flag and the winner travel beside the payload, which itself holds only the command.
  pushes_.push_back({Payload(BATTLE_CMD::NOTIFYGAMEOVER), /*game_over=*/true, end.attacker_won});
}

void AtomPresenter::Flush() {
  if (atoms_.empty()) return;
  Json payload = Payload(BATTLE_CMD::NOTIFYATOMACTION);
  // Leaves `atoms_` empty for the next message.
  payload[Key::PARAM_ATOM_ACTIONS_ARRAY] = std::exchange(atoms_, {});
  pushes_.push_back({std::move(payload)});
}

void AtomPresenter::DropSince(std::size_t mark) {
  // A mark is an earlier size of `atoms_`: with mark 5 and 8 atoms, the last 3 go. It means
  // nothing after a `Flush`, which starts the count again at 0.
  if (mark < atoms_.size()) atoms_.resize(mark);
}

// Estimates how long a client is busy with one message. A move, an ACTED and a single charge take
// 1.0 + 0 + 1.4 = 2.4 seconds, a failed stratagem 5, a new day 4; commands not named here take
// none.
double AtomPresenter::PlaybackSeconds(const Json& payload) {
  const int cmd = WireInt(payload, "cmd");
  if (cmd == static_cast<int>(BATTLE_CMD::NOTIFYTURNCHANGE)) return kSecondsOfBanner;
  if (cmd == static_cast<int>(BATTLE_CMD::NOTIFYNEWDAY)) return 2 * kSecondsOfBanner;
  if (cmd != static_cast<int>(BATTLE_CMD::NOTIFYATOMACTION)) return 0;
  double seconds = 0;
  // `operator[]` on a const Json needs the key to exist, so an atom message has to carry its
  // array, as those from `Flush` do.
  for (const Json& atom : payload[Key::PARAM_ATOM_ACTIONS_ARRAY]) {
    switch (static_cast<AtomCmd>(WireInt(atom, Key::CMD_KEY))) {
      case AtomCmd::ACTED:
      case AtomCmd::QILI:
      case AtomCmd::HEROCONSUME:
      case AtomCmd::SB:
        break;
      case AtomCmd::RUSH:
        seconds += kSecondsPerAtom + kSecondsPerCharge * WireInt(atom, Key::TIMES_KEY, 1);
        break;
      case AtomCmd::SKILL_RS:
        seconds += kSecondsPerAtom + kSecondsOfFailure;
        break;
      default:
        seconds += kSecondsPerAtom;
    }
  }
  return seconds;
}

}  // namespace quorvel::server
