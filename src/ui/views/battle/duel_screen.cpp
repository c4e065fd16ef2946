/*
 * Plays a duel as a stage show: two riders in a wide world, a camera that slides over it, and a
 * card for each with might and stamina. `Begin` sets up both riders, which `Strike`, `Flee` and
 * `End` then rely on. These steps set clips, tweens and bars; `Update` turns the camera's place
 * into the world's position, and each figure's own timer steps through its frames. The outcome
 * arrives ready in the events.
 */
#include "ui/views/battle/duel_screen.h"

#include "core/records/group.h"
#include "core/services/misc.h"
#include "engine/base/resources.h"
#include "engine/canvas/painter.h"
#include "ui/toolkit/notices.h"

namespace quorvel {
namespace {

constexpr Vec2 kLandscapeSize{504, 256}, kRiderSize{144, 120};
// The pivot as a share of the picture: 80 of 144 across and 6 of 120 up. A figure's position is
// thus the spot under its hooves, and mirroring turns it about that spot.
constexpr Vec2 kHooves{80 / kRiderSize.x, 6 / kRiderSize.y};
constexpr float kGround = 36;

// Distances and speeds in paces.
constexpr float kPace = 16;
// The shove is both a distance and a speed, 3.2 units at 3.2 a second, so it lasts one second.
constexpr float kCameraSpeed = 45 * kPace, kGallop = 10 * kPace, kShove = 0.2f * kPace;

const char* WeaponLayer(PK_WEAPON_TYPE weapon) {
  return weapon == PK_WEAPON_TYPE::QIANG ? "spear" : weapon == PK_WEAPON_TYPE::DAO_LONG ? "glaive" : "sword";
}

}  // namespace

PKHeroView::PKHeroView() {
  anchor_min = anchor_max = kBottomLeft;
  pivot = kHooves;
  size = kRiderSize;
}

// The layers run from back to front, the order in which `Draw` paints them, and each name is part
// of a sprite path. The hero is kept as a pointer.
void PKHeroView::InitWithHero(const DataHero& hero) {
  m_hero = &hero;
  const DataHeroPKView& look = hero.pkview;
  layers_ = {{"horse", theme::ToColor(look.DefaultHourseColor())},
             {"group", theme::ToColor(hero.group ? hero.group->m_color32 : look.DefaultGroupColor())},
             {"body", theme::ToColor(look.DefaultBodyColor())},
             {"detail", kWhite},
             {WeaponLayer(look.defaultweapontype), kWhite}};
  ResetPose();
}

void PKHeroView::Play(std::string clip) {
  clip_ = std::move(clip);
  // Only the horse's pictures are counted, so every other layer of a clip needs as many frames.
  frame_count_ = static_cast<int>(ListResources(Format("duel/{0}/horse_", clip_)).size());
  timers.CancelAll();
  timers.InvokeRepeating("pose", kPoseSeconds, kPoseSeconds, [this] { NextPose(); });
  ShowFrame(0);
}

void PKHeroView::ShowFrame(int frame) {
  frame_ = frame;
  if (frame == 0 && clip_ == "run") SoundManager::Instance().PlayPKEF(PK_EFFECT::RUN);
}

void PKHeroView::NextPose() {
  if (frame_ + 1 < frame_count_) return ShowFrame(frame_ + 1);
  // These clips loop, the two on the next line hold their last frame, and the rest, such as an
  // attack, fall back to idle. A new clip that should loop or hold needs its name added.
  if (clip_ == "idle" || clip_ == "run" || clip_ == "walk_forward") return ShowFrame(0);
  clip_ == "dead" || clip_ == "basepose" ? timers.CancelAll() : Play("idle");
}

void PKHeroView::Draw(Painter& painter, Vec2 own_size) {
  for (const auto& [layer, tint] : layers_) {
    painter.DrawSprite(Sprite::Load(Format("duel/{0}/{1}_{2}", clip_, layer, frame_)), Rect::At({}, own_size), tint);
  }
}

ui_pk::ui_pk()
    : Image("theme/backdrop"),
      view_(Add("view")),
      world_(view_.Add<Image>("world", "duel/sky").Place(kBottomLeft, {}, kLandscapeSize)),
      city_bg(world_.Add<Image>("hills", "duel/hills")) {
  Fill();
  fit = Fit::Cover;
  blocks_input = view_.clip = true;
  world_.Add<Image>("ground", "duel/ground");
  Row& cards = Add<Row>("cards", theme::kGap);
  duellists_ = {AddDuellist(cards, true), AddDuellist(cards, false)};
  m_btn_fallback =
      &AddButton(*this, "flee", LANG::str("UI_FLEE"), WithSound([this] { m_btn_fallback_clicked = true; }));

  constexpr float kCardHeight = 76;
  view_.anchor_min = kLeft;
  view_.anchor_max = kRight;
  view_.size = {0, kLandscapeSize.y};
  view_.position.y = -24;
  cards.anchor_min = kLeft;
  cards.anchor_max = kRight;
  cards.size = {-2 * theme::kGap, kCardHeight};
  cards.position.y = view_.position.y + (kLandscapeSize.y + kCardHeight) / 2 + theme::kGap;
  m_btn_fallback->Place(kCentre, {0, view_.position.y - kLandscapeSize.y / 2 - 18}, {96, theme::kButtonHeight});
  SetActive(false);
}

ui_pk::Duellist ui_pk::AddDuellist(Node& cards, bool left) {
  constexpr float kStart = 100, kEnd = 210;
  Row& card = cards.Add<Row>(left ? "challenger" : "challenged", theme::kGap, 6);
  card.sprite = Sprite::Load("theme/panel");
  Duellist duellist{&world_.Add<PKHeroView>(left ? "left_rider" : "right_rider"), &card.Add<ui_headimg>("head")};
  duellist.figure->scale.x = left ? -1 : 1;
  duellist.head->Extent(44, 55);
  Column& facts = card.Add<Column>("facts", 3);
  facts.align = kCentre;
  duellist.name = &AddText(facts, "name", "", theme::kHeading);
  duellist.name->Extent(24);
  duellist.might = &AddStat(facts, "might", LANG::str("WU"));
  duellist.stamina = &facts.Add<Bar>("stamina", theme::kCinnabar);
  duellist.stamina->Extent(9);
  // Being last in the row puts this head at the right end, so the two cards mirror each other.
  if (!left) duellist.head->BringToFront();
  duellist.start = left ? kStart : kLandscapeSize.x - kStart;
  duellist.end = left ? kEnd : kLandscapeSize.x - kEnd;
  return duellist;
}

void ui_pk::Update() {
  const float width = view_.Size().x;
  const float zoom = std::max(width / kLandscapeSize.x, 1.f), half = width / zoom / 2;
  // Keeps the world's edges out of sight: in a view 400 wide, zoom is 1 and half is 200, so a
  // camera at 100 is held at 200. From 504 up both limits meet at 252, and the inner `max` keeps
  // rounding from crossing them, which `std::clamp` does not allow.
  const float x = std::clamp(camera_.x, half, std::max(half, kLandscapeSize.x - half));
  world_.scale = {zoom, zoom};
  world_.position.x = std::round((half - x) * zoom);
  // The hills shift by half the camera's way, so they seem to pass at half the speed of the
  // ground: with the camera at 304 they move 26.
  city_bg.position.x = std::round((x - kLandscapeSize.x / 2) / 2);
}

void ui_pk::MoveCam(float x, bool animated) {
  tweens.StopAll();
  animated ? tweens.MoveAtSpeed(camera_, {x, 0}, kCameraSpeed, {Ease::Linear}) : void(camera_.x = x);
}

void ui_pk::Ride(Duellist& rider, float to) {
  PKHeroView& figure = *rider.figure;
  figure.Play("run");
  figure.tweens.StopAll();
  figure.tweens.MoveAtSpeed(figure.position, {to, kGround}, kGallop,
                            {Ease::Linear, false, [&figure] { figure.Play("idle"); }});
}

Task<> ui_pk::BehindBlinds(bool shown) {
  const Completion<bool> over;
  Misc::ZTransEffect([this, shown, over](CoverPhase phase) {
    if (phase != CoverPhase::Hold) return over.Set(true);
    shown ? SetActive(true) : Close();
  });
  co_await over.Get();
}

Task<> ui_pk::Challenge(Duellist& rider, std::string clip) {
  MoveCam(rider.start, true);
  while (tweens.Running()) co_await NextFrame();
  rider.figure->Play(std::move(clip));
  SoundManager::Instance().PlayPKEF(PK_EFFECT::TALK);
  co_await WaitSeconds(2);
}

// Taken by value, so that the event lives in the coroutine across its waits; `Flee` does not wait
// and can take a reference.
Task<> ui_pk::Begin(battle_event::DuelBegins duel) {
  SoundManager::Instance().PlayBG(BGM::PK, true);
  for (Duellist& rider : duellists_) {
    const DataHero& hero = &rider == &duellists_[0] ? *duel.first : *duel.second;
    rider.head->SetHeroId(hero.id);
    rider.name->text = hero.Name();
    rider.might->text = hero.WU_UI();
    rider.stamina->SetFraction(hero.tili / 100.f);
    rider.figure->InitWithHero(hero);
    rider.figure->position = {rider.start, kGround};
    rider.figure->Play("idle");
  }
  m_btn_fallback_clicked = false;
  m_btn_fallback->SetActive(duel.may_flee != nullptr);
  ui_tool::setButtonState(*m_btn_fallback, false);
  MoveCam(kLandscapeSize.x / 2, false);
  co_await BehindBlinds(true);

  ui_gametip::ShowATip(TIP_SCENE::PK);
  SoundManager::Instance().SetBGMVolume(0.5f, 1);
  co_await Challenge(duellists_[0], "talk_1");
  co_await Challenge(duellists_[1], "talk_2");
  Ride(duellists_[0], duellists_[0].end);
  co_await WaitSeconds(0.3f);
  // Both ride 110 units, and this one leaves 0.3 seconds later, so waiting for it alone covers
  // both.
  Ride(duellists_[1], duellists_[1].end);
  MoveCam(kLandscapeSize.x / 2, true);
  while (duellists_[1].figure->tweens.Running()) co_await NextFrame();
  co_await WaitSeconds(0.3f);
}

Task<> ui_pk::Strike(battle_event::DuelStrike strike) {
  Duellist &attacker = Of(strike.attacker), &defender = Facing(attacker);
  ui_tool::setButtonState(*m_btn_fallback, !m_btn_fallback_clicked);
  attacker.figure->BringToFront();
  attacker.figure->Play(Format("attack_{0}", strike.level));
  // Both riders move toward the defender's side from where they stand, so the shoves of several
  // strikes add up. The move takes one second and ends within the 1.3 seconds of a strike that is
  // not fatal.
  const Vec2 shove{attacker.start < defender.start ? kShove : -kShove, 0};
  for (PKHeroView* figure : {attacker.figure, defender.figure}) {
    figure->tweens.MoveAtSpeed(figure->position, figure->position + shove, kShove, {Ease::Linear});
  }
  SoundManager::Instance().PlayPKEF(strike.sound);
  co_await WaitSeconds(0.3f);

  defender.stamina->SetFraction(strike.stamina_left / 100.f);
  defender.figure->Play(strike.stamina_left <= 0 ? "dead" : strike.blocked ? "defend" : "underattack");
  if (strike.stamina_left > 0) co_await WaitSeconds(1);
}

void ui_pk::Flee(const battle_event::DuelFlight& flight) {
  ui_tool::setButtonState(*m_btn_fallback, false);
  // The escaping rider gallops past the opponent to where that one started, and the ride goes on
  // after this call returns.
  if (flight.escaped) Ride(Of(flight.officer), Facing(Of(flight.officer)).start);
}

Task<> ui_pk::End() {
  ui_tool::setButtonState(*m_btn_fallback, false);
  co_await WaitSeconds(5);
  SoundManager::Instance().PopBG();
  co_await BehindBlinds(false);
}

// The height just above the flee button, from the bottom. The button's place is counted from the
// centre, so on a screen 800 high its middle is at 400 - 170 = 230.
float ui_pk::TipLine() { return Size().y / 2 + m_btn_fallback->position.y + theme::kButtonHeight / 2 + theme::kGap; }

void ui_pk::Close() {
  for (const Duellist& rider : duellists_) rider.figure->ResetPose();
  SetActive(false);
}

}  // namespace quorvel
