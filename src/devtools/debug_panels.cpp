/*
 * Two overlays of debug buttons, one for the campaign and one for the battle. The constructors
 * build the widgets and bind each button to an action, which looks up the story, army or cell at
 * the moment of the click. Buttons and typed letters share the same battle handlers. `Update`
 * keeps the focus and refreshes the army ids, while the weather change, duel and capture run as
 * routines started on the battle panel.
 */
#include "devtools/debug_panels.h"

#include "battle/rules/day.h"
#include "battle/rules/duel.h"
#include "core/services/misc.h"
#include "core/store/datacenter.h"

namespace quorvel {
namespace {

constexpr float kRowHeight = 14, kPanelWidth = 72, kBelowTopBar = 56;
// Columns and rows both run from 0 to 20, which makes 21 x 21 = 441 labels.
constexpr int kLastLabelledCell = 20;
constexpr Vec2 kLabelStep{15, 10}, kLabelSize{64, 48};
constexpr float kFirstLabelRow = 320;
constexpr float kOverlayScale = 0.8f;  // so that every column fits a portrait screen

}  // namespace

CampaignDebugPanel::CampaignDebugPanel() {
  Fill();
  AddButton(*this, "win", "win", [] {
    // The story id is read at the click, so the button passes whichever story is current then.
    Datacenter::Instance().SetPassed(CurrentStory().sid);
    Misc::LoadScene("startscene", SceneTransStyle::FADE);
  }).Place(kTopLeft, {}, {48, 24});
}

BattleDebugPanel::BattleDebugPanel(l2_battle_logic& scene) : scene_(scene), army_ids_(Add("army_ids")) {
  Fill();
  army_ids_.Place(kTopLeft, {}, {}).scale = {kOverlayScale, kOverlayScale};
  Column& panel = Add<Column>("buttons", 1);
  // The height starts at zero and follows the rows through `fit_height`, so a new button needs no
  // change here.
  panel.Place(kTopLeft, {0, -kBelowTopBar}, {kPanelWidth, 0}).fit_height = true;
  panel.alpha = 0.8f;
  const auto button = [&](const char* label, Action click) {
    AddButton(panel, label, label, std::move(click)).Extent(kRowHeight);
  };
  // The captions count in hundreds: "1" changes the army by 100 soldiers and "10" by 1000, with
  // `sign` turning the amount negative for the second row.
  const auto soldier_row = [&](const char* name, const std::string& verb, int sign) {
    Row& row = AddRow(panel, name, kRowHeight);
    row.spacing = 1;
    AddButton(row, verb + "1", verb + "1", [this, sign] { OnAddSoldier(sign * 100); });
    AddButton(row, verb + "10", verb + "10", [this, sign] { OnAddSoldier(sign * 1000); });
  };
  button("fine", [this] { OnDebugWeather(WEATHER::FINE); });
  button("up", [this] { OnDebugMove(0, 1); });
  button("down", [this] { OnDebugMove(0, -1); });
  button("left", [this] { OnDebugMove(-1, 0); });
  button("right", [this] { OnDebugMove(1, 0); });
  button("pk", [this] { OnDebugPk(); });
  Toggle& showarmyid = AddToggle(panel, "showarmyid", "showarmyid");
  showarmyid.Extent(kRowHeight);
  showarmyid.on_changed = [this](bool on) { ShowArmyIds(on); };
  button("fireOn(F)", [this] { OnDebugFire(true); });
  button("f off(G)", [this] { OnDebugFire(false); });
  button("混乱", [this] { OnDebugHunluan(); });
  button("截图", [this] { OnScreenShot(); });
  soldier_row("more", "加兵", 1);
  soldier_row("fewer", "减兵", -1);
}

// Takes the focus just when no node holds it, so another node that has it keeps its typing.
void BattleDebugPanel::Update() {
  // Letters only reach the node that has the focus.
  if (Input& input = Stage::Current().input(); !input.Focus()) input.SetFocus(this);
  // Armies move, so each cell is looked up again on every update. A cell without an army shows the
  // number of `ID_INVALID`. With the overlay off the list is empty and nothing happens here.
  for (const auto& [cell, label] : id_labels_) {
    const l2_ui_army* army = scene_.battle().grid.GetArmy(cell);
    label->text = std::to_string(army ? army->ArmyId() : DataHero::ID_INVALID);
  }
}

void BattleDebugPanel::OnText(std::string_view text, bool composing) {
  // Text that is still being composed in an input method is not final, so it must not trigger a
  // command.
  if (composing) return;
  if (text == "f" || text == "F") OnDebugFire(true);
  if (text == "g" || text == "G") OnDebugFire(false);
}

l2_ui_army* BattleDebugPanel::DebugArmy() const {
  l2_ui_army* army = scene_.TouchedArmy();
  return army && army->OnField() ? army : nullptr;
}

void BattleDebugPanel::OnDebugWeather(WEATHER weather) {
  StartRoutine([this, weather] { return UpdateWeather(scene_.battle(), weather); });
}

void BattleDebugPanel::OnDebugMove(int dx, int dy) {
  l2_ui_army* army = DebugArmy();
  if (!army) return;
  // Going up from (4, 7) asks for (4, 8). The army stays where it is unless the grid reports that
  // cell free.
  const GRIDXY cell{army->GridXY().x + dx, army->GridXY().y + dy};
  if (scene_.battle().grid.IsFree(cell)) army->SetGridXY(cell);
}

void BattleDebugPanel::OnDebugHunluan() {
  if (l2_ui_army* army = DebugArmy()) army->SetHunluan(!army->Hunluan());
}

void BattleDebugPanel::OnDebugFire(bool fire) { scene_.battle().grid.SetFire(scene_.m_l2uimap.PointerCell(), fire); }

void BattleDebugPanel::OnDebugPk() {
  Battle& battle = scene_.battle();
  // One duel at a time: neither a running routine nor an open duel screen may be interrupted by a
  // second click.
  if (duel_.Running() || scene_.m_uipk.ActiveSelf()) return;
  // `front()` on an empty list is undefined, so both sides need a unit before the next line.
  if (battle.attacker.units.empty() || battle.defender.units.empty()) return;
  l2_ui_army &first = *battle.attacker.units.front(), &second = *battle.defender.units.front();
  // Both fighters start at full `tili`, whatever the battle has left them.
  first.Hero().tili = second.Hero().tili = DataHero::kTiliMax;
  duel_ = StartRoutine([&] { return DoPk(battle, first, second); });
}

void BattleDebugPanel::OnAddSoldier(int add) {
  if (l2_ui_army* army = DebugArmy()) army->SetShibing(army->Shibing() + add);
}

void BattleDebugPanel::OnScreenShot() {
  if (!capture_.Running()) capture_ = StartRoutine([this] { return scene_.m_l2uimap.Illusion().TestCapture2(); });
}

void BattleDebugPanel::ShowArmyIds(bool shown) {
  // The list holds bare pointers to the labels, so it is emptied together with them; otherwise
  // `Update` would write to destroyed nodes. Clearing first also keeps a repeated switch-on from
  // doubling the labels.
  id_labels_.clear();
  army_ids_.DestroyChildren();
  if (!shown) return;
  for (int x = 0; x <= kLastLabelledCell; ++x) {
    for (int y = 0; y <= kLastLabelledCell; ++y) {
      Text& label = army_ids_.Add<Text>(Format("id_{0}_{1}", x, y), "", theme::kMapFigure, kTopLeft);
      // Offsets are negative downwards and rows grow upwards: cell (3, 4) lands at x = 45, y = 40
      // - 320 = -280.
      label.Place(kTopLeft, {kLabelStep.x * x, kLabelStep.y * y - kFirstLabelRow}, kLabelSize);
      id_labels_.emplace_back(GRIDXY{x, y}, &label);
    }
  }
}

}  // namespace quorvel
