/*
 * Runs the game's web client against a server on the same machine and checks what it requests,
 * stores and refuses. Configure plays one round: it serves a configuration, lets the client fetch
 * it and returns the commands that followed. Newer help pages and patches are fetched because of
 * version numbers in that configuration. The conversion tests send old files to the server and
 * replace them only after every reply has proved usable. Throughout, a bad reply must leave the
 * stored files as they were.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "core/services/db_update.h"
#include "core/services/help_pages.h"
#include "core/services/release_version.h"
#include "core/storage/encoding.h"
#include "core/store/run_mode.h"
#include "core/support/loopback_server.h"
#include "core/support/scratch_data_folder.h"
#include "drivers/stage/stage_driver.h"
#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

using testing::ElementsAre;
using testing::FloatEq;
using testing::HasSubstr;

TEST(Version, IsComparedPartByPart) {
  EXPECT_EQ(Version::Parse("1.6.3.45").ToString(), "Version 1.6.3");
  // The parts are compared as numbers: 10 is higher than 9, although as text "1.10" would sort
  // before "1.9.9".
  EXPECT_TRUE(Version::Parse("1.10").isHigherThen({1, 9, 9}));
  // An equal version is not higher.
  EXPECT_FALSE(Version::Parse("1.9.9").isHigherThen({1, 9, 9}));
}

// Gives each test its own data folder and server, and a stage whose driver keeps tasks moving.
class WebServer : public testing::Test {
 protected:
  // The members exist by now, so the data centre starts on the scratch folder. The server root is
  // static and has to be set anew for each test, as some tests change it.
  WebServer() {
    KARVWWWHelper::product_server_root = server.Root();
    Translate::Instance().SetLang(Translate::LANGUAGE::JAP);
    Datacenter::Initialize();
  }

  template <class T>
  T Await(Task<T> task) {
    // The task needs the stage to keep running, so the driver turns it until the task is done;
    // only then may the result be taken.
    driver.Until([&] { return task.Done(); });
    return task.Result();
  }

  // Fetches this configuration, and gives the commands that followed it.
  std::string Configure(const std::string& cfg) {
    server.Answer("", {{cfg}});
    Await(ReleaseVersion::Instance().GetCfg());
    std::string commands;
    // The request for the configuration has no "cmd" and adds nothing, so an empty result means
    // that no further request was made.
    for (const auto& request : server.TakeRequests()) commands += request.get_param_value("cmd");
    // Some tests read run.log from the folder afterwards, which needs the lines written out.
    Log::Flush();
    return commands;
  }

  LogCapture log;
  ScratchDataFolder folder;
  LoopbackServer server;
  Stage stage;
  // Refers to the stage, which therefore has to be declared before it.
  StageDriver driver{stage};
};

TEST_F(WebServer, OnlyStatus200GivesABody) {
  // The replies are used up in this order, one for each request, whether it is a Get or a Post.
  server.Answer("x", {{"text"}, {""}, {"", 204}, {"oops", 500}, {"posted"}});
  EXPECT_EQ(Await(KARVWWWHelper::Get("/?cmd=x")), "text");
  // An empty body with status 200 is still a body, unlike the missing one for 204 or 500.
  EXPECT_EQ(Await(KARVWWWHelper::Get("/?cmd=x")), "");
  EXPECT_FALSE(Await(KARVWWWHelper::Get("/?cmd=x")));
  EXPECT_FALSE(Await(KARVWWWHelper::Post("/?cmd=x", {})));
  EXPECT_TRUE(log.Contains("request rsp err:204") && log.Contains("www err:"));
  // The space, the ampersand and the character outside ASCII would split or damage the form if
  // they were not encoded.
  EXPECT_EQ(Await(KARVWWWHelper::Post("/?cmd=x", {{"a b", "c&d=三"}})), "posted");
  EXPECT_EQ(server.TakeRequests().back().get_param_value("a b"), "c&d=三");

  KARVWWWHelper::product_server_root = "";
  // Without a root the task is finished at once, before the driver has run.
  EXPECT_TRUE(KARVWWWHelper::Get("/").Done());
  EXPECT_FALSE(Await(KARVWWWHelper::Post("/", {})));
}

TEST_F(WebServer, TheDevelopmentRootIsForDevelopersOnly) {
  KARVWWWHelper::dev_server_root = "http://dev";
  KARVWWWHelper::server_switch = STORY_SERVER::FROM_LOCAL;
  // Switching to the local server is not enough while the developer mode is off.
  EXPECT_EQ(ReleaseVersion::getServerRoot(), server.Root());
  RunMode::dev = true;
  EXPECT_EQ(ReleaseVersion::getServerRoot(), "http://dev");
  // The flag is static, so it is put back; this also shows that the debug file below works without
  // it.
  RunMode::dev = false;

  folder.Write("debugcfg.json", R"({"debug_server":"http://other"})");
  // Called for its effect alone: the address from the file counts once the instance has been
  // obtained.
  ReleaseVersion::Instance();
  EXPECT_EQ(ReleaseVersion::getServerRoot(), "http://other");
}

TEST_F(WebServer, TheConfigurationIsStoredAndAppliedButNotAppliedOffline) {
  const std::string cfg = R"({"log":{"runlogen":1,"runloglen":10,"errlogen":0},"news":[{"content":"hello"}]})";
  folder.Write("servercfg.cfg", cfg);
  ReleaseVersion& release = ReleaseVersion::Instance();
  Await(release.GetCfg());
  // No reply has been set, so the fetch fails, and the copy stored earlier is not applied in its
  // place.
  EXPECT_FALSE(release.cfg);
  EXPECT_EQ(server.TakeRequests()[0].target,
            Format("/quorvel1/cfg.php?exver={0}&platform=Linux&lan=jap", ReleaseVersion::GetIntVersion()));
  EXPECT_EQ(Configure("<html>"), "");
  EXPECT_FALSE(release.cfg);

  // The room server comes from this local file, not from the configuration, and yet appears in cfg
  // below.
  folder.Write("multiplay.json", R"({"ip":"rooms","port":7})");
  EXPECT_EQ(Configure(cfg), "getdoccontent");
  EXPECT_EQ(folder.Read("servercfg.cfg"), cfg);
  EXPECT_EQ(std::pair(release.cfg->news[0].content, release.cfg->multiplay->port), std::pair(std::string("hello"), 7));
  EXPECT_EQ(std::pair(Log::RunLogLen, Log::ErrLogEnable), std::pair(10, false));

  folder.Write("multiplay.json", "junk");
  // The same configuration led to a request for the help document above; with an unreadable
  // multiplay.json nothing follows it.
  EXPECT_EQ(Configure(cfg), "");
}

TEST_F(WebServer, TheHelpDocumentIsFetchedWhenItIsOlderOrUnusable) {
  const std::string fresh = R"({"version":5,"Rules":{"War":"text"}})";
  // This one reply serves every case that fetches.
  server.Answer("getdoccontent", {{fresh}});
  // The server offers version 5. A stored 3 or 4 is older and is replaced; 5, also as text, and 7
  // are kept, and so is 0. A version that is a list, or a file that is not JSON, counts as
  // unusable and is replaced.
  const std::pair<const char*, bool> cases[] = {{R"({"version":3})", true},
                                                {R"({"version":"5"})", false},
                                                {R"({"version":7})", false},
                                                {R"({"version":0})", false},
                                                {R"({"version":[]})", true},
                                                {R"({"version":4,"languages":{"en":["A"]},"A":{}})", true},
                                                {R"({"version":5,"languages":{"en":["A"]},"A":{}})", false},
                                                {"junk", true}};
  for (const auto& [stored, fetched] : cases) {
    folder.Write("helpdoc.json", stored);
    Configure(R"({"docs":{"helpdoc_ver":5}})");
    EXPECT_EQ(folder.Read("helpdoc.json"), fetched ? fresh : stored) << stored;
  }
  EXPECT_THAT(folder.Read("run.log"), HasSubstr("doc server ver =5 local ver=3"));

  log.Clear();
  // Valid JSON but not an object, so the stored document has to survive.
  server.Answer("getdoccontent", {{"[1]"}});
  EXPECT_EQ(Configure(R"({"docs":{"helpdoc_ver":6}})"), "getdoccontent");
  EXPECT_EQ(folder.Read("helpdoc.json"), fresh);
  EXPECT_FALSE(log.Contains("update help doc done!"));
}

TEST(HelpPages, APlayerReadsThePagesOfHisLanguage) {
  // "Credits" is listed under no language and is therefore shown to everyone, after the pages of
  // the player's own language. The empty list for "kor" differs from a missing one: it does not
  // fall back to English.
  const Json listed = Json::parse(
      R"({"version":3,"languages":{"en":["Rules"],"cn":["規則"],"kor":[]},"Rules":{},"規則":{},"Credits":{}})");
  const Json unlisted = Json::parse(R"({"version":2,"Rules":{},"規則":{}})");
  const struct {
    // Only a reference, so both documents must outlive the table.
    const Json& document;
    std::string language;
    std::vector<std::string> titles;
  } cases[] = {
      {listed, "en", {"Rules", "Credits"}},  {listed, "cn", {"規則", "Credits"}},
      {listed, "jap", {"Rules", "Credits"}},  // no pages of his own: the English ones
      {listed, "kor", {"Credits"}},          {unlisted, "cn", {"Rules", "規則"}},  // a document of an older server
  };
  for (const auto& [document, language, titles] : cases) {
    std::vector<std::string> shown;
    for (const HelpPage& page : HelpPages(document, language)) shown.push_back(page.title);
    EXPECT_EQ(shown, titles) << language;
  }
  // A document that was never loaded gives no pages.
  EXPECT_TRUE(HelpPages(Json(), "en").empty());
}

TEST_F(WebServer, ANewerPatchReplacesTheOldOneOnlyWhenItIsSound) {
  const std::string patch = encode(R"({"version":4,"res":{"1":{"filename":"core.js"}}})");
  // A help document is already there, so the commands below concern the patch alone.
  folder.Write("helpdoc.json", R"({"version":1})");
  folder.Write("patch.dat", "junk");
  server.Answer("getpatch", {LoopbackServer::Success(patch)});
  // Version 0 on the server asks for nothing, even though the stored patch is unusable.
  EXPECT_EQ(Configure(R"({"patch":{"version":0}})"), "");
  EXPECT_EQ(Configure(R"({"patch":{"version":4}})"), "getpatch");
  // The new patch is in use at once, without a restart.
  EXPECT_TRUE(Datacenter::Instance().GetResByFilenameFromPatch("core.js"));
  // The stored version is now 4 as well, so nothing is fetched.
  EXPECT_EQ(Configure(R"({"patch":{"version":4}})"), "");

  log.Clear();
  // The replies fail at different stages: text that cannot be decoded, decoded JSON of the wrong
  // shape, an empty payload, an error code beside a decodable payload, and a body that is not
  // JSON.
  for (const LoopbackServer::Reply& bad :
       {LoopbackServer::Success("junk"), LoopbackServer::Success(encode(R"({"res":7})")), LoopbackServer::Success(""),
        LoopbackServer::Reply{R"({"rc":1,"payload":")" + encode("{}") + "\"}"}, LoopbackServer::Reply{"<html>"}}) {
    server.Answer("getpatch", {bad});
    // The stored version stays at 4 after each failure, so the next round asks again.
    EXPECT_EQ(Configure(R"({"patch":{"version":5}})"), "getpatch");
    EXPECT_EQ(folder.Read("patch.dat"), patch) << bad.body;
  }
  EXPECT_FALSE(log.Contains("update patch done!"));
}

TEST_F(WebServer, PlayerMadeOfficersAreStoredWhenTheyAreSound) {
  const std::string officers = encode(R"({"heros":{"3000":{"id":3000}}})");
  server.Answer("getplayerheros", {LoopbackServer::Success(officers), LoopbackServer::Success("junk")});
  // The second reply is junk, and the same expectations must hold, so the officers from the first
  // round stay both on disk and in memory.
  for (int request = 0; request < 2; ++request) {
    Await(ReleaseVersion::UpdatePlayerHeros());
    EXPECT_EQ(folder.Read("playerheros.dat"), officers);
    EXPECT_THAT(Datacenter::Instance().m_playerheros.heros.Ids(), ElementsAre(3000));
  }
}

// Starts with three files in the old naming and one current save, save_1.dat, whose name is also
// the target of 1_save.dat. That clash makes a conversion replace a file as well as create some.
class Conversion : public WebServer {
 protected:
  Conversion() {
    folder.Write("3_story.txt", "old story");
    folder.Write("1_save.dat", "old save");
    folder.Write("customhero.dat", "old officers");
    folder.Write("save_1.dat", "current save");
  }

  // The files go out as story, save, officers. The story always gets a sound reply, so a bad one
  // arrives when something has already been converted.
  bool Convert(LoopbackServer::Reply to_save, LoopbackServer::Reply to_officers) {
    server.Answer("updatedb_web", {sound, to_save, to_officers});
    return Await(DBUpdate::update_159_160_online(DBUpdate::checkNeedUpdate(),
                                                 [this](const std::string&, float done) { progress.push_back(done); }));
  }

  // Expects a failed conversion to leave the old files and the current save in place and no new
  // story behind. The last progress value is 1 even so, which needs at least one report before the
  // failure.
  void ExpectNothingChanged() {
    EXPECT_EQ(DBUpdate::checkNeedUpdate().size(), old_files);
    EXPECT_EQ(folder.Read("save_1.dat"), "current save");
    EXPECT_FALSE(folder.Has("story_3.dat"));
    EXPECT_EQ(progress.back(), 1);
  }

  const std::string converted = encode(R"({"sid":3})");
  const LoopbackServer::Reply sound = LoopbackServer::Success(converted);
  // A test that adds another old file has to raise this as well.
  size_t old_files = 3;
  std::vector<float> progress;
};

TEST_F(Conversion, OldFilesAreSentConvertedBackedUpAndDeleted) {
  ASSERT_TRUE(Convert(sound, sound));
  // Before each of the three files the share already done is reported: 0, 1/3 and 2/3. A
  // successful run does not report 1.
  EXPECT_THAT(progress, ElementsAre(0, 0, FloatEq(1.f / 3), FloatEq(2.f / 3)));
  for (const char* name : {"story_3.dat", "save_1.dat", "custhero.dat"}) EXPECT_EQ(folder.Read(name), converted);
  EXPECT_TRUE(DBUpdate::checkNeedUpdate().empty());
  EXPECT_EQ(folder.Read("dbbackup160/1_save.dat"), "old save");
  // The current save that was replaced is backed up too, next to the old files.
  EXPECT_EQ(folder.Read("dbbackup160/save_1.dat"), "current save");

  const std::vector<httplib::Request> requests = server.TakeRequests();
  EXPECT_EQ(requests[0].target, "/quorvel1/client.php?cmd=updatedb_web");
  // The story is sent with format=b and encoded data, while the save and the officers below arrive
  // as they were stored.
  EXPECT_EQ(requests[0].body, "curver=159&tover=160&filename=3_story.txt&format=b&data=b2xkIHN0b3J5");
  EXPECT_EQ(requests[1].get_param_value("data"), "old save");
  EXPECT_EQ(requests[2].get_param_value("data"), "old officers");
}

TEST_F(Conversion, AnyBadReplyChangesNothing) {
  const std::pair<LoopbackServer::Reply, const char*> cases[] = {
      {{"", 500}, "server response err: "},
      {{"<html>"}, "EXP:decode server response =null,raw=<html>"},
      {{R"({"rc":5,"info":"no"})"}, "update err!rc:5,info:no"},
      {LoopbackServer::Success("junk"), "test update db:1_save.dat faild: data:junk"}};
  for (const auto& [reply, reason] : cases) {
    EXPECT_FALSE(Convert(reply, sound));
    EXPECT_TRUE(log.Contains(reason)) << reason;
    // The story and the save were sent; after the bad reply the officers are not.
    EXPECT_EQ(server.TakeRequests().size(), 2u);
    ExpectNothingChanged();
  }
  // Here the last reply decodes but has the wrong shape. The two sound ones before it must not
  // have been written either.
  EXPECT_FALSE(Convert(sound, LoopbackServer::Success(encode(R"({"heros":7})"))));
  ExpectNothingChanged();
}

TEST_F(Conversion, AFailedWriteRestoresWhatWasReplaced) {
  // Blocks the temporary file of the last write.
  std::filesystem::create_directory(folder.path() / ".custhero.dat.new");
  EXPECT_FALSE(Convert(sound, sound));
  // Shows that save_1.dat had already been replaced when the last write failed, so finding its old
  // content below means that it was restored.
  EXPECT_TRUE(log.Contains("save_1.dat completed"));
  ExpectNothingChanged();
}

TEST_F(Conversion, ANameWithoutANumberFailsBeforeAnythingIsSent) {
  // Ends like an old save, but what stands before the ending is not a number, so no new name can
  // be formed.
  folder.Write("my_old_save.dat", "?");
  old_files = 4;
  EXPECT_FALSE(Convert(sound, sound));
  // The names are checked for all files first, so even the sound ones are not sent.
  EXPECT_TRUE(server.TakeRequests().empty());
  ExpectNothingChanged();
}

}  // namespace
}  // namespace quorvel
