/*
 * Draws one army and keeps the picture in step with its unit. A change of the unit runs Refresh,
 * which updates the position, count, confusion, tint and facing; Face loads the sprites for that
 * facing, and Draw paints them in formation over the plate. PlayMove moves only the picture, cell
 * by cell, and taps are handed on through the two event callbacks.
 */
#include "ui/views/battle/army_picture.h"

#include "battle/rules/geometry.h"
#include "engine/canvas/painter.h"

namespace quorvel {
namespace {

constexpr float kMarchSpeed = 500;
constexpr int kMen = 1, kCommander = 2;  // the values of a formation's bitmap
constexpr Vec2 kSoldierSize{6, 7.5f}, kLeaderSize{9, 10.5f};
// Within the cell of 24 this leaves 3.5 free at either side and more below than above, where the
// soldier count stands.
constexpr Rect kRanksArea{3.5f, 7, 17, 14};

}  // namespace

Color SideColour(const DataArmy& army) {
  if (army.m_attacker) return army.m_assis ? theme::kAttackerAlly : theme::kAttacker;
  return army.m_assis ? theme::kDefenderAlly : theme::kDefender;
}

ArmyPicture::ArmyPicture(l2_ui_army& unit)
    : army(unit),
      wedge_(Add<Image>("facing", "battle/facing")),
      m_shibing(AddText(*this, "soldiers", "", theme::kMapFigure, kBottomRight)),
      m_ui_hunluan(AddLoop(*this, "confusion", "battle/confusion")),
      changed_(unit.changed.Subscribe([this](ArmyField) { Refresh(); })) {
  // CellCentre counts from the bottom left corner, so the picture must be anchored there for its
  // position to match.
  anchor_min = anchor_max = kBottomLeft;
  size = {kCellSize, kCellSize};
  wedge_.scale = {1.2f, 1.2f};
  m_shibing.Place(kBottomRight, {-0.5f, -1.5f}, {kCellSize, 10});
  if (army.Hero().isMaster()) Add<Image>("lord", "battle/lord_star").Place(kTopLeft, {}, {8, 8});
  EnableTouch(true);
  // The subscription reports only later changes, so the first position and the sprites for the
  // facing are set here.
  Refresh();
}

void ArmyPicture::EnableTouch(bool enabled) {
  on_click = nullptr;
  on_press = on_release = nullptr;
  if (!enabled) return;
  // The callback is looked up at the tap and not now, so the owner may set it after the
  // constructor has run.
  on_click = [this] {
    if (OnClickEvent) OnClickEvent(army);
  };
  const auto report = [this](bool pressed) {
    return [this, pressed](const Pointer&) {
      if (OnTouchStateEvent) OnTouchStateEvent(army, pressed);
    };
  };
  on_press = report(true);
  on_release = report(false);
}

void ArmyPicture::Refresh() {
  if (!army.OnField()) SetActive(false);
  // An army without a valid cell keeps the place where it was last drawn.
  if (army.GridXY() != GRIDXY::Invalid) position = CellCentre(army.GridXY());
  m_shibing.text = std::to_string(army.Shibing() / 100);
  army.Hunluan() ? m_ui_hunluan.Play() : m_ui_hunluan.Stop();
  wedge_.color = army.Gray() ? theme::kActed : theme::kPaper;
  Face(army.Dir());
}

void ArmyPicture::Face(DIR dir) {
  constexpr std::pair<const char*, float> kFacings[] = {{"down", 180}, {"up", 0}, {"left", 90}, {"right", 270}};
  // The table is indexed by the value of DIR, so its order must follow the enum. The degrees turn
  // a wedge that points up when unrotated.
  const auto [word, degrees] = kFacings[static_cast<int>(dir)];
  facing_ = dir;
  wedge_.rotation = degrees;
  soldier_ = Sprite::Load(Format("battle/soldier_{0}", word));
  soldier_detail_ = Sprite::Load(Format("battle/soldier_{0}_detail", word));
  leader_ = Sprite::Load(Format("battle/leader_{0}", word));
}

Task<> ArmyPicture::PlayMove(std::vector<GRIDXY> path) {
  // The unit stays on its old cell during the walk, so the cell reached is tracked here. A path
  // that begins with the army's own cell, or repeats one, skips that step, as it has no direction
  // to face.
  GRIDXY at = army.GridXY();
  for (const GRIDXY next : path) {
    if (next == at) continue;
    Face(FacingTowards(std::exchange(at, next), next));
    tweens.MoveAtSpeed(position, CellCentre(next), kMarchSpeed, {Ease::Linear});
    while (tweens.Running()) co_await NextFrame();
  }
}

void ArmyPicture::Draw(Painter& painter, Vec2 own_size) {
  // The plate keeps a trace of its side's colour when the army has acted.
  const Color side = SideColour(army.Record());
  painter.DrawSprite(Sprite::Load("battle/army_base"), Rect::At({}, own_size),
                     army.Gray() ? Lerp(side, theme::kActed, 0.65f) : side);
  // The men go first, so that the larger figure of the commander is never covered by them.
  DrawRanks(painter, kMen);
  DrawRanks(painter, kCommander);
}

void ArmyPicture::DrawRanks(Painter& painter, int rank) const {
  const FormatInfo& formation = army.Formation();
  const int side = static_cast<int>(formation.bitmap.size());
  const Color uniform = army.Gray() ? theme::kActed : Lerp(SideColour(army.Record()), kWhite, 0.25f);
  for (int row = 0; row < side; ++row) {
    for (int column = 0; column < side; ++column) {
      if (GetCellPresent(formation, facing_, column, row) != rank) continue;
      // Spreads the formation evenly over the area, with row 0 at the top. With a side of 5, row 0
      // and column 0 give 3.5 + 17 * 0.5 / 5 = 5.2 across and 21 - 14 * 0.5 / 5 = 19.6 up.
      const Vec2 centre{kRanksArea.x + kRanksArea.width * (column + 0.5f) / side,
                        kRanksArea.Top() - kRanksArea.height * (row + 0.5f) / side};
      if (rank == kCommander) {
        painter.DrawSprite(leader_, Rect::At(centre - kLeaderSize / 2, kLeaderSize), army.Gray() ? uniform : kWhite);
        continue;
      }
      const Rect figure = Rect::At(centre - kSoldierSize / 2, kSoldierSize);
      painter.DrawSprite(soldier_, figure, uniform);
      // The detail keeps its own colours over the tinted body, until the army has acted and both
      // turn grey.
      painter.DrawSprite(soldier_detail_, figure, army.Gray() ? uniform : kWhite);
    }
  }
}

}  // namespace quorvel
