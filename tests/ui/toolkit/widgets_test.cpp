/*
 * Plays the toolkit's widgets as a player would, with taps, frames and elapsed seconds, and reads
 * back their texts, sizes and flags. The fixture starts a bare story and offers its canvas; a test
 * adds widgets there or takes shared ones from refs, and finds them through the driver by path. A
 * widget that waits for the player returns a Task, so a test opens it, lets game time pass and
 * asks whether the task is done. Layout and tasks advance with the game's frames, hence the frames
 * between an action and its check.
 */
#include <gmock/gmock.h>

#include "core/services/device_helper.h"
#include "core/storage/game_db.h"
#include "drivers/game/game_driver.h"
#include "engine/base/engine_log.h"
#include "ui/toolkit/button_menu.h"
#include "ui/toolkit/effects.h"
#include "ui/toolkit/info_panels.h"
#include "ui/toolkit/parts.h"
#include "ui/toolkit/refs.h"

namespace quorvel {
namespace {

using testing::ElementsAre;
using Texts = std::vector<std::string>;

class Widgets : public testing::Test {
 protected:
  Node& EmptyScene() {
    game.StartBareStory(1);
    return game.stage().Canvas();
  }

  // Members are built in this order: EmptyScene needs the finished game, and refs is added to the
  // canvas it returns.
  GameDriver game;
  Node& canvas = EmptyScene();
  Refs& refs = canvas.Add<Refs>("refs");
};

TEST_F(Widgets, TheMessageBoxTurnsPagesAndOnlyItsOwnTimeOutClosesIt) {
  ui_msgbox& box = refs.m_msgbox;
  box.Show("timed", 2);
  const Task<> reading = box.Open(Texts{"one", "two"});
  // Three seconds outlast the two given to the Show that Open replaced, yet the box must still be
  // there for the tap to turn its page.
  game.Seconds(3).Tap("msgbox");
  EXPECT_EQ(game.TextOf("msgbox"), "two");
  EXPECT_FALSE(box.Clicked || reading.Done());
  game.Tap("msgbox");
  EXPECT_TRUE(box.Clicked && reading.Done());

  box.Show("timed", 2);
  game.Seconds(2);
  EXPECT_TRUE(box.Clicked && !game.Shown("msgbox"));
  // Without pages there is nothing to wait for, so the task is done on return.
  EXPECT_TRUE(box.Open(Texts{}).Done());

  const Task<> slow = box.Open("slow", 3);
  // The tap hides the box at once, but the task still runs its full three seconds: two pass here
  // and the last one below.
  game.Tap("msgbox").Seconds(2);
  EXPECT_FALSE(slow.Done() || game.Shown("msgbox"));
  game.Seconds(1);
  EXPECT_TRUE(slow.Done());
}

TEST_F(Widgets, TheConfirmAnswersAndCountsClosingAsNo) {
  int accepted = 0;
  // Set once for the whole loop. Two rounds end in "ok" but the count stays at one, so the handler
  // does not carry over from one accepted question to the next.
  refs.m_confirm.OnBtnOkClicked = [&] { ++accepted; };
  for (const std::string button : {"back", "ok", "ok", ""}) {
    Task<bool> answer = refs.m_confirm.Open("?");
    // The empty name stands for closing without a button. The cast gives both branches the type
    // void, as the conditional operator requires.
    button.empty() ? refs.m_confirm.Close() : void(game.Tap(button));
    game.Frames();
    ASSERT_TRUE(answer.Done());
    EXPECT_EQ(answer.Result(), button == "ok");
  }
  EXPECT_EQ(accepted, 1);
}

TEST_F(Widgets, ALaterNoticeOutlivesAnEarlierOnesTime) {
  refs.m_sysinfo.ShowSysInfo("first", 1);
  const Task<> line = refs.m_sysinfo.Open("x", 3);
  auto& toast = canvas.Add<ui_toast>("toast");
  // A time of 0 sets no limit: the second toast is still up after two seconds and ends only with
  // Close, whatever time the first one had.
  const Task<> replaced = toast.Open("first", 1), lasting = toast.Open("second", 0);
  game.Seconds(2);
  EXPECT_EQ(game.Get("sysinfo/board").Size().x, 100);
  EXPECT_EQ(game.TextOf("toast"), "second");
  EXPECT_TRUE(replaced.Done());
  toast.Close();
  game.Seconds(1);
  EXPECT_TRUE(lasting.Done() && line.Done() && !game.Shown("sysinfo"));
}

TEST_F(Widgets, SpeechWaitsForTapsOnlyWhenClickableAndRefsGoWithTheScene) {
  refs.m_talk.Show(506, "passive", false);
  EXPECT_FALSE(game.CanTap("talk"));
  {
    const Task<> speech = refs.m_talk.Open(506, Texts{"one", "two", "three"});
    game.Tap("talk");
    EXPECT_EQ(game.TextOf("talk/line"), "two");
    // Closes with "three" still unread; the waiting task must end all the same.
    refs.m_talk.Close();
    game.Frames();
    EXPECT_TRUE(speech.Done());
  }
  refs.m_talk.Show(506, "active", true);
  game.Tap("talk");
  EXPECT_TRUE(refs.m_talk.Clicked && !game.Shown("talk"));

  // Replacing the scene destroys refs, so this step has to come last in the test.
  game.stage().LoadSceneNow("bare");
  EXPECT_EQ(Refs::Instance(), nullptr);
}

TEST_F(Widgets, AMenuReportsItsButtonAndLongLabelsRollOrWiden) {
  auto& menu = canvas.Add<ui_dynmenu>("menu", Vec2{69, 14});
  int chosen = 0;
  menu.Place(kTopRight, {50, 50}, {});
  menu.Show(
      {"a", "一二三四五六七八"}, [&](int number) { chosen = number; }, 1, 0);
  // Five of the eight characters show at a time and the window moves on by one each second. That
  // makes 8 - 5 + 1 = 4 positions, so the fifth reading is the first again.
  for (const char* window : {"一二三四五", "二三四五六", "三四五六七", "四五六七八", "一二三四五"}) {
    EXPECT_EQ(game.TextOf("menu/2"), window);
    game.Seconds(1);
  }
  game.Tap("menu/2");
  EXPECT_TRUE(chosen == 2 && menu.Clicked && menu.LastBtnId == 2 && !menu.ActiveSelf());

  // A shorter list must leave no second button behind, and the button grows to 96 for its label
  // although 80 was passed.
  menu.Show({"一二三四五六七八"}, nullptr, 1, 80);
  EXPECT_FALSE(game.Shown("menu/2"));
  EXPECT_EQ(game.Get("menu/1").Size().x, 96);
}

TEST_F(Widgets, TitleBarGemsShowOnlyWhileBothCornersAreFree) {
  canvas.Add<TitleBar>("bare", "Title");
  TitleBar& backed = canvas.Add<TitleBar>("backed", "Title", [] {});
  TitleBar& extra = canvas.Add<TitleBar>("extra", "Title");
  AddIconButton(extra.extras, "delete", "delete", [] {});
  game.Frames();
  EXPECT_TRUE(game.Shown("bare/left_gem") && game.Shown("bare/right_gem"));
  for (const std::string bar : {"backed", "extra"}) {
    EXPECT_FALSE(game.Shown(bar + "/left_gem") || game.Shown(bar + "/right_gem")) << bar;
  }
  // The gems come back after a frame, so they follow the button's present state and not just how
  // the bar was built.
  backed.back_button.SetActive(false);
  game.Frames();
  EXPECT_TRUE(game.Shown("backed/right_gem"));
}

TEST_F(Widgets, AnimationsCompleteOnTime) {
  const Sprite mark = Sprite::Load("icons/star");
  auto& frames = canvas.Add<ui_anim_frames>("frames", std::vector(4, mark), 0.1f);
  auto& empty = canvas.Add<ui_anim_frames>("empty", std::vector<Sprite>{}, 0.1f);
  auto& turning = canvas.Add<ui_anim_rotate>("turning", mark);
  auto& growing = canvas.Add<ui_anim_scale>("growing", mark);
  frames.m_counts = growing.m_counts = 2;
  turning.rotate_speed = -95;
  growing.m_interval = 0.49f;

  std::map<std::string, std::int64_t> ended;
  const std::int64_t start = game.stage().clock().Frame();
  for (AnimatedImage* animation : std::initializer_list<AnimatedImage*>{&frames, &empty, &turning, &growing}) {
    // The pointer is captured by value because the loop variable changes; the map and the start
    // frame outlive the callbacks, which run during the wait below.
    animation->OnCompleted = [&, animation] { ended[animation->name] = game.stage().clock().Frame() - start; };
    animation->Play();
  }
  game.Seconds(5);
  // Two rounds of four pictures at 0.1 s last 0.8 s, which is 24 frames at 30 a second. A turn at
  // 95 degrees a second takes 360 / 95 = 3.79 s, or 113 whole frames, and two rounds of 0.49 s
  // take 29. With no pictures the end comes after one frame.
  EXPECT_EQ(ended, (decltype(ended){{"frames", 24}, {"empty", 1}, {"turning", 113}, {"growing", 29}}));
  EXPECT_TRUE(!canvas.Find("frames") && canvas.Find("turning"));
}

TEST_F(Widgets, TheIllusionSwellsAndFades) {
  Node& map = canvas.Add("map").Fill(20);
  auto& effect = canvas.Add<ui_fullscreen_effect>("effect", map);
  const Task<> play = effect.Play(2);
  // The radius rises to 1 in the first of the two seconds and falls in the other. One frame
  // changes it by about 0.033, so the tolerance allows for a single frame.
  for (const float radius : {0.5f, 1.f, 0.5f, 0.f}) {
    game.Seconds(0.5f);
    EXPECT_NEAR(effect.Radius(), radius, 0.04);
  }
  game.Frames();
  EXPECT_TRUE(play.Done() && !effect.ActiveSelf());
}

TEST_F(Widgets, AFlashBlinksFromEitherBoundOnlyAndTheSafeAreaInsetsOnlyForCutOutsBelowOrLeft) {
  Image& blinking = canvas.Add<Image>("blinking", kWhite);
  Image& midway = canvas.Add<Image>("midway", kWhite);
  // Lies between the two bounds 0.5 and 1, so the flash has no end to start from and must leave it
  // alone.
  midway.alpha = 0.7f;
  for (Image* picture : {&blinking, &midway}) picture->Add<ui_flash>("flash");
  std::vector<float> seen;
  for (int i = 0; i < 4; ++i) {
    game.Seconds(0.5f);
    seen.push_back(blinking.alpha);
  }
  EXPECT_THAT(seen, ElementsAre(testing::FloatNear(0.75f, 0.04f), testing::FloatNear(0.5f, 0.04f),
                                testing::FloatNear(0.75f, 0.04f), testing::FloatNear(1, 0.04f)));
  EXPECT_EQ(midway.alpha, 0.7f);

  DeviceHelper& device = DeviceHelper::Instance();
  const auto adapted = [&](Insets cut_outs) -> Node& {
    // The cut-outs have to be measured before the safe area is added, since that is what it adapts
    // to.
    device.MeasureSafeArea(cut_outs);
    Node& screen = canvas.Add("screen").Fill();
    screen.Add<ui_safearea>("safe");
    game.Frames();
    return screen;
  };
  Node& top_only = adapted({0, 30, 0, 0});
  EXPECT_EQ(game.Get("screen/safe").CanvasRect(), top_only.CanvasRect());
  EXPECT_FALSE(game.Shown("screen/up_mask") || game.Shown("screen/down_mask"));
  // The next screen takes the same name, so this one must go first or the paths below could find
  // it instead.
  top_only.Destroy();
  adapted({0, 30, 0, 20});
  const Rect safe = device.UISafeArea;
  EXPECT_NEAR(game.Get("screen/safe").CanvasRect().y, safe.y, 0.01);
  // Heights count upwards from the bottom: the upper mask fills what lies above the safe area, the
  // lower one what lies below it.
  EXPECT_NEAR(game.Get("screen/up_mask").Size().y, device.UIScreenSize.y - safe.Top(), 0.01);
  EXPECT_NEAR(game.Get("screen/down_mask").Size().y, safe.y, 0.01);
  // DeviceHelper is a single shared instance, so the invented cut-outs must not stay in it for
  // later tests.
  device.MeasureSafeArea();
}

// The screen's shape counts in whole widths per height: 2340 by 1080 is 2, so wider than the design; 1920 by 1080 is 1.
TEST_F(Widgets, TheScreenAdapterMatchesTheHeightOnlyOnScreensTwiceAsWideAsHigh) {
  Stage& stage = game.stage();
  stage.SetPortrait(false);
  for (const auto& [window, match] :
       {std::pair{Vec2{2340, 1080}, 1.f}, {Vec2{1920, 1080}, 0.f}, {Vec2{2040, 1080}, 0.f}}) {
    stage.SetWindowSize(window);
    // Starts from the opposite value, so an adapter that did nothing would fail.
    stage.SetMatch(1 - match);
    canvas.Add<ui_screenadpt>("adapter");
    EXPECT_EQ(stage.Match(), match) << window.x;
  }
  stage.SetPortrait(true);
  stage.SetWindowSize({1080, 2340});
  stage.SetMatch(1);
  canvas.Add<ui_screenadpt>("adapter");
  EXPECT_EQ(stage.Match(), 0);
}

TEST_F(Widgets, AButtonSinksWhileHeldUnlessItIsDisabled) {
  int clicks = 0;
  Button& button = AddButton(canvas, "sinking", "OK", [&] { ++clicks; });
  button.Place(kCentre, {}, {60, 22});
  // The button needs a laid-out position before its centre can serve as the point to press.
  game.Frames();
  const Vec2 point = button.CanvasRect().Centre();
  for (const bool enabled : {true, false}) {
    ui_tool::setButtonState(button, enabled);
    game.stage().input().Post({InputEvent::Kind::Press, point});
    game.Frames(2);
    EXPECT_EQ(button.nudge, (enabled ? Vec2{1, -1} : Vec2{})) << enabled;
    game.stage().input().Post({InputEvent::Kind::Release, point});
    game.Frames(2);
    EXPECT_EQ(button.nudge, Vec2{});
  }
  EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, HelpListsTopicsAndSurvivesOneThatIsNoObject) {
  const LogCapture log;
  // "version" is not listed as a topic, and a number such as 30 is shown as text. "Odd" holds an
  // array, so it keeps its place in the list but has an empty detail and a log entry.
  ASSERT_TRUE(GameDB::WriteHelperDoc(R"({"version":3,"War":{"Fire":"burns","Days":30},"Odd":[1]})"));
  canvas.Add<ui_helper>("help").Open();
  EXPECT_EQ(game.TextOf("topics"), "War\nOdd");
  EXPECT_EQ(game.Tap("topic_0").TextOf("detail"), "Fire\nburns\n\nDays\n30\n\n");
  EXPECT_EQ(game.Tap("topic_1").TextOf("detail"), "");
  EXPECT_TRUE(log.Contains("Odd"));
}

TEST_F(Widgets, HelpFollowsTheLanguageAtItsNextOpening) {
  ASSERT_TRUE(GameDB::WriteHelperDoc(
      R"({"version":3,"languages":{"en":["War"],"cn":["戰爭"]},"War":{"Fire":"burns"},"戰爭":{"火":"燒"}})"));
  Translate::Instance().SetLang(Translate::LANGUAGE::ENG);
  auto& help = canvas.Add<ui_helper>("help");
  help.Open();
  EXPECT_EQ(game.TextOf("topics"), "War");
  help.Close();
  Translate::Instance().SetLang(Translate::LANGUAGE::CN_T);
  help.Open();
  game.Frames();
  EXPECT_EQ(game.TextOf("topics"), "戰爭");
  EXPECT_EQ(game.Tap("topic_0").TextOf("detail"), "火\n燒\n\n");
}

TEST_F(Widgets, BiographyPagesTabsAndFormationMarks) {
  // The second text holds backslashes and letters, not a real line break; the panel turns the
  // sequence into one break between a and b.
  canvas.Add<ui_personal>("biography").Open({{"XingMing", "Name"}, {"LiShi", "a\\r\\nb"}});
  EXPECT_FALSE(game.CanTap("previous"));
  EXPECT_EQ(game.Tap("next").TextOf("biography/text"), "\nName\n\n歷史:\na\nb\n\n");

  auto& tabs = canvas.Add<ui_tabs>("tabs");
  tabs.Init({{"old"}, {"older"}});
  // A second Init replaces the earlier tabs rather than adding to them.
  tabs.Init({{"new"}});
  EXPECT_EQ(game.TextOf("tabs"), "new");

  const LogCapture log;
  FormatInfo ragged;
  // Five columns over 100 make cells of 20, and a mark is 40 wide around its cell's centre. The 1
  // in the first cell gives -10 to 30 and the 2 one step along both ways gives 10 to 50; the 3
  // gives no mark. Short rows are logged and read as far as they go.
  ragged.bitmap = {{1, 3, 0, 0, 0}, {0, 2}, {}, {}, {}};
  ui_formatimg diagram;
  diagram.Init(&ragged);
  EXPECT_THAT(diagram.Marks({100, 100}), testing::ElementsAre(Rect{-10, -10, 40, 40}, Rect{10, 10, 40, 40}));
  EXPECT_TRUE(log.Contains("ragged"));
}

}  // namespace
}  // namespace quorvel
