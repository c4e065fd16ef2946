/*
 * Shows the settings, rating and login panels one at a time on the canvas of a booted game and
 * answers them by taps. The results are read from the preferences, the sound manager or the
 * panel's own flags.
 */
#include <gtest/gtest.h>

#include "core/records/hero.h"
#include "core/services/preference.h"
#include "core/services/release_version.h"
#include "drivers/game/game_driver.h"
#include "engine/platform/preference_store.h"
#include "menus/panels/login.h"
#include "menus/panels/rating.h"
#include "menus/panels/settings.h"

namespace quorvel {
namespace {

struct Panels : testing::Test {
  GameDriver game;
  // Must follow the driver, because its initialiser boots that driver and refers to the stage
  // inside it.
  Node& canvas = game.Boot().stage().Canvas();
};

TEST_F(Panels, SettingsApplyAtOnceAndAreStoredByTheirOwnButton) {
  const PreferenceStore& stored = PreferenceStore::Current();
  auto& settings = canvas.Add<ui_setting>("settings");
  settings.Show();
  EXPECT_EQ(game.Get<Slider>("effects").Value(), 80);
  EXPECT_FALSE(game.Tap("close").Shown("settings") || stored.Has("eff_volume"));

  settings.Show();
  game.Tap("tips").Tap("landscape").Get<Slider>("music").SetValue(37);
  // Closing from code leaves the changes in effect but unsaved; the tap on the close button
  // further down writes them.
  settings.Close();
  EXPECT_FALSE(game.stage().Portrait() || Preference::GameTipsEnable());
  EXPECT_FLOAT_EQ(SoundManager::Instance().MaxBGM(), 0.37f);
  EXPECT_FALSE(stored.Has("bgm_volume"));

  settings.Show();
  game.Tap("close");
  EXPECT_FLOAT_EQ(stored.GetFloat("bgm_volume"), 0.37f);
  EXPECT_EQ(stored.GetInt("screenorientation", -1), 0);
}

TEST_F(Panels, OnlyLaterLetsTheRatingQuestionComeAgain) {
  const DataHero officer;
  auto& prompt = canvas.Add<ui_rate>("rating");
  for (const auto& [answer, settled] : {std::pair{"later", false}, {"cancel", true}, {"ok", true}}) {
    // An answer that settles the question leaves its mark in the preferences, so the mark is
    // cleared before the next answer is tried.
    PreferenceStore::Current().Remove("lastrateversion");
    const TaskHandle asking = prompt.StartRoutine([&] { return prompt.Open(officer); });
    EXPECT_TRUE(asking.Running());
    game.Tap(answer).Frames();
    EXPECT_FALSE(asking.Running());
    EXPECT_EQ(ReleaseVersion::isRatedThisVersion(), settled) << answer;
  }
}

TEST_F(Panels, TheLoginFormHidesThePasswordAndCanAlwaysBeLeft) {
  auto& form = canvas.Add<ui_login>("form");
  form.open("wen");
  EXPECT_FALSE(game.Type("password", "secret").Tap("login").Says("secret"));
  EXPECT_TRUE(form.OnLogin);

  // Switches off the fields and both buttons but not the exit, so a login under way can still be
  // left.
  form.DisableInput();
  EXPECT_FALSE(game.CanTap("login") || game.CanTap("register") || game.CanTap("username"));
  game.Tap("exit");
  EXPECT_TRUE(form.OnExit);

  form.open("wen");
  EXPECT_FALSE(form.OnLogin || form.OnExit);
  EXPECT_EQ(form.m_ip_password.Value(), "");
}

}  // namespace
}  // namespace quorvel
