/*
 * Boots the whole game on a scratch data folder and checks what that leaves on disk, on screen and
 * in Datacenter. Each test builds a GameDriver from options that point at the folder, then either
 * lets Boot() run to its end or steps until a dialog shows and answers it. All but the first test
 * call InstallSmallGame beforehand, so the game finds itself already installed. Where a server
 * matters, a LoopbackServer supplies the answers and records the requests.
 */
#include <gmock/gmock.h>

#include "core/services/push_notification.h"
#include "core/services/release_version.h"
#include "core/storage/encoding.h"
#include "core/support/full_disk.h"
#include "core/support/loopback_server.h"
#include "core/support/scratch_data_folder.h"
#include "core/support/small_story.h"
#include "drivers/game/game_driver.h"
#include "engine/base/engine_log.h"
#include "engine/base/resources.h"
#include "engine/canvas/fonts.h"
#include "engine/platform/preference_store.h"

namespace quorvel {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

class Boot : public testing::Test {
 protected:
  // As after an earlier start, but with one small story, so that booting is quick.
  void InstallSmallGame() {
    // The preferences have to be in the folder that the game is given. With INIT at 1 the boot
    // keeps the small story instead of installing the shipped ones over it.
    PreferenceStore preferences;
    preferences.Open(folder.path());
    preferences.SetInt("INIT", 1);
    folder.Write("story_1.dat", EncodeRecord(*SmallStory()));
  }

  // Passing this means that the game asked to quit and did not go on to the title, where the start
  // button would take a tap.
  static void ExpectQuit(GameDriver& game) {
    game.Until([&] { return game.stage().QuitRequested(); });
    EXPECT_FALSE(game.CanTap("touch_to_start"));
  }

  LogCapture log;
  ScratchDataFolder folder;
  // Members are built in the order of declaration, so folder has to stay above options, which
  // takes its path.
  GameOptions options{.data_dir = folder.path()};
};

TEST_F(Boot, TheFirstStartInstallsEverythingAndWaitsForATouch) {
  GameDriver game(options);
  // An empty scene under the real name gives the last tap somewhere to go.
  game.stage().RegisterScene("startscene", [](Node&) {});
  EXPECT_TRUE(game.Says(LANG::str("GET_GAMEINFO")) && game.Says(ReleaseVersion::GetBuildVersion()));
  // A touch before the boot is done must not leave the prestart scene.
  EXPECT_EQ(game.TapAt({100, 100}).Scene(), "prestart");

  game.Boot();
  EXPECT_EQ(Datacenter::Instance().m_storylist.size(), 11u);
  for (const std::string name : {"story_11", "nuqsys", "gamecfg", "res_pack_1"}) {
    // Compared inside EXPECT_TRUE, so a mismatch prints the file's name and not the bytes of both.
    EXPECT_TRUE(folder.Read(name + ".dat") == ReadResource("database/" + name)) << name;
  }
  EXPECT_FALSE(game.Shown("confirm") || game.Shown("progress"));
  // The prompt blinks: it is there after half a second and gone one second later.
  EXPECT_TRUE(game.Seconds(0.5f).Says(LANG::str("TOUCH_TO_START")));
  EXPECT_FALSE(game.Seconds(1).Says(LANG::str("TOUCH_TO_START")));
  EXPECT_EQ(game.Tap("touch_to_start").Scene(), "startscene");
  EXPECT_THAT(log.errors, IsEmpty());
}

TEST_F(Boot, LaterStartsInstallNothingUnlessForced) {
  InstallSmallGame();
  const std::string own = folder.Read("story_1.dat");
  // The driver is a temporary, destroyed at the end of the statement, so two games never share the
  // folder.
  GameDriver(options).Boot();
  EXPECT_EQ(folder.Read("story_1.dat"), own);
  options.force_init_db = true;
  GameDriver(options).Boot();
  EXPECT_TRUE(folder.Read("story_1.dat") == ReadResource("database/story_1"));
}

TEST_F(Boot, JunkInAnyOneFileStillLeadsToTheTouchScreen) {
  LoopbackServer server;
  server.Answer("", {{R"({"patch":{"version":1}})"}});
  for (const std::string name : {"story_1.dat", "save_1.dat", "nuqsys.dat", "gamecfg.dat", "custhero.dat",
                                 "playerheros.dat", "patch.dat", "res_pack_1.dat", "info", "servercfg.cfg",
                                 "helpdoc.json", "debugcfg.json", "multiplay.json", "run.log", "err.log"}) {
    // The first junk is not encoded at all; its length is given because the zero byte would
    // otherwise end the string after one character. The second decodes well but has a plain number
    // for heros.
    for (const std::string& junk : {std::string("\xFF\0junk{", 7), encode(R"([{"heros":7}])")}) {
      // A new folder for each round keeps the damage to one file. The junk is written after the
      // install, or story_1.dat would be replaced by a good one.
      std::filesystem::remove_all(folder.path());
      std::filesystem::create_directory(folder.path());
      InstallSmallGame();
      folder.Write(name, junk);
      GameDriver game({.data_dir = folder.path(), .server = server.Root()});
      ASSERT_NO_THROW(game.Boot()) << name;
      EXPECT_FALSE(Datacenter::Instance().fix->formats.empty() || Datacenter::Instance().cfg.metriclist.empty());
      // A story or save that cannot be read stays as it was found, so booting never destroys a
      // player's file.
      if (name.starts_with("story") || name.starts_with("save")) {
        EXPECT_EQ(folder.Read(name), junk);
      }
    }
  }
  folder.Write("preferences.json", "junk");
  EXPECT_NO_THROW(GameDriver(options).Boot());
}

TEST_F(Boot, WithoutRoomForTheTablesItSaysSoAndQuits) {
  InstallSmallGame();
  GameDriver game(options);
  {
    // The disk is full only within this block; the dialog is read and answered after it.
    const FullDisk full;
    game.UntilShown("confirm");
  }
  EXPECT_THAT(game.TextOf("confirm"), HasSubstr("cannot be loaded"));
  EXPECT_THAT(game.LayoutFaults(), IsEmpty());
  game.Tap("confirm/ok");
  ExpectQuit(game);
  EXPECT_THAT(game.game().Failure(), HasSubstr("nuqsys.dat"));
}

TEST_F(Boot, AServerThatOffersMultiplayerStartsThePushClientForDevelopers) {
  InstallSmallGame();
  LoopbackServer server;
  options.server = server.Root() + "/";
  options.system_language = "ko";
  // The push client needs both the server's multiplay entry and dev. The first two rows each lack
  // one of them. The row that starts it comes last, so a client left from it cannot disturb the
  // others.
  for (const auto& [cfg, dev, runs] :
       {std::tuple{"{}", true, false}, {R"({"multiplay":{}})", false, false}, {R"({"multiplay":{}})", true, true}}) {
    server.Answer("", {{cfg}});
    options.dev = dev;
    GameDriver game(options);
    game.Boot();
    EXPECT_TRUE(ReleaseVersion::Instance().cfg);
    EXPECT_EQ(static_cast<bool>(PushNotificationBase::Inst), runs);
  }
  // The root was given with an extra slash, yet the path has to begin with a single one.
  EXPECT_THAT(server.TakeRequests()[0].target, testing::MatchesRegex("/quorvel1/cfg.php.*lan=kor"));
  EXPECT_EQ(CurrentHanForms(), HanForms::Korean);
}

TEST_F(Boot, OldFilesAreConvertedWithThePlayersConsentOrTheGameQuits) {
  InstallSmallGame();
  folder.Write("2_save.dat", "old");
  LoopbackServer server;
  options.server = server.Root();
  {
    GameDriver game(options);
    game.UntilShown("confirm").Press(Key::Back);
    ExpectQuit(game);
  }
  {
    GameDriver game(options);
    game.Tap("confirm/back");
    ExpectQuit(game);
    // No request has come from either refusal, and refusing is not a failure, so the reason stays
    // empty.
    EXPECT_THAT(server.TakeRequests(), IsEmpty());
    EXPECT_EQ(game.game().Failure(), "");
  }
  {
    // The server has no answer ready for the conversion yet, so consent leads to the rollback
    // message and a quit with a reason. The old file has to survive this, because the last game
    // converts it.
    GameDriver game(options);
    game.Tap("confirm/ok").Until([&] { return game.Says(LANG::str("UPDATE_DB_ROLLBACK")); });
    ExpectQuit(game);
    EXPECT_NE(game.game().Failure(), "");
  }
  server.Answer("updatedb_web", {LoopbackServer::Success(EncodeRecord(*SmallStory()))});
  GameDriver game(options);
  game.Tap("confirm/ok");
  game.Boot();
  // File names count saves from 1 and m_saves from 0, so 2_save.dat lands in slot 1.
  EXPECT_TRUE(Datacenter::Instance().m_saves[1]);
  EXPECT_FALSE(folder.Has("2_save.dat") || game.Shown("progress"));
}

}  // namespace
}  // namespace quorvel
