/*
 * Leads into the officer editor with either a newly invented officer or one picked from the store.
 * Both ways run as routines of this page and wait inside the editor, which gets its own copy of
 * the officer.
 */
#include "menus/officer_menu.h"

#include "core/store/datacenter.h"
#include "menus/custom_officers.h"
#include "ui/toolkit/tables.h"

namespace quorvel {

Newhero::Newhero()
    : MenuPage(LANG::str("MENU_OFFICERS"), LeadTo("startscene")),
      m_uilist(Add<ui_listv3>("officers", Insets{}, Insets{})),
      m_ui_heroeditor(Add<ui_heroeditor>("editor")) {
  m_uilist.Close();
  Box& cards = AddTurningBox(body, "cards", 6);
  AddCard(cards, "new_officer", {"season/banner_1", "officer", "EDITOR_NEW", "EDITOR_NEW_BLURB"},
          WithSound([this] { StartRoutine([this] { return NewHero(); }); }))
      .SetSkin(theme::MainButton());
  AddCard(cards, "edit_officer", {"season/banner_2", "edit", "EDITOR_EDIT", "EDITOR_EDIT_BLURB"},
          WithSound([this] { StartRoutine([this] { return EditHero(); }); }));
  Panel& note = body.Add<Panel>("note");
  note.Extent(kFit);
  AddText(note, "hint", LANG::str("EDITOR_HINT"), theme::kBody, kCentre);
}

Task<> Newhero::NewHero() {
  const Datacenter& store = Datacenter::Instance();
  // Hands on the editor's task instead of awaiting it; the officer is invented before that task is
  // returned.
  return m_ui_heroeditor.Open(InventOfficer(store.GenNewHeroID(), *store.fix, GameRandom()));
}

Task<> Newhero::EditHero() {
  for (;;) {
    // Fetched anew in each round, so that the list shows what was just saved or deleted and no
    // pointer outlives a change to the store. Cancelling the list ends the loop.
    const std::vector<DataHero*> officers = Datacenter::Instance().m_customHeros.heros.All();
    m_uilist.Show(Listv3Helper::FromEditHerolist(officers), 1, 1);
    m_uilist.SetTitle(LANG::str("EDITOR_EDIT"));
    const std::optional<std::vector<int>> rows = co_await m_uilist.Choice();
    if (!rows) co_return;
    co_await m_ui_heroeditor.Open(*officers[rows->front()]);
  }
}

}  // namespace quorvel
