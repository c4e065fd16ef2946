/*
 * Shows the brief pieces over the battlefield: rising words, a hopping number, a ring of direction
 * arrows, a confirm bar and the result picture. The words are a task for the caller to await; the
 * others return at once and leave their outcome in public flags such as Completed, OnDirSelected
 * and OnOkClicked. Showing or opening a piece resets its flags, so an answer has to be read before
 * the piece is used again. The ring alone does work in each frame, since it has to follow a map
 * that scrolls.
 */
#include "ui/views/battle/popups.h"

#include "engine/base/scheduler.h"

namespace quorvel {
namespace {

constexpr Vec2 kJump{0, 16};
constexpr float kWordsSpeed = 25, kWordsStay = 1;
constexpr float kNumberSpeed = 50, kNumberStay = 2;
constexpr Color kLossColour{255, 0, 0}, kGainColour{0, 255, 0}, kMoraleColour{255, 255, 0};
constexpr float kArrowTravel = 8, kArrowSide = 22;
// To the centre of a button, whose far side then lies at kReach.
constexpr float kButtonDistance = l2_ui_dir_select::kReach - kCellSize / 2;

void Float(Text& text) {
  text.anchor_min = text.anchor_max = kBottomLeft;
  text.fit_width = text.fit_height = true;
  text.SetActive(false);
}

// Over an army at a side of the battlefield the words shift inwards, so that none of them is cut off.
void KeepInside(Text& text, Vec2 at) {
  const float half = text.PreferredWidth() / 2;
  const float room = text.Parent()->Size().x;
  // The centre stays half a width from either side: words 40 wide in a room of 200 keep theirs
  // between 20 and 180. For words wider than the room the inner max lifts the upper bound to the
  // lower one, as std::clamp needs ordered bounds.
  text.position = {std::clamp(at.x, half, std::max(half, room - half)), at.y};
}

}  // namespace

l2_ui_flytext::l2_ui_flytext() : Text("", theme::kPopup) { Float(*this); }

Task<> l2_ui_flytext::Show(GRIDXY cell, std::string words, Color colour, Color outline) {
  text = std::move(words);
  style.color = colour;
  style.outline = outline;
  // The words must be set by now, since their width decides how far they shift.
  KeepInside(*this, CellCentre(cell));
  Raise(*this);
  tweens.StopAll();
  // 16 units at a speed of 25 take 0.64 seconds, and the words then stand for one more.
  tweens.MoveAtSpeed(position, position + kJump, kWordsSpeed);
  while (tweens.Running()) co_await NextFrame();
  co_await WaitSeconds(kWordsStay);
  Close();
}

l2_ui_hpchange::l2_ui_hpchange() : Text("", theme::kPopup) { Float(*this); }

void l2_ui_hpchange::Show(ArmyPicture& army, int dlt, HC_TYPE type) {
  // Ends a number still hopping and restores its army before m_army changes. It has to come before
  // Completed is cleared, because Close sets it.
  Close();
  m_army = &army;
  Completed = false;
  const bool soldiers = type == HC_TYPE::HP;
  // Whole hundreds, cut towards zero: a loss of 250 soldiers reads -2. Morale is shown as it is.
  text = std::to_string(soldiers ? dlt / 100 : dlt);
  style.color = !soldiers ? kMoraleColour : dlt > 0 ? kGainColour : kLossColour;
  style.outline = style.color == kLossColour ? theme::kPaper : theme::kInk;
  army.EnableShibing(!soldiers);
  KeepInside(*this, army.position);
  Raise(*this);
  StartRoutine([&] { return Hop(); });
}

Task<> l2_ui_hpchange::Hop() {
  // Each leg starts where the last one ended, so the second brings the number back to its starting
  // place.
  for (const float way : {1.f, -1.f}) {
    tweens.MoveAtSpeed(position, position + kJump * way, kNumberSpeed);
    while (tweens.Running()) co_await NextFrame();
  }
  co_await WaitSeconds(kNumberStay);
  Close();
}

void l2_ui_hpchange::Close() {
  StopAllRoutines();
  tweens.StopAll();
  // Null until the first Show, so the constructor or an early call has no army to restore.
  if (m_army) m_army->EnableShibing(true);
  SetActive(false);
  Completed = true;
}

l2_ui_dir_select::l2_ui_dir_select() {
  anchor_min = anchor_max = kBottomLeft;
  const struct {
    const char* word;
    DIR dir;
    Vec2 way;
  } arrows[] = {{"down", DIR::DOWN, {0, -1}},
                {"up", DIR::UP, {0, 1}},
                {"left", DIR::LEFT, {-1, 0}},
                {"right", DIR::RIGHT, {1, 0}}};
  for (const auto& [word, dir, way] : arrows) {
    // The button stands still over the whole way that its arrow travels.
    Node& button = Add(word).Place(kCentre, way * kButtonDistance, {kCellSize, kCellSize});
    button.on_click = [this, &button, choose = WithSound([this, dir = dir] {
                                        SelectedDir = dir;
                                        OnDirSelected = true;
                                        Close();
                                      })] {
      // The test stands outside the wrapped handler, so a refused tap makes no sound and leaves
      // the ring open.
      if (shown_for_ < kSettleSeconds && button.position.Length() < kCellSize / 2) return;
      choose();
    };
    Image& arrow = AddIcon(button, Format("arrow_{0}", word), kArrowSide);
    // The arrow runs from 4 units short of the button's centre to 4 beyond it.
    arrow.position = way * (-kArrowTravel / 2);
    arrow.tweens.Move(arrow.position, -arrow.position, 0.5f, {Ease::Linear, true});
    buttons_.push_back({&button, way});
  }
  Close();
}

void l2_ui_dir_select::Open(Vec2 canvas_point) {
  // Without a map Update leaves the ring in place. Cell() goes on giving the cell of the last
  // opening on a map.
  map_ = nullptr;
  Show(canvas_point);
}

void l2_ui_dir_select::Open(l2_ui_map& map, GRIDXY cell) {
  map_ = &map;
  cell_ = cell;
  Show(map.Grid2ScreenPos(cell));
}

void l2_ui_dir_select::Show(Vec2 canvas_point) {
  shown_for_ = 0;
  Place(canvas_point);
  OnDirSelected = false;
  // Only a default: the direction means something once OnDirSelected is set.
  SelectedDir = DIR::DOWN;
  SetActive(true);
}

// Placed again before each frame's taps and drawing, so that the arrows never stand where their army was.
void l2_ui_dir_select::Update() {
  shown_for_ += Scheduler::Current().DeltaTime();
  if (map_) Place(map_->Grid2ScreenPos(cell_));
}

void l2_ui_dir_select::Place(Vec2 canvas_point) {
  position = Parent()->ToLocal(canvas_point);
  // Beside an edge of the screen the arrow towards it comes nearer rather than the ring moving off its army.
  const Vec2 room = Parent()->Size();
  for (const auto& [button, way] : buttons_) {
    // Each way has a single non-zero part, so the sum of the two products is the plain distance
    // from the army to the edge that the arrow points at.
    const Vec2 ahead = way.x + way.y > 0 ? (room - position) * way : position * -way;
    const float edge = ahead.x + ahead.y;
    // Half a cell is kept back so that the whole button fits before the edge. An army closer to
    // the edge than that gets the arrow on its own centre.
    button->position = way * std::clamp(edge - kCellSize / 2, 0.f, kButtonDistance);
  }
}

void l2_ui_dir_select::Close() { SetActive(false); }

l2_ui_confirm::l2_ui_confirm()
    : Row(theme::kGap),
      m_btnCancel(AddButton(*this, "cancel", LANG::str("UI_CANCEL"), [this] { Answer(false); })),
      m_btnTakeBack(AddButton(*this, "take_back", LANG::str("UI_TAKE_BACK"), [this] { Answer(false); })),
      m_gap(Add("gap")),
      m_btnHalt(AddButton(*this, "halt", LANG::str("UI_HALT"), [this] { Answer(false); })),
      m_btnOk(AddMainButton(*this, "ok", LANG::str("UI_OK"), [this] { Answer(true); })) {
  Close();
}

void l2_ui_confirm::Open(bool ok, bool cancel, std::function<void(bool)> callback) {
  OnOkClicked = OnBackClicked = false;
  m_btnOk.SetActive(ok);
  m_btnCancel.SetActive(cancel);
  for (Node* other : {static_cast<Node*>(&m_btnTakeBack), &m_gap, static_cast<Node*>(&m_btnHalt)}) {
    other->SetActive(false);
  }
  m_onclicked = std::move(callback);
  SetActive(true);
}

// The gap keeps the other half of the bar, so the button keeps its own place.
void l2_ui_confirm::OpenAlone(Button& button) {
  // Opening with neither button clears the flags and drops the last callback, so Halt and Take
  // back report through OnBackClicked alone.
  Open(false, false);
  m_gap.SetActive(true);
  button.SetActive(true);
}

void l2_ui_confirm::Answer(bool ok) {
  PlayEffect(EFFECT::BTN);
  (ok ? OnOkClicked : OnBackClicked) = true;
  // The copy keeps the callback alive while it runs, even if it calls Open and so replaces
  // m_onclicked. The flag is already set when it is called.
  if (const auto callback = m_onclicked) callback(ok);
  Close();
}

l2_ui_battleresult::l2_ui_battleresult() : Image("battle/win") { Close(); }

void l2_ui_battleresult::Show(bool success) {
  sprite = Sprite::Load(success ? "battle/win" : "battle/lose");
  Completed = false;
  // Victory shrinks from double size at full strength, while defeat fades in at normal size. Both
  // properties are set in either case, so nothing remains from an earlier result.
  const auto enter = [this, success](float t) {
    scale = Vec2{1, 1} * (success ? 2 - t : 1);
    alpha = success ? 1 : t;
  };
  enter(0);
  SetActive(true);
  // Completed marks the end of the one-second entrance; the picture stays until Close.
  tweens.Run(0, 1, 1, enter, {.on_complete = [this] { Completed = true; }});
}

}  // namespace quorvel
