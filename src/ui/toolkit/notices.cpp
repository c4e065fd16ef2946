#include "ui/toolkit/notices.h"

#include "core/services/preference.h"
#include "core/store/datacenter.h"

namespace quorvel {
namespace {

constexpr const char* kSelfClose = "ShowSysInfoTimeout";
constexpr float kLineMargins = 40, kLeastLineWidth = 100, kLineBelowTop = 52;
constexpr float kToastWidth = 160;
constexpr float kTipSpeed = 128, kTipSeconds = 3;

}  // namespace

ui_sysinfo::ui_sysinfo()
    : m_board(Add<Column>("board", 0, Insets{12, 6})), m_text(AddText(m_board, "text", "", theme::kBody, kCentre)) {
  DockTop(0, {0, kLineBelowTop});
  m_board.sprite = Sprite::Load("theme/panel");
  m_board.Place(kTop, {}, {}).fit_height = true;
  SetActive(false);
}

void ui_sysinfo::Arrange(Vec2 own_size) {
  const float widest = std::max(own_size.x - 2 * theme::kGap, kLeastLineWidth);
  m_board.size.x = std::clamp(m_text.PreferredWidth() + kLineMargins, kLeastLineWidth, widest);
}

void ui_sysinfo::ShowSysInfo(std::string text, int timeout) {
  m_text.text = std::move(text);
  Raise(*this);
  timers.Cancel(kSelfClose);
  if (timeout != 0) timers.Invoke(kSelfClose, static_cast<float>(timeout), [this] { CloseSysInfo(); });
}

Task<> ui_sysinfo::Open(std::string text, float seconds) {
  ShowSysInfo(std::move(text), 0);
  // What awaits it may go on after the scene, and the line with it, has gone.
  const WeakNode<ui_sysinfo> self(this);
  co_await WaitSeconds(seconds);
  if (self) self->CloseSysInfo();
}

void ui_sysinfo::CloseSysInfo() {
  timers.Cancel(kSelfClose);
  SetActive(false);
}

ui_toast::ui_toast() : Column(0, {10, 16}), content(AddText(*this, "content", "", theme::kBody, kCentre)) {
  sprite = Sprite::Load("theme/panel");
  Place(kCentre, {}, {kToastWidth, 0}).fit_height = true;
  Close();
}

Task<> ui_toast::Open(std::string text, float timeout) {
  const int opening = ++openings_;
  content.text = std::move(text);
  Raise(*this);
  const double until = Scheduler::Current().Now() + timeout;
  do {
    co_await NextFrame();
    if (opening != openings_) co_return;
  } while (ActiveSelf() && (timeout <= 0 || !Scheduler::Current().Reached(until)));
  Close();
}

ui_gametip::ui_gametip(float bottom) : banner_(Add<Row>("banner", 6, Insets{8, 4})) {
  m_inst = this;
  DockBottom(m_height, {0, 0, 0, bottom}).clip = true;
  banner_.sprite = Sprite::Load("theme/paper");
  banner_.DockBottom(m_height, {2, 0, 2, -m_height}).SetActive(false);
  AddIcon(banner_, "info");
  m_content = &AddText(banner_, "content", "", theme::kOnPaper);
}

ui_gametip::~ui_gametip() {
  if (m_inst == this) m_inst = nullptr;
}

void ui_gametip::ShowATip(TIP_SCENE scene) {
  constexpr const char* kDomains[] = {"l1", "l2", "pk"};
  const auto domain = static_cast<std::size_t>(scene);
  if (!Preference::GameTipsEnable() || domain >= std::size(kDomains) || !m_inst) return;
  m_inst->Show(Datacenter::Instance().GetARandomGametips(kDomains[domain]), kTipSeconds);
}

void ui_gametip::Show(std::string text, float stay_seconds) {
  if (text.empty() || m_playing) return;
  if (rise_from) position.y = rise_from();
  m_content->text = std::move(text);
  StartRoutine([&] { return Slide(stay_seconds); });
}

Task<> ui_gametip::Slide(float stay_seconds) {
  m_playing = true;
  banner_.SetActive(true);
  co_await SlideTo(0);
  co_await WaitSeconds(stay_seconds);
  co_await SlideTo(-m_height);
  banner_.SetActive(false);
  m_playing = false;
}

Task<> ui_gametip::SlideTo(float y) {
  tweens.MoveAtSpeed(banner_.position, {banner_.position.x, y}, kTipSpeed, {Ease::Linear});
  while (tweens.Running()) co_await NextFrame();
}

}  // namespace quorvel
