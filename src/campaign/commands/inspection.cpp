/*
 * Runs the inspection command: the player picks an officer, a drawn event decides whom he meets,
 * and the choices made there change goodwill, stores, reserve soldiers, experience and merit.
 * XunchaCoroutine keeps the Inspection object in its own frame while the event runs, so the member
 * tasks can rely on its references. Each meeting branches on an answer or an ability roll and then
 * goes through the shared Goodwill and Earn steps. The order is used up after the event, whatever
 * its outcome.
 */
#include "campaign/commands/commands.h"
#include "campaign/rules/economy.h"
#include "campaign/rules/errands.h"
#include "campaign/rules/experience.h"
#include "core/records/display_names.h"
#include "engine/base/random.h"

namespace quorvel {
namespace {

constexpr int kSuccessExp = 50, kFailureExp = 25;
constexpr int kHeroicMerit = 25;
constexpr float kChoiceWidth = 72;

// One officer's tour of his city, and whom he meets.
class Inspection {
 public:
  Inspection(CommandSteps& steps, DataHero& officer) : steps_(steps), logic_(steps.logic), officer_(officer) {}

  // Not a coroutine itself: it draws the event and returns the task of the matching meeting.
  // Begging for gold leaves the switch because the child must be drawn first.
  Task<> XunchaRandomEvent() {
    DataGroup& faction = steps_.faction();
    switch (DrawInspectionEvent(faction)) {
      case InspectionEvent::Thief:
        return MeetThieves();
      case InspectionEvent::Wife:
        return MeetHusband();
      case InspectionEvent::BegFood:
        return MeetBeggar({NPC::OLD_MAN, "TLK_BEG_FOOD_1", "CFM_SURE_TO_GIVE_FOOD", &faction.food, kAlmsFood, 6, 6});
      case InspectionEvent::BegGold:
        break;
    }
    const NPC child = GameRandom().Range(0, 2) == 0 ? NPC::CHILD_BOY : NPC::CHILD_GIRL;
    return MeetBeggar({child, "TLK_BEG_GOLD_1", "CFM_SURE_TO_GIVE_GOLD", &faction.gold, kAlmsGold, 4, 2});
  }

 private:
  struct Beggar {
    NPC who;
    const char *plea, *question;
    // Points into the faction's own record, at its food or its gold, so that one routine serves
    // both kinds of beggar.
    int* store;
    int alms;
    // Both amounts are stored as positive numbers; MeetBeggar negates the loss. Refusing the old
    // man costs 6, refusing the child costs 2.
    int goodwill_won, goodwill_lost;
  };
  // Compared with the id of the clicked menu button. Any other id counts as ignoring the thieves.
  enum Answer { kFight = 1, kPersuade = 2 };

  Task<> MeetBeggar(Beggar beggar) {
    const bool gives = co_await Hear(beggar.who, beggar.plea, beggar.question);
    PlayEffect(gives ? EFFECT::ATTENTION : EFFECT::FAILD);
    if (!gives) co_return co_await Goodwill(-beggar.goodwill_lost);
    Spend(*beggar.store, beggar.alms);
    co_await Goodwill(beggar.goodwill_won);
    co_await Earn(kSuccessExp, 0);
  }

  Task<> MeetHusband() {
    const bool helps = co_await Hear(NPC::YOUNG_MAN, "TLK_FOUND_THIEVE_BEG_SAVE_WIFE", "CFM_SAVE_HIS_WIFE");
    if (helps) co_return co_await Fight(10);
    PlayEffect(EFFECT::FAILD);
    co_await Report("MSG_FOUND_THIEVE_NOT_SAVE_WIFE");
    co_await Goodwill(-4);
  }

  Task<> MeetThieves() {
    co_await Report("MSG_FOUND_THIEVE");
    // The message has been dismissed by now, so the same text is put up as a tip to stay visible
    // while the menu waits. It is cleared after the click.
    steps_.Tip("MSG_FOUND_THIEVE", officer_.ToColorStr());
    ui_dynmenu& menu = logic_.m_dynmenu;
    menu.Place(kCentre, {}, {});
    menu.Show({LANG::str("BTN_FOUND_THIEVE_KILL"), LANG::str("BTN_FOUND_THIEVE_CONVINCE"),
               LANG::str("BTN_FOUND_THIEVE_IGNORE")},
              nullptr, 2, kChoiceWidth);
    co_await WaitUntil([&menu] { return menu.Clicked; });
    logic_.Tip("");
    if (menu.LastBtnId == kFight) co_return co_await Fight(5);
    if (menu.LastBtnId == kPersuade) co_return co_await Persuade();
    PlayEffect(EFFECT::FAILD);
    co_await Goodwill(-4);
  }

  // The argument is the merit for losing only: 10 when fighting for the husband, 5 against thieves
  // met directly. A win earns kHeroicMerit in both cases and also raises goodwill, which a defeat
  // leaves alone.
  Task<> Fight(int merit_of_defeat) {
    const bool wins = Roll(officer_.WU());
    co_await Report(wins ? "MSG_FOUND_THIEVE_HERIC_DEEDS" : "MSG_FOUND_THIEVE_INJURED");
    if (!wins) co_return co_await Earn(kFailureExp, merit_of_defeat);
    co_await Goodwill(4);
    co_await Earn(kSuccessExp, kHeroicMerit);
  }

  Task<> Persuade() {
    const bool convinces = Roll(officer_.Zhi());
    if (!convinces) {
      co_await Report("MSG_FOUND_THIEVE_ESCAPED");
      co_await Goodwill(-2);
      co_return co_await Earn(kFailureExp, 0);
    }
    // The soldiers drawn here join the reserve of the officer's city, not his own troops. This way
    // out brings merit but no goodwill.
    const int soldiers = DrawConvincedThieves(officer_);
    co_await steps_.Message("MSG_FOUND_THIEVE_CONVINCED_ARMY", officer_.ToColorStr(), soldiers);
    officer_.city->yubei += soldiers;
    logic_.UpdateMetaGroup();
    co_await Earn(kSuccessExp, 10);
  }

  static bool Roll(int ability) {
    // The comparison is strict, so a draw equal to the ability fails: with an ability of 70, a
    // draw of 69 succeeds and 70 does not.
    const bool success = GameRandom().Range(0, 100) < ability;
    PlayEffect(success ? EFFECT::SUCESS : EFFECT::FAILD);
    return success;
  }

  Task<bool> Hear(NPC speaker, std::string_view plea, std::string_view question) {
    return steps_.ConfirmAfter(static_cast<int>(speaker), LANG::str(plea), LANG::str(question));
  }

  Task<> Report(std::string_view key) { return steps_.Message(key, officer_.ToColorStr()); }

  // The sign selects the news, and zero would be announced as a loss, so callers pass a nonzero
  // change. The display is refreshed after the change so that it shows the new state.
  Task<> Goodwill(int change) {
    const char* news = change > 0 ? "MSG_LOYAL_UP" : "MSG_LOYAL_DOWN";
    co_await steps_.Message(news, officer_.city->ToColorStr());
    ChangeGoodwill(officer_, change);
    logic_.UpdateMetaGroup();
  }

  Task<> Earn(int exp, int merit) {
    co_await logic_.AddExp(officer_, exp);
    AddYongming(officer_, merit);
  }

  CommandSteps& steps_;
  l1_logic& logic_;
  DataHero& officer_;
};

}  // namespace

Task<> XunchaCoroutine(CommandSteps& steps) {
  DataHero* officer = co_await steps.PickActor("TIPS_CMD_XUNCHA", "TIPS_PLEASE_SELECT_HERO_TO_ORDER");
  if (!officer) co_return;
  Inspection inspection(steps, *officer);
  co_await inspection.XunchaRandomEvent();
  steps.UseOrderOf(*officer);
}

}  // namespace quorvel
