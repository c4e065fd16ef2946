/*
 * Runs the campaign scene around its turn machine: start-up, the switch between command mode and a
 * locked map, taps on the map, and the departure for the battle scene. CmdIdle attaches the map's
 * click handlers together with the command bar, and CmdDisable takes both away again. The focused
 * city passes from a tap to DropFocus through m_lastcity, so that its shaking stops before another
 * city starts.
 */
#include "campaign/turn/controller.h"

#include "campaign/rules/economy.h"
#include "campaign/turn/auto_battle_panel.h"
#include "core/services/misc.h"
#include "core/store/datacenter.h"
#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

constexpr int kFrameRate = 30, kHandOffFrameRate = 60;

}  // namespace

l1_logic::l1_logic()
    : m_uisimwar(panels.Add<ui_simwar>("simwar", m_uisysinfo)), story_(Datacenter::Instance().CurStory) {
  m_inst = this;
}

l1_logic::~l1_logic() {
  // Another controller may have registered itself by now, and its pointer must survive the end of
  // this one.
  if (m_inst == this) m_inst = nullptr;
}

void l1_logic::Awake() { Stage::Current().target_frame_rate = kFrameRate; }

void l1_logic::Start() {
  SoundManager::Instance().ApplyPatch();
  m_l1_map.LoadMap(*story().map->l1map);
  m_l1_cmd->InitCmd();
  LogInfo("start:m_interrupt" + EnumName(m_interrupt));
  // INIT goes last, so that the turn machine starts with the map loaded and the commands set up.
  SendEvent(FSM_EVENT::INIT);
}

void l1_logic::HandOffBattle(L1_INTERRUPT reason) {
  story().m_battle->linkBattle(story());
  m_interrupt = reason;
  Stage::Current().target_frame_rate = kHandOffFrameRate;
  SoundManager::Instance().SetBGMVolume(0, 2);
  Misc::LoadScene("l2map", SceneTransStyle::MASIC);
}

void l1_logic::CmdIdle() {
  CloseDynUI();
  m_l1_map.OnCityClicked = [this](int cityid) { OnCityClicked(cityid); };
  m_l1_map.OnMapClicked = [this] { OnMapClicked(); };
  m_ui_l1_cmd.SetActive(true);
  Tip(LANG::str("ORDER_PLEASE_ORDER"));
  m_l1_cmd->OfferAdBonus(true);
}

void l1_logic::CmdDisable() {
  m_l1_map.OnCityClicked = nullptr;
  m_l1_map.OnMapClicked = nullptr;
  m_ui_l1_cmd.SetActive(false);
  m_l1_cmd->OfferAdBonus(false);
}

void l1_logic::CloseDynUI() {
  DropFocus();
  CampaignScreen::CloseDynUI();
  m_l1_cmd->ClosePanels();
}

void l1_logic::DropFocus() {
  if (m_lastcity) m_l1_map.SetCityShake(m_lastcity->id, false);
  m_l1_cityinfo.Show(nullptr);
}

void l1_logic::OnCityClicked(int cityid) {
  m_dynmenu2.Close();
  MoveCamToCity(cityid);
  // While a command is under way a tap only closes the menu and moves the camera; the focused city
  // stays as it was.
  if (m_l1_cmd->InCmd()) return;
  PlayEffect(EFFECT::BTN);
  DropFocus();
  m_lastcity = story().GetCity(cityid);
  m_l1_cityinfo.Show(m_lastcity);
  m_l1_map.SetCityShake(cityid, true);
}

void l1_logic::OnMapClicked() {
  m_dynmenu2.Close();
  if (m_l1_cmd->InCmd()) return;
  DropFocus();
  m_dynmenu.Close();
}

void l1_logic::UpdateMetaGroup() {
  for (DataCity* city : story().cities) {
    m_l1_map.SetCityGroup(city->id, city->m_group);
    // A city left by its defenders shows their men no longer, as when the map was loaded.
    m_l1_map.SetCityShibing(city->id, city->GetShibing(city->m_group != nullptr));
    if (!city->m_group) continue;
    if (CurGroup()) UpdateCityState(*city);
  }
  // The summaries are brought up to date before the header looks up its faction in them.
  story().UpdateMetaGroup();
  if (CurGroup()) m_ui_info.SetGroupInfo(story().MetaGroups.Find(CurGroup()->id));
}

void l1_logic::UpdateBGBySeason() {
  const int season = static_cast<int>(story().Season());
  m_l1_map.SetMapSeason(season);
  SoundManager::Instance().PlayBG(BGM{season});
}

}  // namespace quorvel
