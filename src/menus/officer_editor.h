#pragma once

#include "core/records/hero.h"
#include "menus/menu_parts.h"
#include "menus/portrait_chooser.h"
#include "ui/toolkit/table_view.h"

namespace quorvel {

// The page on which a custom officer is made or changed. Nothing reaches the store before he is saved or deleted.
class ui_heroeditor : public MenuPage {
 public:
  ui_heroeditor();

  // Completes once he is saved, discarded or deleted.
  Task<> Open(DataHero hero);
  void Close();

 private:
  // Each binding shows one part of `m_hero` in its control.
  using Binding = std::function<void()>;

  void BuildIdentity(Node& parent);
  void BuildAbilities(Node& parent);
  void BuildNature(Node& parent);
  void BuildSkills(Node& parent);
  void BuildFormations(Node& parent);
  InputField& AddNumber(Node& parent, const char* name, const char* caption_key, int DataHero::*value);
  InputField& AddYears(Node& parent, const char* name, const char* caption_key, int DataHero::*value);
  void AddChoice(Node& parent, const char* name, const char* caption_key, std::vector<std::string> options,
                 int DataHero::*value);
  // A button's action that runs one of the steps below.
  Action Step(Task<> (ui_heroeditor::*step)());

  void Refresh();
  bool CheckHeroValid() const;
  void Update() override { m_btn_ok->SetActive(CheckHeroValid()); }

  Task<> PickPortrait();
  Task<> PickSkills();
  Task<> PickFormations();
  Task<> Delete();
  Task<> Discard();
  void Save();

  InputField *m_input_name, *m_input_age, *m_input_appear;
  Button *m_btn_ok, *m_btn_delete;
  ui_selectface& m_ui_selectface;
  ui_listv3& m_list;
  std::vector<Binding> bindings_;
  DataHero m_hero;
  bool refreshing_ = false;  // the controls report the changes that `Refresh` makes too
};

}  // namespace quorvel
