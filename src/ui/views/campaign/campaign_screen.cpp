/*
 * Puts the campaign screen together from layers, with the map at the bottom and the dialogs on
 * top, and fills each layer with its panels. The panels exist for as long as the screen does and
 * are shown and hidden rather than rebuilt. Shared pieces such as the list and the calculator are
 * handed by reference to the panels that use them. LayOut follows the screen's orientation,
 * CloseDynUI clears away what the player had open, and two small helper nodes keep the tip and the
 * header in step with other panels in every frame.
 */
#include "ui/views/campaign/campaign_screen.h"

namespace quorvel {
namespace {

// Repeats the tip line in the table's title bar, since a detail panel may cover the line itself.
class TipRelay : public Node {
 public:
  TipRelay(const l1_ui_tips& tips, ui_listv3& table) : tips_(tips), table_(table) {}

 private:
  // Copied in each frame, so the code that sets a tip need not know about the table.
  void Update() override { table_.SetHint(tips_.m_text.text); }

  const l1_ui_tips& tips_;
  ui_listv3& table_;
};

// The officer card covers the header, but in landscape it is a little narrower, since the table beside it starts
// sooner; the header steps aside while the card is open, so that its edge does not show as a second frame.
class HeaderUnderCard : public Node {
 public:
  HeaderUnderCard(Node& header, const Node& card) : header_(header), card_(card) {}

 private:
  // This decides the header's visibility anew in each frame, so hiding or showing the header from
  // elsewhere does not last.
  void Update() override { header_.SetActive(!card_.ActiveSelf()); }

  Node& header_;
  const Node& card_;
};

}  // namespace

// Members are initialised in the order of their declaration, so the list, the calculator and the
// dialogs must be declared before the panels that take them. The layers are added first, which
// lets a panel be created after a picker and still lie beneath it.
CampaignScreen::CampaignScreen()
    : m_l1_map(Add<l1_ui_map>("map")),
      hud(Add("hud").Fill()),
      panels(Add("panels").Fill()),
      pickers(Add("pickers").Fill()),
      overlays(Add("overlays").Fill()),
      dialogs(Add<Refs>("dialogs")),

      m_ui_info(hud.Add<l1_ui_groupinfo>("header")),
      m_tips(hud.Add<l1_ui_tips>("tips")),
      m_l1_cityinfo(hud.Add<l1_ui_cityinfo>("city_panel")),
      m_ui_l1_cmd(hud.Add<Row>("command_bar", 2, 3)),
      m_yesno(hud.Add<ui_yesno>("yesno")),
      m_dynmenu(hud.Add<ui_dynmenu>("menu")),
      m_dynmenu2(hud.Add<ui_dynmenu>("menu2")),

      m_l1_heroinfo(pickers.Add<l1_ui_heroinfo>("officer_panel")),
      m_uicommoninfo(pickers.Add<ui_commonInfo>("description")),
      m_uilistv3(pickers.Add<ui_listv3>("list")),
      m_ui_calc(pickers.Add<l1_ui_calc>("calc")),

      m_uiitem(overlays.Add<ui_item>("item")),
      m_uizhenxing(overlays.Add<ui_zhenxing>("formations")),
      m_uil2mapview(overlays.Add<ui_l2mapview>("battlefield_preview")),
      m_uipersonal(overlays.Add<ui_personal>("biography_pages")),
      m_uihelper(overlays.Add<ui_helper>("help")),
      m_uiseson(overlays.Add<ui_season>("season")),
      m_uievent(overlays.Add<ui_event>("event", dialogs.m_sysinfo)),

      m_prebattle(panels.Add<ui_prebattle>("prebattle", m_uilistv3, m_uizhenxing, m_uil2mapview)),
      m_uijiemeng(panels.Add<ui_jiemeng>("alliance", m_uilistv3, m_ui_calc)),
      m_wjjingong(panels.Add<ui_WJjingong>("tribute", m_uilistv3, m_ui_calc)),
      m_uiwjerhu(panels.Add<ui_WJErhujingshi>("rivalry", m_uilistv3, m_ui_calc)),
      m_uiwjquhu(panels.Add<ui_WJQuhutunlang>("revolt", m_uilistv3, m_ui_calc)),
      m_uimaimai(panels.Add<ui_maimai>("market")),
      m_uidengyong(panels.Add<ui_dengyong>("recruiting")),
      m_uiitemctrl(panels.Add<ui_itemctrl>("treasures")),
      m_proczhanfu(panels.Add<ui_proczhanfu>("captive")),
      m_uidev(panels.Add<ui_dev>("development")),
      m_uizhanbao(panels.Add<ui_zhanbao>("report")),

      m_ui_confirm(dialogs.m_confirm),
      m_ui_msgbox(dialogs.m_msgbox),
      m_talkbox(dialogs.m_talk),
      m_uisysinfo(dialogs.m_sysinfo) {
  Fill();
  // Sent to the back so that the rest of the hud, added before it, lies over it.
  hud.Add<ui_gametip>("game_tip", kBarHeight).SendToBack();
  Add<TipRelay>("tip_relay", m_tips, m_uilistv3);
  Add<HeaderUnderCard>("header_under_card", m_ui_info, m_l1_heroinfo);
  // Set here rather than passed in, because the officer card is created before the biography
  // pages.
  m_l1_heroinfo.m_ui_personal = &m_uipersonal;
  m_ui_l1_cmd.sprite = Sprite::Load("theme/panel");
  m_ui_l1_cmd.blocks_input = true;
  m_ui_l1_cmd.SetActive(false);
  // Starts below the header's room and the tip line, with a little padding, so that a message
  // covers neither.
  m_uisysinfo.DockTop(0, {0, l1_ui_mapscroll::kRoomAbove + l1_ui_tips::kHeight + theme::kPadding});
  // Raised by the height of the command bar, so that an open menu stands on the bar.
  for (Node* menu : {&m_dynmenu, &m_dynmenu2}) menu->Place(kBottom, {0, kBarHeight}, {});
  OnOrientation([this](bool portrait) { LayOut(portrait); });
}

void CampaignScreen::LayOut(bool portrait) {
  // In portrait both parts take the full reference width. In landscape they share the column that
  // remains beside a strip as wide as the portrait screen.
  const float width = portrait ? kPortraitReference.x : kLandscapeReference.x - kPortraitReference.x;
  m_ui_l1_cmd.Place(kBottomRight, {}, {width, kBarHeight});
  // In portrait the city panel stands on the command bar; in landscape it hangs from the top of
  // the same column, away from the bar.
  m_l1_cityinfo.Place(portrait ? kBottomRight : kTopRight, {0, portrait ? kBarHeight : 0}, {width, 0});
}

void CampaignScreen::CloseDynUI() {
  // Closes its arguments from left to right. Their types differ, so each needs a Close() that
  // takes no arguments; the parts with another way to close follow one by one.
  const auto close = [](auto&... panel) { (panel.Close(), ...); };
  close(m_yesno, m_dynmenu, m_dynmenu2, m_l1_heroinfo, m_uilistv3, m_ui_calc, m_uiitem, m_uizhenxing, m_uil2mapview,
        m_uipersonal, m_uihelper, m_uiseson, m_uievent, m_prebattle, m_uijiemeng, m_wjjingong, m_uiwjerhu, m_uiwjquhu,
        m_uimaimai, m_uidengyong, m_uiitemctrl, m_proczhanfu, m_uidev, m_ui_confirm, m_ui_msgbox, m_talkbox);
  m_l1_cityinfo.Show(nullptr);
  m_uicommoninfo.close();
  m_ui_l1_cmd.SetActive(false);
  m_tips.SetText("");
  // Drops the handlers of the step that was broken off, so that the next use of the dialog cannot
  // call them.
  m_ui_confirm.OnBtnOkClicked = m_ui_confirm.OnBtnBackClicked = nullptr;
}

}  // namespace quorvel
