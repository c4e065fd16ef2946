// The playback of what the room server pushes, one message after the other in arrival order.
#include <nlohmann/json.hpp>

#include "engine/base/engine_log.h"
#include "multiplayer/battle/multiplayer_l2.h"
#include "multiplayer/wire/envelope.h"

namespace quorvel {
namespace {

// All in seconds. kAtomPause follows every atom that reaches the end of PlayAtom, on top of the
// atom's own waits: a SKILL_RS atom holds the queue for 4 + 1 = 5 seconds.
constexpr float kAtomPause = 1, kChargePause = 0.4f, kFailurePause = 4, kBannerSeconds = 2;
// Upper bound for the charge count of one RUSH atom, so that a huge number in a record cannot hold
// the queue for minutes; ten charges already cost 10 x 0.4 = 4 seconds of pauses besides their
// animations.
constexpr int kMostCharges = 10;
using A = AtomAction;

bool Has(const Json& atom, const char* key) { return atom.contains(key); }

// The atoms that play an effect at their cell, with its sound.
struct CellEffect {
  AtomCmd kind;
  SkillEffect effect;
  BATTLE_EFFECT sound;
};
// PlayAtom searches this table by kind and takes the first match. A kind listed here needs a cell
// on the map but no army, and is finished before PlayAtom's second switch, so a case for it there
// would never run.
constexpr CellEffect kCellEffects[] = {
    {AtomCmd::ENCOURAGE, SkillEffect::GUWU, BATTLE_EFFECT::SHIQI_UP},
    {AtomCmd::THUMDER, SkillEffect::LEIJI, BATTLE_EFFECT::LEIJI},
    {AtomCmd::REDFOG, SkillEffect::FUBING, BATTLE_EFFECT::ATTACK_TUJI},
    {AtomCmd::ROCK, SkillEffect::LUOSHI, BATTLE_EFFECT::LUOSHI},
    {AtomCmd::SAND, SkillEffect::LUOSHI, BATTLE_EFFECT::LUOSHI},
    {AtomCmd::WATER, SkillEffect::SHUIJI, BATTLE_EFFECT::SHUIJI},
    {AtomCmd::DRAGON, SkillEffect::SHUISHEN, BATTLE_EFFECT::TENGJIA_DEFEND},
    {AtomCmd::HEALTH, SkillEffect::HUIFU, BATTLE_EFFECT::RECOVER},
};

}  // namespace

// m_curaction doubles as the sign that a playback is running. While it is set, the payload is just
// queued and the running PlayActions loop picks it up; starting a second routine would play two
// messages at once.
void MultiplayerL2::PushAndPlayActions(Json payload) {
  LogWarning("push actions");
  m_actions.push_back(std::move(payload));
  if (m_curaction) {
    return LogWarning(Format("cur action={0}, return", BattleCmdName(WireInt(*m_curaction, "cmd"))));
  }
  playback_ = StartRoutine([this] { return PlayActions(); });
}

// The queue is tested again after each action, so payloads that arrive during an await are played
// by this same routine in their order.
Task<> MultiplayerL2::PlayActions() {
  while (!m_actions.empty()) {
    m_curaction = std::move(m_actions.front());
    m_actions.pop_front();
    RefreshButtons();
    // PlayAction gets a copy because it moves parts out of its argument, while m_curaction must
    // keep its "cmd" for the test below and for the log line in PushAndPlayActions.
    Json action = *m_curaction;
    co_await PlayAction(std::move(action));
    // The routine ends with m_curaction still set. Any push after the game over is therefore
    // queued but starts no new playback.
    if (WireInt(*m_curaction, "cmd") == static_cast<int>(BATTLE_CMD::NOTIFYGAMEOVER)) co_return;
  }
  LogWarning("m_actions_que.len = 0");
  m_curaction.reset();
  // Goes up once each time the queue runs empty; a playback ended by the game over does not reach
  // this line.
  ++playbacks_;
  RefreshButtons();
}

// Every branch is awaited, so the next message cannot start before this one has been shown to its
// end. An unknown command does nothing and the queue moves on.
Task<> MultiplayerL2::PlayAction(Json action) {
  switch (static_cast<BATTLE_CMD>(WireInt(action, "cmd"))) {
    case BATTLE_CMD::NOTIFYGAMEOVER:
      // Input is taken away before the await, since LgGameOver lasts until the player presses OK.
      cancelCmdState();
      SetControlable(false);
      co_await LgGameOver(WireBool(action, CMDPARAM_KEY::GAMEWINRS));
      break;
    case BATTLE_CMD::NOTIFYATOMACTION:
      if (action.contains(A::PARAM_ATOM_ACTIONS_ARRAY) && action[A::PARAM_ATOM_ACTIONS_ARRAY].is_array()) {
        co_await DoAtomAction(action[A::PARAM_ATOM_ACTIONS_ARRAY]);
      }
      break;
    case BATTLE_CMD::NOTIFYNEWDAY:
      co_await OnNewDayV2(std::move(action));
      break;
    case BATTLE_CMD::NOTIFYTURNCHANGE:
      co_await OnTurnChange(WireInt(action, CMDPARAM_KEY::CURPLAYERID));
      break;
    default:
      break;
  }
}

// Atoms are played strictly one after another, as later ones build on the state left by earlier
// ones: a MOVE must have set the army's cell before an ATTACK starts from it. Entries that are not
// objects are skipped.
Task<> MultiplayerL2::DoAtomAction(Json atoms) {
  for (Json& atom : atoms) {
    if (!atom.is_object()) continue;
    LogInfo(std::string(AtomCmdName(WireInt(atom, A::CMD_KEY))));
    co_await PlayAtom(std::move(atom));
  }
}

Task<> MultiplayerL2::Effect(SkillEffect effect, GRIDXY cell, std::optional<BATTLE_EFFECT> sound) {
  // The task is taken before the sound and awaited after it, so the sound does not have to wait
  // for the end of the effect.
  Task<> playing = m_l2uimap.PlaySkill(effect, cell);
  if (sound) SoundManager::Instance().PlayBEF(*sound);
  co_await playing;
}

// An atom whose army, target or cell is missing or unknown is passed over, so that one bad record never stalls the
// queue.
Task<> MultiplayerL2::PlayAtom(Json atom) {
  const auto kind = static_cast<AtomCmd>(WireInt(atom, A::CMD_KEY));
  l2_ui_army* unit = GetArmy(WireInt(atom, A::ARMYID_KEY));
  const GRIDXY cell(WireInt(atom, A::XY_KEY, -1));
  // The -1 above merely fills in for a missing key; a cell counts when the record carries the key
  // and the map contains it.
  const bool on_grid = Has(atom, A::XY_KEY) && m_l2bmap->InMap(cell);

  // Which entries the kind needs.
  const auto* effect = std::ranges::find(kCellEffects, kind, &CellEffect::kind);
  const bool cell_effect = effect != std::end(kCellEffects);
  // Starting rule: kinds in the table need a cell and no army, all others an army and no cell. The
  // switch corrects the exceptions, so a new kind that breaks this rule needs a case in both
  // switches.
  bool needs_unit = !cell_effect, needs_cell = cell_effect;
  switch (kind) {
    case AtomCmd::MOVE:
    case AtomCmd::ATTACK:
    case AtomCmd::RUSH:
      needs_cell = true;
      break;
    case AtomCmd::FIRED:
    case AtomCmd::OCCUPT:
    case AtomCmd::GHOST:
    case AtomCmd::ILLUSION:
      needs_unit = false;
      needs_cell = true;
      break;
    case AtomCmd::WEATHER:
      needs_unit = false;
      break;
    case AtomCmd::HEROCONSUME:
    case AtomCmd::SB:
      // These two leave before the check, so they neither show anything nor write a log line.
      co_return;
    default:
      break;
  }
  // Past this point the cases below may use unit and cell without testing them, as far as their
  // kind asked for them. An ATTACK by a known army but without a cell has needs_cell true and
  // on_grid false, and stops here.
  if ((needs_unit && !unit) || (needs_cell && !on_grid)) {
    LogWarning(Format("atom {0} passed over: {1}", AtomCmdName(static_cast<int>(kind)), WriteJson(atom)));
    co_return;
  }
  // Dereferences unit, so it is for kinds with needs_unit. For this player's own armies the second
  // argument is false whatever the caller passes.
  const auto point_at_unit = [&](bool scrolled) { SetPointer(unit->GridXY(), scrolled && !isMyArmy(*unit)); };
  if (cell_effect) {
    SetPointer(cell, false);
    co_await Effect(effect->effect, cell, effect->sound);
    co_await WaitSeconds(kAtomPause);
    co_return;
  }

  switch (kind) {
    case AtomCmd::MOVE:
      if (isMyArmy(*unit)) {
        unit->SetGridXY(cell);  // shown while it was picked
      } else {
        point_at_unit(false);
        // The walk starts from the army's present cell, so the new one is set by DoMoveInternal at
        // the end and not here.
        co_await DoMoveInternal(unit, cell);
      }
      break;
    case AtomCmd::ATTACK:
      point_at_unit(false);
      co_await m_l2uimap.PlayAttackNormal(unit->GridXY(), cell);
      if (WireBool(atom, A::CRITICAL_KEY)) co_await Effect(SkillEffect::CRITICAL, cell, BATTLE_EFFECT::CRITICAL);
      break;
    case AtomCmd::RUSH: {
      point_at_unit(false);
      // A count of 25 becomes 10 and a negative one 0; with 0 the pointer still moves and the
      // closing pause still follows.
      const int times = std::clamp(WireInt(atom, A::TIMES_KEY), 0, kMostCharges);
      for (int charge = 0; charge < times; ++charge) {
        co_await m_l2uimap.PlayAttackTuji(*unit, cell);
        co_await WaitSeconds(kChargePause);
      }
      break;
    }
    case AtomCmd::FORMAT:
      point_at_unit(false);
      unit->SetZhenxing(WireInt(atom, A::FORMAT_KEY));
      SoundManager::Instance().PlayBEF(BATTLE_EFFECT::MOVE);
      break;
    case AtomCmd::ARCH: {
      l2_ui_army* target = GetArmy(WireInt(atom, A::DESTID_KEY));
      // The check above covers the acting army alone. The target is tested here, before the
      // pointer moves, so a bad record leaves the screen as it was.
      if (!target) co_return;
      point_at_unit(false);
      co_await m_l2uimap.PlayAttackGongshi(unit->GridXY(), target->GridXY(), WireBool(atom, A::FIRE_KEY));
      if (WireBool(atom, A::CRITICAL_KEY)) {
        co_await Effect(SkillEffect::CRITICAL, target->GridXY(), BATTLE_EFFECT::CRITICAL);
      }
      break;
    }
    case AtomCmd::HP_CHANGE:
      // The new strength arrives as a total, and the amount feeds just the floating figure. With
      // amount 120 and soldiers 380 the army is set to 380; nothing is subtracted, so without the
      // total there is nothing to apply.
      if (!Has(atom, A::SOLDIER_KEY)) co_return;
      point_at_unit(false);
      m_hpchange.Show(m_l2uimap.PictureOf(*unit), WireInt(atom, A::AMOUNT_KEY), HC_TYPE::HP);
      while (!m_hpchange.Completed) co_await NextFrame();
      unit->SetShibing(WireInt(atom, A::SOLDIER_KEY));
      // A record without wounded keeps the army's present number.
      unit->SetShangbing(WireInt(atom, A::SHANGBING_KEY, unit->Shangbing()));
      // A second death record for the same army does not run SetDead again, and a false flag does
      // not revive anyone.
      if (WireBool(atom, A::DEAD_KEY) && !unit->Dead()) unit->SetDead();
      UpdateGameInfo();
      break;
    case AtomCmd::DIR: {
      // The fallback -1 makes a missing direction fail the range test instead of turning the army
      // to direction 0.
      const int dir = WireInt(atom, A::DIR_KEY, -1);
      if (dir < 0 || dir > 3) co_return;
      point_at_unit(true);
      unit->SetDir(static_cast<DIR>(dir));
      break;
    }
    case AtomCmd::REFLECT:
      point_at_unit(true);
      co_await Effect(SkillEffect::FANJI, unit->GridXY(), BATTLE_EFFECT::TENGJIA_DEFEND);
      break;
    case AtomCmd::TENGJIA:
      point_at_unit(false);
      co_await Effect(SkillEffect::TENGJIA, unit->GridXY(), BATTLE_EFFECT::TENGJIA_DEFEND);
      break;
    case AtomCmd::TENGJIAFIRE:
      point_at_unit(false);
      co_await Effect(SkillEffect::TENGJIA_FIRE, unit->GridXY(), BATTLE_EFFECT::FIRE);
      break;
    case AtomCmd::FIRED:
      SetPointer(cell, false);
      m_l2bmap->SetFire(cell, WireBool(atom, A::FIRE_KEY));
      break;
    case AtomCmd::ACTED:
      unit->SetActed(WireBool(atom, A::ACTED_KEY));
      // A change of state without a picture: leaving here skips the closing pause, so many such
      // atoms in a row cost no time. QILI does the same.
      co_return;
    case AtomCmd::CHAOS: {
      const bool confused = WireBool(atom, A::CHAOS_KEY);
      point_at_unit(false);
      unit->SetHunluan(confused);
      SoundManager::Instance().PlayBEF(confused ? BATTLE_EFFECT::BAD_DOWN : BATTLE_EFFECT::RECOVER);
      break;
    }
    case AtomCmd::OCCUPT:
      SetPointer(cell, false);
      m_l2bmap->SetFlag(cell, WireBool(atom, A::OCCUPT_KEY));
      SoundManager::Instance().PlayBEF(BATTLE_EFFECT::SHIQI_UP);
      break;
    case AtomCmd::GHOST:
    case AtomCmd::ILLUSION:
      SetPointer(cell, false);
      SoundManager::Instance().PlayBEF(BATTLE_EFFECT::YAOSHU);
      co_await m_l2uimap.PlaySkill(kind == AtomCmd::GHOST ? SkillEffect::YAOSHU : SkillEffect::HUANSHU, cell);
      break;
    case AtomCmd::WEATHER: {
      const int weather = WireInt(atom, A::WEATHER_KEY);
      m_l2mpinfo.SetWeather(weather);
      m_l2mpinfo.SetWindDir(WireInt(atom, A::WINDDIR_KEY));
      // The bar tests the range by itself; here the test guards the cast to the enum.
      if (weather >= 1 && weather <= 4) m_l2uimap.UpdateWeather(static_cast<WEATHER>(weather));
      break;
    }
    case AtomCmd::SKILL_RS: {
      const int target_id = WireInt(atom, A::DESTID_KEY);
      l2_ui_army* target = target_id != 0 ? GetArmy(target_id) : nullptr;
      // With target id 0, or an id no army has, the pointer falls back to the acting army.
      SetPointer((target ? target : unit)->GridXY(), false);
      dialogs.m_sysinfo.ShowSysInfo(LANG::format("NET_STRATAGEM_FAILED", unit->ToColorStr()),
                                    static_cast<int>(kFailurePause));
      SoundManager::Instance().PlayEF(EFFECT::FAILD);
      co_await WaitSeconds(kFailurePause);
      break;
    }
    case AtomCmd::QILI:
      unit->SetQili(WireInt(atom, A::QILI_KEY));
      co_return;
    default:
      co_return;
  }
  co_await WaitSeconds(kAtomPause);
}

// The server's destination holds even when FindWay returns no path: the walk is skipped and the
// army is put straight on the cell.
Task<> MultiplayerL2::DoMoveInternal(l2_ui_army* unit, GRIDXY dest) {
  const CellList path = m_l2bmap->FindWay(unit->GridXY(), dest, *unit);
  SoundManager::Instance().PlayBEF(BATTLE_EFFECT::MOVE);
  if (!path.empty()) co_await m_l2uimap.PictureOf(*unit).PlayMove(path);
  unit->SetGridXY(dest);
}

// Armies and turn information are applied before the banner, whose day number is computed from
// them: with 30 days in all, 30 remaining gives day 1 and 12 remaining gives day 19. Without an
// army list an empty one is applied.
Task<> MultiplayerL2::OnNewDayV2(Json payload) {
  // Nothing of the day before stays open behind the new day's banner.
  cancelCmdState();
  SetControlable(false);
  applyArmyInfo(payload.contains(CMDPARAM_KEY::ARMYS) ? payload[CMDPARAM_KEY::ARMYS] : Json::array(), false);
  if (payload.contains(CMDPARAM_KEY::TURNINFO)) applyTurnInfo(payload[CMDPARAM_KEY::TURNINFO]);
  UpdateGameInfo();
  // The first day begins with all its days left, as in the battle at one screen.
  dialogs.m_sysinfo.ShowSysInfo(LANG::format("TIPS_DAY", m_maxday + 1 - m_daysremian),
                                static_cast<int>(kBannerSeconds));
  co_await WaitSeconds(kBannerSeconds);
  // Comes after the banner, so control stays withdrawn while it is up, and uses m_curplayerid as
  // it stands after applyTurnInfo.
  co_await OnTurnChange(m_curplayerid);
}

// A change to anyone else, or to nobody, takes the turn away from this player.
Task<> MultiplayerL2::OnTurnChange(int curplayerid) {
  cancelCmdState();
  SetControlable(false);
  m_curplayerid = curplayerid;
  m_l2mpinfo.SetTurnRemain(m_maxturntime);
  const auto found = m_players.find(curplayerid);
  // An id that belongs to no player ends here, with the turn recorded and the countdown restarted.
  if (found == m_players.end()) co_return;
  m_l2mpinfo.SetCurPlayerName(found->second->m_nickname);
  co_await LgTurnChange(curplayerid, false);
}

Task<> MultiplayerL2::LgGameOver(bool win) {
  m_l2mpinfo.StopTurnRemain();
  // Show resets Clicked and the OK button sets it, which ends the loop below. The scene is left
  // after the request to quit the room has finished.
  m_l2mpbattlers.Show(Summary(win));
  while (!m_l2mpbattlers.Clicked) co_await NextFrame();
  co_await ReqQuitRoom();
  DoExitScene();
}

// The push names no winner and no cause: both are read off the field, in the order in which the rules test them.
BattleSummary MultiplayerL2::Summary(bool win) const {
  BattleSummary summary;
  summary.win = win;
  summary.days = m_maxday;
  for (const l2_ui_army* unit : order_) {
    BattleSummary::Side& side = unit->isAttacker() ? summary.attacker : summary.defender;
    const auto first = first_soldiers_.find(unit->ArmyId());
    // An army without a recorded starting strength adds 0.
    side.first += first == first_soldiers_.end() ? 0 : first->second;
    ++side.armies;
    // A dead army adds nothing to the soldiers left, but its wounded are still counted below.
    if (unit->Dead()) {
      ++side.armies_lost;
    } else {
      side.left += unit->Shibing();
    }
    side.wounded += unit->Shangbing();
  }
  // A side without armies gives 0 < 0 and so counts as destroyed.
  const bool attackers_stand = summary.attacker.armies_lost < summary.attacker.armies;
  const bool defenders_stand = summary.defender.armies_lost < summary.defender.armies;
  const auto taken = [this](GRIDXY cell) { return m_l2bmap->GetL2Tile(cell).m_occput; };
  // Without a map the list is empty, so the lambda above, which uses the map, never runs. The test
  // for emptiness is needed too, because all_of is true for an empty list.
  const CellList& castles = m_l2bmap ? m_l2bmap->GetMainL2CityList() : CellList{};
  if (!attackers_stand) {
    summary.ending = defenders_stand ? BattleEnd::ATTACKER_DESTROYED : BattleEnd::BOTH_DESTROYED;
  } else if (!defenders_stand) {
    summary.ending = BattleEnd::DEFENDER_DESTROYED;
  } else if (!castles.empty() && std::ranges::all_of(castles, taken)) {
    summary.ending = BattleEnd::CASTLE_TAKEN;
  } else if (m_daysremian <= 1) {
    summary.ending = BattleEnd::OUT_OF_DAYS;
  }
  // Stays at the end when there is no link or this user is not among the players; the winning side
  // is then taken from the field.
  const auto me = link_ ? m_players.find(link_->UserId()) : m_players.end();
  // The server's word on this player's win holds; a cause that disagrees with it is left unsaid.
  const bool attackers_by_field =
      summary.ending == BattleEnd::DEFENDER_DESTROYED || summary.ending == BattleEnd::CASTLE_TAKEN;
  // The flag in the push is this player's own result. For a defender who lost, false == false
  // gives true: the attackers won.
  summary.attackers_won = me != m_players.end() ? me->second->m_attacker == win : attackers_by_field;
  // If the field says OUT_OF_DAYS but the attackers are the winners, the ending is cleared.
  if (summary.attackers_won != attackers_by_field) summary.ending.reset();
  std::vector<const DataMultiPlayer*> winners;
  for (const auto& [uid, player] : m_players) {
    if (player->m_attacker == summary.attackers_won) winners.push_back(player.get());
  }
  // The map runs in order of user id; sorting by seat names each side's first player before its
  // second.
  std::ranges::sort(winners, {}, [](const DataMultiPlayer* player) { return SeatSlot(*player); });
  for (const DataMultiPlayer* player : winners) {
    if (!summary.winners.empty()) summary.winners += LANG::str("NET_AND");
    summary.winners += player->m_nickname;
  }
  return summary;
}

}  // namespace quorvel
