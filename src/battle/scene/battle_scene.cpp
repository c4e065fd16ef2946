/*
 * Connects the battle rules with the screen for one war. The constructor hooks the map's touches
 * to the info boards and the player's command input, and Start launches Fight, which runs the
 * rules to the end and then loads the campaign map. Touches arrive while that routine is waiting,
 * so they only show things or leave a note for the player object to pick up.
 */
#include "battle/scene/battle_scene.h"

#include "battle/rules/turns.h"
#include "core/services/misc.h"
#include "core/storage/log.h"
#include "core/store/datacenter.h"

namespace quorvel {
namespace {

constexpr double m_doubleclick_interval = 0.25;
constexpr int kFrameRate = 30;
constexpr GRIDXY kFirstView{5, 5};

// Called by the first member initialiser, so without a war it throws before anything that needs
// the battle is built.
std::shared_ptr<DataStory> StoryAtWar() {
  const std::shared_ptr<DataStory>& story = Datacenter::Instance().CurStory;
  if (!story || !story->m_battle) throw std::runtime_error("there is no war to fight");
  return story;
}

}  // namespace

// Members are built in the order the class declares them, and each of these uses earlier ones:
// keep story_, m_battle, presenter_, player_ and battle_ in that order.
l2_battle_logic::l2_battle_logic()
    : story_(StoryAtWar()),
      m_battle(story_->m_battle),
      presenter_(*this, *story_, *m_battle),
      player_(*this),
      battle_(*story_, *m_battle, Datacenter::Instance().cfg, GameRandom(), presenter_,
              [this](const DataGroup& faction) -> Commander& {
                // All human factions share the one player_. The cast gives both branches a common
                // type.
                return faction.isplayer ? static_cast<Commander&>(player_) : m_ai;
              }) {
  m_instance = this;
  const int cityid = m_battle->m_defend_city->id;
  m_l2uimap.SetMapId(cityid);
  m_l2uimap.Follow(battle_.grid);
  m_l2uimap.OnGridClick = [this](GRIDXY cell, l2_ui_map::Touch touch) { OnMapClick(cell, touch); };
  m_l2uimap.OnArmyClick = [this](l2_ui_army& army) { player_.OnArmyClicked(army); };
  m_l2uimap.OnArmyTouchState = [this](l2_ui_army& army, bool pressed) { OnArmyTouchState(army, pressed); };
  m_uiminimap.Init(story_->map->l2maps.at(cityid), story_->Season());
  m_l2uibattleinfo.ShowTitleInfo(*m_battle);
}

l2_battle_logic::~l2_battle_logic() { m_instance = nullptr; }

void l2_battle_logic::Start() {
  Stage::Current().target_frame_rate = kFrameRate;
  Log::Run(Format("L2:dest:{0}", m_battle->m_defend_city->DebugName()));
  m_l2uimap.ScrollingToGrid(kFirstView, false);
  StartRoutine([this] { return Fight(); });
}

Task<> l2_battle_logic::Fight() {
  co_await RunBattle(battle_);
  SoundManager::Instance().SetBGMVolume(0, 2);
  Misc::LoadScene("l1map", SceneTransStyle::MASIC);
}

void l2_battle_logic::Update() {
  // There is no faction in turn before the first turn or after the battle is decided.
  const bool in_turn = battle_.in_turn && battle_.in_turn->IsHuman();
  if (in_turn && Stage::Current().input().TwoFingers() && !m_uiminimap.ActiveSelf()) m_uiminimap.Show(battle_.Units());
}

// Without a cell both boards are hidden; an empty cell leaves the army board as it is.
void l2_battle_logic::ShowBoards(std::optional<GRIDXY> cell) {
  const l2_ui_army* army = cell ? battle_.grid.GetArmy(*cell) : nullptr;
  if (army || !cell) m_l2uibattleinfo.ShowArmyInfo(army, cell ? m_l2uimap.Grid2ScreenPos(*cell) : Vec2{});
  m_l2uibattleinfo.ShowTerrianInfo(cell ? std::optional(battle_.grid.GetTerrian(*cell)) : std::nullopt);
  KeepLineClear();
}

void l2_battle_logic::OnArmyTouchState(l2_ui_army& army, bool pressed) {
  if (pressed) return ShowBoards(army.GridXY());
  ShowBoards(std::nullopt);
  const double now = Scheduler::Current().Now();
  // A double click is two releases on the same army. Releases at 10.0 and 10.2 count, at 10.0 and
  // 10.3 they do not. The time is stored at each release, whichever army it was.
  const bool soon = now - std::exchange(m_doubleclick_lasttick, now) <= m_doubleclick_interval;
  // The exchange must stand before the test of soon, or a late release would not be remembered as
  // the first of a new pair.
  if (std::exchange(m_doubleclick_army, &army) == &army && soon) m_uihero_info.Show(army.Hero());
}

void l2_battle_logic::OnMapClick(GRIDXY cell, l2_ui_map::Touch touch) {
  using enum l2_ui_map::Touch;
  // A drag only scrolls: what its press showed goes again.
  if (touch == kScroll) {
    ShowBoards(std::nullopt);
    // Restores the pointer once per press; further scrolling in the same drag finds nothing
    // stored.
    if (pointer_before_press_) m_l2uimap.SetPointer(*std::exchange(pointer_before_press_, std::nullopt));
    return;
  }
  // Must be read before SetPointer below, or it would hold the pressed cell itself.
  pointer_before_press_ = touch == kPress ? std::optional(m_l2uimap.PointerCell()) : std::nullopt;
  ShowBoards(touch == kTap ? std::nullopt : std::optional(cell));
  if (PointerFollowsTaps()) m_l2uimap.SetPointer(cell);
  if (touch == kTap) player_.OnMapClicked();
}

}  // namespace quorvel
