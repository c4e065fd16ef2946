/*
 * Shows the battlefield as layers over the terrain and turns touches into cells. Presses, taps and
 * drags on the ground, the armies or the marks first record or check the view's position, so that
 * a tap after a scroll selects nothing; what was chosen is left in public flags and cells for the
 * caller to read. Fires and flags are redrawn from the battle grid's events, and Update moves the
 * fire and target marks between their layers and the army pictures on every frame. The attack and
 * skill effects are tasks that end when their animation does.
 */
#include "ui/views/battle/battle_map.h"

#include <numbers>
#include <set>

#include "core/store/datacenter.h"
#include "engine/base/numbers.h"
#include "engine/base/random.h"
#include "ui/toolkit/record_pictures.h"

namespace quorvel {
namespace {

constexpr float kArrival = 1e-6f;
constexpr float kEffectInterval = 0.09f, kMeleeInterval = 0.06f;
constexpr float kArrowSpeed = 500;
constexpr int kClashes = 3, kFlights = 3;
constexpr float kIllusionSeconds = 2;
constexpr Vec2 kFlagOffset{0, 8};
// Indexed by the value of RangeType, so the order must follow that enum.
constexpr Color kRangeColours[] = {{0, 255, 0}, {255, 235, 4}, {255, 0, 0}};
constexpr float kRangeOpacity = 0.6f;  // the terrain must show through
constexpr Color kFlagColour{255, 0, 0};

// A mark that a cell can carry, and how it is drawn.
struct CellMark {
  const char* kind;  // of the mark's name, "<kind>_<x>_<y>"
  const char* frames;
  float interval;
  float alpha;
};
constexpr CellMark kRing{"ring", "battle/target", 0.12f, 1};
constexpr CellMark kFire{"fire", "battle/fire", 0.1f, 0.85f};  // an army in the fire stays visible

// Puts a node's centre on a point of the battlefield.
template <typename Part>
Part& At(Part& part, Vec2 point) {
  // With both anchors at the bottom left, the position counts from the same corner as CellCentre.
  part.anchor_min = part.anchor_max = kBottomLeft;
  part.position = point;
  return part;
}

// The name doubles as the key by which a cell's mark is found again: fire on cell {3, 5} is
// "fire_3_5".
std::string CellName(std::string_view kind, GRIDXY cell) { return Format("{0}_{1}_{2}", kind, cell.x, cell.y); }

std::string FramesOf(SkillEffect effect) {
  std::string frames = "effect/" + EnumName(effect);
  // The cast to unsigned char matters because tolower is undefined for negative values.
  for (char& c : frames) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return frames;
}

ui_anim_frames& AddMark(Node& parent, std::string name, const CellMark& mark) {
  ui_anim_frames& picture = AddLoop(parent, std::move(name), mark.frames, mark.interval);
  picture.alpha = mark.alpha;
  picture.Play();
  return picture;
}

// A mark on an army's cell lies over its ranks but under its strength and star, which stay readable: the army's
// picture carries it in place of the layer, and while the army marches in or out of the cell.
void KeepMarksUnderFigures(const std::map<const l2_ui_army*, ArmyPicture*>& armies, Node& layer, const CellMark& mark) {
  // Names of the marks that a picture carries in this pass; their twins in the layer are hidden
  // below.
  std::set<std::string> held;
  for (const auto& [army, picture] : armies) {
    // Taken from where the picture stands and not from the unit's cell, which does not change
    // during a march.
    const std::string cell = CellName(mark.kind, l2_ui_map::Pos2Grid(picture->position));
    const bool marked = picture->ActiveInHierarchy() && layer.Find(cell);
    Node* own = picture->Find(mark.kind);
    if (marked) held.insert(cell);
    if (marked && !own) {
      // The picture is one cell in size, so its middle is {12, 12}. At the back of the children
      // the mark lies under the count and the star, yet above the ranks, which the picture itself
      // draws.
      At(AddMark(*picture, mark.kind, mark), Vec2{kCellSize, kCellSize} / 2).SendToBack();
    } else if (!marked && own) {
      own->Destroy();
    }
  }
  for (Node* shown : layer.Children()) {
    // Acts only where a state must flip: a visible mark that is held gets hidden, and a hidden one
    // that is no longer held comes back.
    if (shown->ActiveSelf() == held.contains(shown->name)) shown->SetActive(!held.contains(shown->name));
  }
}

}  // namespace

// Children are drawn in order, so the layers are rearranged once all exist. From the bottom they
// end as terrain, range, flags, pointer, armies, target rings, fires, targets and effects. Rain
// and illusion belong to the view and not to the content, so they do not scroll with the field.
l2_ui_map::l2_ui_map()
    : MapScroll(kArrival),
      m_effectroot(content_.Add("effects").Fill()),
      m_ui_map(content_.Add<ui_map>("terrain", ui_mapcfg::Battle())),
      m_gridroot(content_.Add("range").Fill()),
      m_objroot(content_.Add("flags").Fill()),
      m_armyroot(content_.Add("armies").Fill()),
      fires_(content_.Add("fires").Fill()),
      targets_(content_.Add("targets").Fill()),
      target_rings_(content_.Add("target_rings").Fill()),
      pointer_(AddLoop(content_, "pointer", "battle/cursor", 0.2f)),
      m_weather(AddLoop(*this, "rain", "battle/rain")),
      illusion_(Add<ui_fullscreen_effect>("illusion", *this)) {
  // The pointer frames its cell from under the armies, so that it never hides an army's strength or its star.
  for (Node* above : {&m_armyroot, &target_rings_, &fires_, &targets_, &m_effectroot}) above->BringToFront();
  pointer_.SetActive(false);
  m_weather.Fill().SetActive(false);
  m_weather.fit = Image::Fit::Tile;
  on_press = [this](const Pointer&) { OnTouch(Touch::kPress); };
  on_click = [this] { OnTouch(Touch::kTap); };
  on_drag_begin = [this](const Pointer&) { OnTouch(Touch::kScroll); };
  tap_slop = kCellSize / 2;  // a finger that shifts a little still taps the cell it pressed
}

void l2_ui_map::SetMapId(int cityid) {
  const DataStory& story = CurrentStory();
  // A copy, so that the scale set below does not reach the story's own map. A city without a
  // battle map makes at throw.
  MapData map = story.map->l2maps.at(cityid);
  map.scale_min = 1;  // the ground must keep to the cells that the armies stand on
  m_ui_map.map_tilesize = kCellSize;
  m_ui_map.LoadMap(map);
  m_ui_map.SetSeason(static_cast<int>(story.Season()));
  // Read after loading, as the size of the ground comes from the loaded map.
  content_.size = {m_ui_map.map_size_width, m_ui_map.map_size_height};
}

void l2_ui_map::Follow(l2_battle_map& grid) {
  // The whole list is fetched and redrawn for each changed cell. The handlers hold the grid by
  // reference, so it must outlive these subscriptions.
  fire_changed_ = grid.fire_changed.Subscribe([this, &grid](GRIDXY) { SetFire(grid.GetGrids(&L2Tiled::m_fired)); });
  flag_changed_ = grid.flag_changed.Subscribe([this, &grid](GRIDXY) { SetFlag(grid.GetGrids(&L2Tiled::m_occput)); });
}

Vec2 l2_ui_map::Grid2Pos(GRIDXY cell) const {
  // Cells past the right or top edge give {-1, -1}, a point off the field.
  const bool beyond = cell.x >= m_ui_map.m_mapdata.width || cell.y >= m_ui_map.m_mapdata.height;
  return beyond ? Vec2{-1, -1} : CellCentre(cell);
}

GRIDXY l2_ui_map::Pos2Grid(Vec2 point) { return {ToInt(point.x / kCellSize), ToInt(point.y / kCellSize)}; }

void l2_ui_map::NotePress() {
  m_bAutoScrolling = false;
  // Kept so that the tap which ends this press can tell whether the view has moved in between.
  press_view_ = NormalizedPosition();
}

// A tap over a view that has moved since the press only ends what the press showed, as a drag does.
void l2_ui_map::OnTouch(Touch touch) {
  if (touch == Touch::kPress) NotePress();
  if (touch == Touch::kTap && ViewMovedSincePress()) touch = Touch::kScroll;
  // Set here but never cleared, so whoever waits for a tap must reset it first. A tap that was
  // turned into a scroll does not count.
  Clicked |= touch == Touch::kTap;
  m_bAutoScrolling = false;
  const GRIDXY cell = Pos2Grid(content_.ToLocal(Stage::Current().input().CurrentPointer().position));
  // Touches beyond the map's edge are not reported, though they have already stopped the scrolling
  // and may have set Clicked.
  if (OnGridClick && InMap(cell)) OnGridClick(cell, touch);
}

ArmyPicture& l2_ui_map::AddArmy(l2_ui_army& army) {
  auto& picture = m_armyroot.Add<ArmyPicture>(Format("army_{0}", army.ArmyId()), army);
  picture.OnClickEvent = [this](l2_ui_army& tapped) {
    if (OnArmyClick && !ViewMovedSincePress()) OnArmyClick(tapped);
  };
  picture.OnTouchStateEvent = [this](l2_ui_army& touched, bool pressed) {
    // The press lands on the picture and not on the ground, so it must be noted here too, or the
    // tap would be checked against an older view.
    if (pressed) NotePress();
    if (OnArmyTouchState) OnArmyTouchState(touched, pressed);
  };
  return *(armies_[&army] = &picture);
}

void l2_ui_map::RemoveArmies() {
  m_armyroot.DestroyChildren();
  // The map holds plain pointers to the pictures just destroyed, and Update walks it every frame,
  // so the two must be emptied together.
  armies_.clear();
}

int l2_ui_map::ArmiesUnder(const Rect& canvas_rect) const {
  return static_cast<int>(std::ranges::count_if(armies_, [&](const auto& entry) {
    ArmyPicture& picture = *entry.second;
    return picture.ActiveInHierarchy() && !picture.CanvasRect().Intersection(canvas_rect).Empty();
  }));
}

int l2_ui_map::MarksUnder(const Rect& canvas_rect) const {
  int count = 0;
  // The target rings are left out, since each has a target on the same cell and would be counted
  // twice.
  for (const Node* layer : {&m_gridroot, &targets_}) {
    for (Node* mark : layer->Children()) {
      count += mark->ActiveInHierarchy() && !mark->CanvasRect().Intersection(canvas_rect).Empty();
    }
  }
  return count;
}

void l2_ui_map::EnableArmyTouch(bool enabled) {
  for (const auto& [army, picture] : armies_) picture->EnableTouch(enabled);
}

void l2_ui_map::ShowRange(const CellList& cells, RangeType type) {
  CloseRange();
  // Cleared with the old marks, so that an earlier choice is not taken for one in the new range.
  // SelectedGridXY keeps its old value and means something only once this is true.
  OnGridClicked = false;
  for (const GRIDXY cell : cells) {
    auto& mark = m_gridroot.Add<Image>(CellName("cell", cell), "battle/range", kRangeColours[static_cast<int>(type)]);
    mark.alpha = kRangeOpacity;
    At(mark, CellCentre(cell)).on_click = [this, cell] {
      // OnTouch turns this tap into a scroll, so nothing is selected but the press still gets its
      // end.
      if (ViewMovedSincePress()) return OnTouch(Touch::kTap);
      OnGridClicked = true;
      SelectedGridXY = cell;
      // Comes last, so that a handler of OnGridClick already finds the selected cell in place.
      OnTouch(Touch::kTap);
    };
  }
}

void l2_ui_map::ShowAttackInd(const CellList& cells) {
  targets_.DestroyChildren();
  target_rings_.DestroyChildren();
  AttackIndClicked = false;
  for (const GRIDXY cell : cells) {
    // The mark is larger than the cell, and must not take its neighbours' taps.
    Node& button = At(targets_.Add(CellName("target", cell)), CellCentre(cell));
    // An invisible button of exactly one cell takes the tap, while the ring that shows it lies in
    // a layer of its own.
    button.size = {kCellSize, kCellSize};
    button.on_click = [this, cell] {
      if (ViewMovedSincePress()) return OnTouch(Touch::kTap);
      AttackIndClicked = true;
      AttackIndGrid = cell;
      OnTouch(Touch::kTap);  // a tap on the cell too, which ends what its press showed
    };
    At(AddMark(target_rings_, CellName(kRing.kind, cell), kRing), CellCentre(cell));
  }
  // Done at once and not left to Update, so that a new ring does not first appear over an army's
  // figures.
  KeepMarksUnderFigures(armies_, target_rings_, kRing);
}

void l2_ui_map::SetFire(const CellList& cells) {
  fires_.DestroyChildren();
  for (const GRIDXY cell : cells) At(AddMark(fires_, CellName(kFire.kind, cell), kFire), CellCentre(cell));
  KeepMarksUnderFigures(armies_, fires_, kFire);
}

void l2_ui_map::Update() {
  MapScroll::Update();
  // Polled every frame, because a marching picture changes cells without any event from the unit.
  KeepMarksUnderFigures(armies_, target_rings_, kRing);
  KeepMarksUnderFigures(armies_, fires_, kFire);
}

void l2_ui_map::SetFlag(const CellList& cells) {
  for (Node* old : m_objroot.Children()) {
    // The camp lives in the same layer and must stay, so only the flags are removed.
    if (dynamic_cast<ui_flag*>(old)) old->Destroy();
  }
  for (const GRIDXY cell : cells) {
    At(m_objroot.Add<ui_flag>(CellName("flag", cell)), CellCentre(cell) + kFlagOffset).SetColor(kFlagColour);
  }
}

void l2_ui_map::SetPointer(GRIDXY cell) {
  pointer_cell_ = cell;
  // A cell outside the map takes the pointer away, but is still remembered in pointer_cell_.
  if (!InMap(cell)) return pointer_.Stop();
  At(pointer_, Grid2Pos(cell));
  // Started only when hidden, so that moving from cell to cell does not restart the animation.
  if (!pointer_.ActiveSelf()) pointer_.Play();
}

void l2_ui_map::SetCamp(GRIDXY cell) { At(m_objroot.Add<Image>("camp", "battle/camp"), CellCentre(cell)); }

void l2_ui_map::UpdateWeather(WEATHER wth) {
  // NONE leaves the weather as it is, and is tested first so that it never overwrites m_wth.
  // Repeating the current weather does nothing, which keeps the rain from starting over.
  if (wth == WEATHER::NONE || std::exchange(m_wth, wth) == wth) return;
  const bool heavy = wth == WEATHER::HEAVYRAIN;
  // Fine weather keeps full light and heavy rain dims the ground to 0.6; any other weather gives
  // 0.8, whether it rains or not.
  const float light = wth == WEATHER::FINE ? 1 : heavy ? 0.6f : 0.8f;
  m_ui_map.SetColor(light, light, light, 1);
  m_weather.m_frames = Sprite::LoadFrames(heavy ? "battle/heavy_rain" : "battle/rain");
  m_weather.m_interval = heavy ? 0.1f : 0.2f;
  heavy || wth == WEATHER::RAIN ? m_weather.Play() : m_weather.Stop();
}

Task<> l2_ui_map::PlayFrames(std::string frames, Vec2 at, int times) {
  // Repeated effects run at the faster melee pace, single ones at the slower interval.
  auto& effect = At(AddLoop(m_effectroot, "effect", frames, times > 1 ? kMeleeInterval : kEffectInterval), at);
  effect.m_animtype = ui_anim_frames::ANIMTYPE::COUNTS;
  effect.m_counts = times;
  effect.m_auto_destroy = true;  // even if the task that waits here is cancelled
  effect.Play();
  // The effect destroys itself after its last round, which empties the weak reference and ends the
  // wait.
  for (const WeakNode<> playing(&effect); playing;) co_await NextFrame();
}

Task<> l2_ui_map::PlayAttackNormal(GRIDXY source, GRIDXY target) {
  SoundManager::Instance().PlayBEF(BATTLE_EFFECT::ATTACK_NORMAL);
  // The clash is shown midway between the two: for {2, 3} against {3, 3} the centres are (60, 84)
  // and (84, 84), so it plays at (72, 84).
  return PlayFrames("battle/melee", Lerp(CellCentre(source), CellCentre(target), 0.5f), kClashes);
}

Task<> l2_ui_map::PlayAttackGongshi(GRIDXY source, GRIDXY target, bool fire) {
  const Vec2 from = CellCentre(source), to = CellCentre(target);
  Image& arrow = At(m_effectroot.Add<Image>("arrow", fire ? "battle/fire_arrow" : "battle/arrow"), from);
  // The angle is in degrees from the arrow's unrotated picture, which points right; a target
  // straight above gives 90.
  arrow.rotation = std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi_v<float>;
  for (int flight = 0; flight < kFlights; ++flight) {
    SoundManager::Instance().PlayBEF(BATTLE_EFFECT::ATTACK_GONGJIAN);
    // One arrow serves all the flights, so it is put back to the start before each.
    arrow.position = from;
    arrow.tweens.MoveAtSpeed(arrow.position, to, kArrowSpeed, {Ease::Linear});
    while (arrow.tweens.Running()) co_await NextFrame();
  }
  arrow.Destroy();
}

Task<> l2_ui_map::PlayAttackTuji(const l2_ui_army& source, GRIDXY target) {
  ArmyPicture& charger = PictureOf(source);
  // Made transparent and not inactive, so the picture still counts as standing on its cell.
  charger.alpha = 0;
  SoundManager::Instance().PlayBEF(BATTLE_EFFECT::ATTACK_TUJI);
  co_await PlayFrames("effect/tuji", CellCentre(target), 1);
  charger.alpha = 1;
}

Task<> l2_ui_map::PlaySkill(SkillEffect effect, GRIDXY cell) {
  // HUANSHU has a scene of its own; the other effects play once, from frames named after the enum
  // value in lower case.
  return effect == SkillEffect::HUANSHU ? PlayIllusion(cell) : PlayFrames(FramesOf(effect), CellCentre(cell), 1);
}

Task<> l2_ui_map::PlayIllusion(GRIDXY cell) {
  Image& whirl = Add<Image>("whirl", "effect/huanshu");
  // Hidden until PlaySkillRotate shows it, so that it is not part of the picture the ripple takes.
  whirl.SetActive(false);
  Task<> ripple = illusion_.Play(kIllusionSeconds);
  co_await NextFrame();  // the ripple takes its picture of the field first
  co_await PlaySkillRotate(whirl, cell, 2, kIllusionSeconds);
  // Both parts last two seconds, but the whirl is removed only when the ripple too has ended.
  co_await ripple;
  whirl.Destroy();
}

Task<> l2_ui_map::PlaySkillRotate(Node& object, GRIDXY cell, int turns, float seconds) {
  // The object need not be a child of the scrolled content, so the cell goes through screen
  // coordinates into its parent's space.
  At(object, object.Parent()->ToLocal(Grid2ScreenPos(cell))).SetActive(true);
  // Two turns make 720 degrees, and a random draw decides the direction.
  const float degrees = 360.f * turns * (GameRandom().Range(0, 2) == 1 ? -1 : 1);
  // The tween writes through a reference, so the object must live until the wait below is over.
  object.tweens.Run(0, degrees, seconds, [&object](float angle) { object.rotation = angle; }, {Ease::Linear});
  while (object.tweens.Running()) co_await NextFrame();
  object.SetActive(false);
}

}  // namespace quorvel
