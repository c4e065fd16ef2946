/*
 * Tests what a running game leans on: pictures, music, settings, the canvas, rewarded videos and
 * push messages. The fixture gives each test a scratch data folder, a stage and a driver that runs
 * the stage for a number of seconds. Several services are single instances that carry state from
 * one step to the next, so the order of steps matters. Delays are bracketed by a check shortly
 * before and one shortly after.
 */
#include <gmock/gmock.h>

#include "core/services/ads.h"
#include "core/services/media.h"
#include "core/services/misc.h"
#include "core/services/preference.h"
#include "core/services/push_notification.h"
#include "core/services/sound_manager.h"
#include "core/storage/encoding.h"
#include "core/store/run_mode.h"
#include "core/support/scratch_data_folder.h"
#include "core/support/small_story.h"
#include "drivers/stage/stage_driver.h"
#include "engine/base/engine_log.h"
#include "engine/platform/preference_store.h"

namespace quorvel {
namespace {

using testing::IsEmpty;

class Services : public testing::Test {
 protected:
  Services() { PreferenceStore::Current().Open(folder.path()); }

  DataStory& PlayAStory() {
    Datacenter::Initialize();
    Datacenter::Instance().CurStory = SmallStory();
    return CurrentStory();
  }

  // A square picture that is known by its size.
  std::string Png(int side) {
    // Each call overwrites the same file and hands back its bytes. The side length later tells
    // which source a lookup chose.
    EXPECT_TRUE(Bitmap(side, side, kBlack).SavePng(folder.path() / "picture.png"));
    return folder.Read("picture.png");
  }
  std::string PngUri(int side) { return std::string(pngbase_head) + Base64encode(Png(side)); }

  LogCapture log;
  ScratchDataFolder folder;
  Stage stage;
  StageDriver driver{stage};
};

TEST_F(Services, APortraitNumberIsLookedForInPacksThenTheFolderThenThePackage) {
  // Pictures of side 9 are decoys that must lose. Portrait 1 is in both packs and the first wins.
  // Portrait 2 cannot be decoded in pack 1, so pack 2 delivers it before the folder's decoy is
  // reached. Portrait 3 is in the folder alone, and 4 comes from the package.
  folder.Write("res_pack_1.dat", EncodeRecord(DataResPack{.rid = 1, .faces = {{1, PngUri(1)}, {2, "damaged"}}}));
  folder.Write("res_pack_2.dat", EncodeRecord(DataResPack{.rid = 2, .faces = {{1, PngUri(9)}, {2, PngUri(2)}}}));
  std::filesystem::create_directory(folder.path() / "face");
  folder.Write("face/2.png", Png(9));
  folder.Write("face/3.png", Png(3));
  PlayAStory();
  for (int fid : {1, 2, 3}) EXPECT_EQ(GetFace(fid).Size().x, fid);
  EXPECT_EQ(GetFace(4), Sprite::Load("face/4"));
  EXPECT_EQ(GetFace("def:3"), GetFace(3));

  // A miss must not be remembered: the same number finds its picture once the file is there.
  EXPECT_EQ(GetFace(9999), DefaultFace());
  folder.Write("face/9999.png", Png(5));
  EXPECT_EQ(GetFace(9999).Size().x, 5);
}

TEST_F(Services, ReferencesReachTheStorysPicturesAndBadOnesGiveTheDefault) {
  DataStory& story = PlayAStory();
  story.res.Add(1, {.type = ResType::UI, .data = PngUri(6)});
  story.res.Add(2, {.type = ResType::TEX, .data = PngUri(7)});
  story.res.Add(3, {.type = ResType::TEX, .data = std::string(pngbase_head) + "!!"});
  EXPECT_EQ(GetFace("res:1").Size().x, 6);
  EXPECT_EQ(GetFace(PngUri(8)).Size().x, 8);
  EXPECT_EQ(GetItemTexture({.textureid = "res:2"}).Size().x, 7);
  EXPECT_EQ(GetItemTexture({.textureid = "def:2"}), Sprite::Load("ui_item/2"));
  EXPECT_FALSE(GetItemTexture({.textureid = "res:1"}));
  // These cover missing parts, a path that climbs out, an unknown scheme, undecodable data in
  // res:3, an absent res:4 and a number too large for 32 bits. The last entry is valid base64, but
  // its three zero bytes are no PNG.
  for (const char* bad : {"", "def", "def:", "def:x", "def:../1", "xyz:1", "res:3", "res:4", "res:99999999999",
                          "data:facemaker/v1;base64,AAAA", "data:image/png;base64,AAAA"}) {
    EXPECT_EQ(GetFace(bad), DefaultFace()) << bad;
    EXPECT_FALSE(GetItemTexture({.textureid = bad})) << bad;
  }

  story.res.Find(2)->data = PngUri(4);
  Datacenter::ClearFaceCache();
  EXPECT_EQ(GetStoryPicture("res:2").Size().x, 4);
}

class Music : public Services {
 protected:
  std::string_view Playing() const { return sound.Music().IsPlaying() ? sound.Music().clip.Name() : "nothing"; }

  SoundManager& sound = SoundManager::Instance();
};

TEST_F(Music, ATrackFadesIntoTheNextAndAPushedOneResumesAtItsLoop) {
  sound.SetMaxBGM(0.5f);
  sound.PlayBG(BGM::BATTLE_1);
  EXPECT_EQ(Playing(), "audio/bgm/battle_1");
  driver.Until([&] { return Playing() == "audio/bgm/battle_1_loop"; }, 120);
  EXPECT_TRUE(sound.Music().loop);

  sound.PlayBG(BGM::PK, /*push=*/true);
  // The changeover takes about three seconds: after 2.5 the old clip is still in place but faded
  // to 0, and after 3.1 the new one has reached the 0.5 set by SetMaxBGM.
  driver.Seconds(2.5f);
  EXPECT_EQ(std::pair(Playing(), sound.Music().Volume()), std::pair(std::string_view("audio/bgm/battle_1_loop"), 0.f));
  driver.Seconds(0.6f);
  EXPECT_EQ(std::pair(Playing(), sound.Music().Volume()), std::pair(std::string_view("audio/bgm/pk"), 0.5f));

  // The pushed track interrupted the loop clip, so popping returns there without the opening clip.
  // A second pop finds nothing and is logged.
  sound.PopBG();
  driver.Seconds(3.1f);
  EXPECT_EQ(Playing(), "audio/bgm/battle_1_loop");
  sound.PopBG();
  EXPECT_TRUE(log.Contains("BGM:nothing to pop..."));
}

TEST_F(Music, TheLastRequestDuringAFadeWins) {
  sound.PlayBG(BGM::SPRING);
  sound.PlayBG(BGM::SUMMER);
  driver.Seconds(1);
  // Spring is requested again during its own fade, so it must return to full volume. Below, winter
  // takes the place of the waiting summer. Names are matched by their beginning because the _loop
  // clip may be playing by then.
  sound.PlayBG(BGM::SPRING);
  driver.Seconds(5);
  EXPECT_THAT(std::string(Playing()), testing::StartsWith("audio/bgm/spring"));
  EXPECT_EQ(sound.Music().Volume(), 1);

  sound.PlayBG(BGM::SUMMER);
  driver.Seconds(1);
  sound.PlayBG(BGM::WINTER);
  driver.Seconds(5);
  EXPECT_THAT(std::string(Playing()), testing::StartsWith("audio/bgm/winter"));
}

TEST_F(Music, AStoryReplacesTheTracksThatItCanDeliver) {
  DataStory& story = PlayAStory();
  story.res.Add(1, {.type = ResType::AUDIO, .data = std::string(mp3base_head) + Base64encode("ID3 a tune")});
  story.res.Add(2, {.type = ResType::AUDIO, .data = std::string(mpegbase_head) + "!!"});
  story.patch.emplace().bgm = {{BGM::SPRING, {.data = "res:1"}}, {BGM::SUMMER, {.data = "res:2"}}};
  sound.ApplyPatch();
  sound.PlayBG(BGM::SPRING);
  EXPECT_TRUE(GetBgm(BGM::SPRING) && sound.Music().clip == GetBgm(BGM::SPRING));
  sound.PlayBG(BGM::SUMMER);
  driver.Seconds(3.1f);
  EXPECT_EQ(Playing(), "audio/bgm/summer");
}

TEST_F(Music, EverySoundIsPackaged) {
  for (int index = 0; index < 11; ++index) {
    sound.PlayBG(BGM{index});
    // Lets the changeover finish, since a request made during it would replace the track that is
    // still waiting and leave that one untested.
    driver.Seconds(3.1f);
  }
  for (int index = 0; index < 12; ++index) sound.PlayEF(EFFECT{index});
  for (int index = 0; index < 15; ++index) sound.PlayBEF(BATTLE_EFFECT{index});
  for (int index = 0; index < 13; ++index) sound.PlayPKEF(PK_EFFECT{index});
  for (int index = 0; index < 12; ++index) sound.PlaySC(STRATEGY_COMMON{index});
  EXPECT_EQ(sound.Effects().LastOneShot().Name(), "audio/sc/mati");
  EXPECT_THAT(log.errors, IsEmpty());
}

TEST_F(Services, SettingsApplyAtOnceAndLastOnlyWhenSaved) {
  const auto restart = [&] {
    PreferenceStore::Current().Open(folder.path());
    Preference::Retrieve();
    return std::tuple(SoundManager::Instance().MaxBGM(), SoundManager::Instance().MaxEFF(),
                      Preference::GameTipsEnable(), stage.Portrait(), Preference::PrivacyPolicyAgreed());
  };
  const auto change = [] {
    Preference::SetBGM_volume(7);
    Preference::SetEFF_volume(0.25f);
    Preference::SetGameTipsEnable(false);
    Preference::SetScreenOrientation(DeviceHelper::ORIENTATION::LANDSCAPE);
    Preference::SetPrivacyPolicyAgreed(1);
  };
  EXPECT_EQ(restart(), std::tuple(0.f, 0.8f, true, true, 0));
  change();
  EXPECT_FALSE(stage.Portrait());
  // Without Save the volumes, tips and orientation return to their defaults, but the agreement to
  // the privacy policy is kept.
  EXPECT_EQ(restart(), std::tuple(0.f, 0.8f, true, true, 1));
  change();
  Preference::Save();
  // The volume set to 7 comes back as 1.
  EXPECT_EQ(restart(), std::tuple(1.f, 0.25f, false, false, 1));
}

TEST_F(Services, TheCanvasFollowsTheOrientationAndTheScreensShape) {
  stage.SetWindowSize({1024, 2048});
  DeviceHelper& device = DeviceHelper::Instance();
  device.MeasureSafeArea({8, 80, 0, 40});
  // The window is four times the canvas, as 1024 / 4 = 256 and 2048 / 4 = 512. The insets become
  // 2, 20, 0 and 10, which leaves 256 - 2 = 254 by 512 - 20 - 10 = 482.
  EXPECT_EQ(device.UIScreenSize, (Vec2{256, 512}));
  EXPECT_EQ(device.UISafeArea, (Rect{2, 10, 254, 482}));

  int changes = 0;
  const Subscription subscription = DeviceHelper::OnOrientationChange.Subscribe([&] { ++changes; });
  device.SetOrientation(DeviceHelper::ORIENTATION::PORTRAIT);
  EXPECT_EQ(std::pair(changes, stage.Match()), std::pair(1, 0.f));
  device.SetOrientation(DeviceHelper::ORIENTATION::LANDSCAPE);
  for (const auto& [width, match] : {std::pair{1200.f, 1.f}, {1600.f, 0.9764f}, {1980.f, 0.9575f}}) {
    stage.SetWindowSize({width, 900});
    driver.Frames();
    EXPECT_NEAR(stage.Match(), match, 1e-4) << width;
  }
  stage.RegisterScene("next", [](Node&) {});
  Misc::LoadScene("next");
  driver.UntilScene("next");
  EXPECT_EQ(changes, 3);
}

TEST(Sizes, GetTheUnitInWhichTheyStayBelowAThousand) {
  Translate::Instance().SetLang(Translate::LANGUAGE::ENG);
  // The unit changes at 1000 but the division is by 1024: 1000 / 1024 = 0.98 prints as 1.0 KB, and
  // 3000000 bytes are 2.86, so 2.9 MB.
  for (const auto& [size, text] : {std::pair{999.4f, "999.4 bytes"}, {1000, "1.0 KB"}, {3e6f, "2.9 MB"}, {-1, "-"}}) {
    EXPECT_EQ(Misc::GracefulSize(size), text);
  }
  Translate::Instance().SetLang(Translate::LANGUAGE::KOR);
  EXPECT_EQ(Misc::GracefulSize(12), "12.0 바이트");
}

// Answers nothing by itself.
struct FakeAds : AdService {
  void Initialize(const std::string&, RewardedVideoAdapter& adapter) override { listener = &adapter; }
  void Load(const std::string&, RewardedVideoAdapter&) override { ++loads; }
  void Show(const std::string&, RewardedVideoAdapter& adapter) override { adapter.OnShowStart(); }

  RewardedVideoAdapter* listener = nullptr;
  int loads = 0;
};

TEST_F(Services, VideosAreLoadedShownAndRetried) {
  AdsManager& ads = AdsManager::Instance();
  EXPECT_EQ(ads.ShowRV().Result(), ADSHOW_RS::FAILD);
  auto owned = std::make_unique<FakeAds>();
  FakeAds& service = *owned;
  ads.Init(std::move(owned));
  RewardedVideoAdapter& adapter = *service.listener;
  const auto loads_after = [&](float seconds) {
    driver.Seconds(seconds);
    return service.loads;
  };
  // Plays one video through and returns how it ended. The result must stay empty until the adapter
  // reports the end. The callback writes to a local variable, so it has to run before this
  // returns.
  const auto show = [&](std::function<void()> end) {
    adapter.OnAdLoaded();
    EXPECT_TRUE(ads.isRvReady());
    std::optional<ADSHOW_RS> result;
    const Task<> showing = ads.showRV([&](ADSHOW_RS rs) { result = rs; });
    driver.Seconds(1);
    EXPECT_FALSE(result);
    end();
    driver.Frames();
    return result;
  };

  // Nothing is loaded before the initialization is reported. The one load after it stays
  // unanswered and is not repeated.
  EXPECT_EQ(loads_after(40), 0);
  adapter.OnInitializationComplete();
  EXPECT_EQ(loads_after(40), 1);
  EXPECT_EQ(ads.ShowRV().Result(), ADSHOW_RS::FAILD);
  adapter.OnLoadFailed("");
  EXPECT_EQ(loads_after(29), 1);
  EXPECT_EQ(loads_after(2), 2);
  EXPECT_EQ(show([&] { adapter.OnShowComplete(true); }), ADSHOW_RS::COMPLETED);
  // A completed video is followed by a load without the 30 second wait that a failed load gets.
  // The next two showings together add just one more.
  EXPECT_EQ(service.loads, 3);
  EXPECT_EQ(show([&] { adapter.OnShowComplete(false); }), ADSHOW_RS::CANCELED);
  EXPECT_EQ(show([&] { adapter.OnShowFailed(""); }), ADSHOW_RS::CANCELED);
  EXPECT_EQ(loads_after(29), 4);
}

TEST_F(Services, TheDesktopHasNoVideosButADeveloperGetsSimulatedOnes) {
  AdsManager& ads = AdsManager::Instance();
  LogCapture log;
  ads.Init();
  EXPECT_FALSE(driver.TryUntil([&] { return ads.isRvReady(); }, 100));
  EXPECT_EQ(ads.ShowRV().Result(), ADSHOW_RS::FAILD);
  EXPECT_FALSE(log.Contains("loading")) << "a desktop asks for no video";
  RunMode::dev = true;
  EXPECT_TRUE(ads.isRvReady());
  EXPECT_EQ(ads.ShowRV().Result(), ADSHOW_RS::COMPLETED);
  ads.checkAndReload();
  EXPECT_FALSE(driver.TryUntil([&] { return ads.isRvReady(); }, 29));
  EXPECT_TRUE(driver.TryUntil([&] { return ads.isRvReady(); }, 2));
  // The flag is static and would carry over into later tests. The checks above are EXPECTs, which
  // do not leave the test early.
  RunMode::dev = false;
}

TEST_F(Services, ThePushClientKeepsItsIdAndItsSchedule) {
  static std::string calls;
  struct Bridge : PushBridge {
    void InitPush() override { calls = "i"; }
    void StartPush() override { calls += 's'; }
    // The string has just grown by a character, so the answer is false every time: push never
    // counts as running and the client keeps asking.
    bool isPushRunning() override { return (calls += '?').empty(); }
    void RefreshPush() override { calls += 'r'; }
  };
  const auto start = [&]() -> auto& {
    return stage.Persistent().Add<AndroidPushNotification>("push", std::make_unique<Bridge>(),
                                                           [](Node&, const std::string&, float) {});
  };
  EXPECT_EQ(PushNotificationBase::CurrentAid(), "");
  AndroidPushNotification& first = start();
  first.OnAid("device-1");
  driver.Seconds(62);
  EXPECT_EQ(calls, "is???????????r");
  first.Destroy();

  AndroidPushNotification& second = start();
  EXPECT_EQ(PushNotificationBase::CurrentAid(), "device-1");
  stage.RegisterScene("menu", [](Node&) {});
  stage.LoadSceneNow("menu");
  second.ShowNotifyInApp("one");
  driver.Seconds(3);
  second.ShowNotifyInApp("two");
  // This is 3.5 seconds after the second message and one child is left. A second later there is
  // none, so the canvas empties between 3.5 and 4.5 seconds after that message.
  EXPECT_EQ(driver.Seconds(3.5f).stage().Canvas().Children().size(), 1u);
  EXPECT_THAT(driver.Seconds(1).stage().Canvas().Children(), IsEmpty());
}

}  // namespace
}  // namespace quorvel
