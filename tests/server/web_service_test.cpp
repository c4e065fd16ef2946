/*
 * The tests here check what a game client or a browser gets from the web server, mostly over HTTP
 * against a server running on a temporary folder. They put story, guide and settings files there,
 * send commands or form posts, and compare replies, stored rows and log lines. A command's reply
 * is a JSON envelope whose payload may itself be encoded or JSON, so the helpers unwrap it in
 * steps. The tests of write limits skip HTTP and call the service with a clock of their own.
 */
#include <gmock/gmock.h>
#include <httplib.h>

#include "core/records/file_records.h"
#include "core/records/story.h"
#include "core/storage/encoding.h"
#include "server/running_server.h"
#include "server/web/database.h"
#include "server/web/form.h"
#include "server/web/web_service.h"

namespace quorvel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Ends in `cmd=`, so a test appends the command's name and any further parameters.
const std::string kCommand = "/quorvel1/client.php?cmd=";
// Serves both for reading the page and for posting to it. The write limit tests cut it at the
// question mark, as they pass the fields apart from the path.
const std::string kComments = "/typecho/storys.html?action=storycomment&app=quorvel1&sid=";

struct WebService : RunningServer {
  // Makes a new client for each request, so no connection is carried over a restart of the server.
  httplib::Client Client() { return httplib::Client(web->Root()); }
  std::string Get(const std::string& target) { return Client().Get(target).value().body; }
  KARVResponse Ask(const std::string& command) { return FromJson<KARVResponse>(Get(kCommand + command)); }
  // The list is JSON inside the payload string of the envelope, hence two rounds of parsing.
  // `order` goes out as topmode, and `rest` replaces the paging as a whole.
  RspFetchStoryJson Page(int order, const std::string& rest = "page=1&pagesize=9") {
    return FromJson<RspFetchStoryJson>(Ask(Format("getstorylist&topmode={0}&{1}", order, rest)).payload);
  }
  static std::vector<int> Ids(const RspFetchStoryJson& page) {
    std::vector<int> ids;
    for (const MetaDataStory& entry : page.list) ids.push_back(entry.sid);
    return ids;
  }
  // Gives the bare status. The client does not follow redirects unless told to, so a comment that
  // was taken shows as 303 and not as the page it leads to.
  int Comment(int sid, const std::string& text) {
    return Client().Post(kComments + std::to_string(sid), httplib::Params{{"name", "Wen"}, {"text", text}})->status;
  }
};

TEST_F(WebService, AnEmptyFolderServesThePackagedDefaults) {
  // The first pair is spelled out because the list's element type is deduced from it. The last
  // language is no known one and looks like a path, and gets the English texts.
  for (const auto& [language, welcome] :
       {std::pair{"en", "Welcome"}, {"cn", "歡迎"}, {"jap", "ようこそ"}, {"kor", "환영"}, {"../x", "Welcome"}}) {
    const auto cfg = FromJson<ServerCfg>(Get(Format("/quorvel1/cfg.php?lan={0}", language)));
    EXPECT_THAT(cfg.releasenotes.at(0).content, HasSubstr(welcome));
    EXPECT_FALSE(cfg.multiplay);
  }
  EXPECT_TRUE(DecodeRecord<DataPlayerHero>(Ask("getplayerheros").payload).heros.empty());

  // The packaged story 101 is there without any file in the folder, and its payload has to be
  // decoded before it can be read.
  DataStory story;
  ReadJson(decode(Ask("getbysid&exver=100&sid=101").payload), story);
  EXPECT_TRUE(story.info.custory);
  for (const DataGroup* group : story.groups) EXPECT_TRUE(group->gold > 0 && group->food > 0) << group->id;
  EXPECT_THAT(log.warnings, ElementsAre());
}

TEST_F(WebService, TheOperatorsFilesReplaceTheDefaultsUnlessTheyAreFaulty) {
  const std::string patch = EncodeRecord(DataPatch{.version = 4});
  Put("patch.dat", patch);
  Put("guide.txt", "version 7\n== Rules\nBe kind.\n");
  Put("config.json", R"({"news":[{"content":"Ours"}]})");
  // The broken file for English is passed over, and the general one still supplies the news for a
  // request with lan=en.
  Put("config_en.json", "{broken");
  const auto cfg = FromJson<ServerCfg>(Get("/quorvel1/cfg.php?lan=en"));
  EXPECT_EQ(cfg.news.at(0).content, "Ours");
  EXPECT_EQ(cfg.docs->helpdoc_ver, 7);
  EXPECT_EQ(cfg.patch->version, 4);
  EXPECT_EQ(Ask("getpatch").payload, patch);
  EXPECT_EQ(Get(kCommand + "getdoccontent"), R"({"version":7,"Rules":{"Rules":"Be kind.\n"}})");

  // Each player is to read the topics of his language, and a line that only begins like a mark is text.
  Put("guide.txt", "version 8\nlanguage en\n== Rules\nlanguage fr\nlanguage cn\n== 規則\n要和善。\n");
  // `language cn` stands right before a heading and takes effect for it. `language fr` does not,
  // so it stays in the text of Rules.
  EXPECT_EQ(Get(kCommand + "getdoccontent"),
            R"({"version":8,"languages":{"en":["Rules"],"cn":["規則"]},"Rules":{"Rules":"language fr\n"},)"
            R"("規則":{"規則":"要和善。\n"}})");

  // A guide without a version line is not served, and the packaged one takes its place.
  Put("guide.txt", "== No version\n");
  EXPECT_THAT(Get(kCommand + "getdoccontent"), HasSubstr("Formations"));
}

TEST_F(WebService, ListsFollowCountsThatSurviveARestart) {
  Publish(20, "Liked");
  Publish(21, "Fetched");
  Publish(22, "Discussed", R"({"visibility":"announced"})");
  Publish(23, "Hidden", R"({"visibility":"hidden"})");
  const auto now = std::filesystem::file_time_type::clock::now();
  // Sets the files' times an hour apart, so the order by time does not hang on how fast they were
  // written.
  for (const int sid : {20, 21, 22}) {
    std::filesystem::last_write_time(folder.path() / Format("stories/{0}.dat", sid), now + std::chrono::hours(sid));
  }
  // Gives story 101 two likes, story 20 one like and story 21 one download. With the comment on
  // 22, each count puts a different story first.
  for (const char* command :
       {"storylike&sid=101", "storylike&sid=20", "storylike&sid=101", "getbysid&exver=1&sid=21"}) {
    EXPECT_EQ(Ask(command).rc, 0);
  }
  EXPECT_EQ(Comment(22, "Soon?"), 303);
  Restart();

  // Stories with equal counts follow by rising id: 21 has the one download, then come 20, 22 and
  // 101 with none. Orders 3 and 4 do the same with likes and comments, order 1 puts the newest
  // first, and order 5 keeps only the announced story. The hidden 23 is in none of them.
  EXPECT_THAT(Ids(Page(0)), ElementsAre(21, 20, 22, 101));
  EXPECT_THAT(Ids(Page(1)), ElementsAre(22, 21, 20, 101));
  EXPECT_THAT(Ids(Page(3)), ElementsAre(101, 20, 21, 22));
  EXPECT_THAT(Ids(Page(4)), ElementsAre(22, 20, 21, 101));
  EXPECT_THAT(Ids(Page(5)), ElementsAre(22));
  // Four stories at three a page make two pages. A page beyond the end becomes the last one, which
  // holds the fourth story.
  const RspFetchStoryJson beyond = Page(0, "page=2147483647&pagesize=3");
  EXPECT_EQ(std::pair(beyond.cur_page, beyond.pages), std::pair(2, 2));
  EXPECT_THAT(Ids(beyond), ElementsAre(101));
}

TEST_F(WebService, ACodeGuardsSearchAndDownloadAndIsNeverLogged) {
  Publish(30, "Secret", R"({"visibility":"hidden","code":"plum"})");
  // No code, a beginning of the right one, a wrong one of equal length and one that goes on too
  // long: only the whole code may match.
  for (const std::string code : {"", "plu", "plux", "plums"}) {
    EXPECT_NE(Ask("getbysid&exver=1&sid=30&downloadcode=" + code).rc, 0);
    EXPECT_NE(Ask("getstorylist&topmode=2&page=1&pagesize=5&specid=30&downloadcode=" + code).rc, 0);
  }
  EXPECT_THAT(Ids(Page(2, "page=1&pagesize=5&specid=30&downloadcode=plum")), ElementsAre(30));
  EXPECT_EQ(Ask("getbysid&exver=1&sid=30&downloadcode=plum").payload, ReadFile(folder.path() / "stories/30.dat"));
  EXPECT_THAT(Get(kComments + "30"), Not(HasSubstr("Secret")));

  // An unclosed object, a misspelt key, a number for a code and an unknown visibility. Each has to
  // withdraw the story, since ignoring the slip could publish it without its guard.
  for (const char* slip : {R"({"code":"plum")", R"({"cod":"plum"})", R"({"code":1234})", R"({"visibility":"hide"})"}) {
    Put("stories/30.json", slip);
    EXPECT_NE(Ask("getbysid&exver=1&sid=30").rc, 0) << slip;
  }
  EXPECT_TRUE(log.Contains("not published"));
  // Two of the slips hold the code themselves, so a message about a faulty file must not quote it.
  EXPECT_FALSE(log.Contains("plum"));
}

TEST_F(WebService, BadRequestsAndBadStoriesAreRefusedWithAReason) {
  Publish(11, "Built in");
  Put("stories/junk.dat", "junk");
  // Covers missing and unknown commands, a command without its fields, ids that are no plain
  // number, and values just outside their range. Story 11 has a file and is refused all the same.
  for (const char* command :
       {"", "updatedb_web", "feedback", "storylike&sid=7", "storylike&sid=101%20OR%201", "getbysid&exver=1&sid=11",
        "getbysid&exver=1&sid=../server.db", "getbysid&exver=-1&sid=101", "getstorylist&topmode=6&page=1&pagesize=1",
        "getstorylist&topmode=0&page=0&pagesize=1", "getstorylist&topmode=0&page=1&pagesize=0"}) {
    const KARVResponse reply = Ask(command);
    EXPECT_TRUE(reply.rc != 0 && !reply.info.empty() && reply.payload.empty()) << command;
  }
  EXPECT_EQ(Client().Get("/quorvel1/../server.db")->status, 404);
  // A bad request is the client's doing and must not show up as an error of the server.
  EXPECT_THAT(log.errors, ElementsAre());
}

TEST(WebForms, FieldsAreReadAsBrowsersWriteThemAndStrayEscapesAreKept) {
  std::multimap<std::string, std::string> fields;
  // An empty piece between two ampersands is dropped, a field without an equals sign gets an empty
  // value, and only the first equals sign splits. An escape that is no two hex digits stays as
  // written.
  server::ReadForm("a=1+2&&b=%E5%A5%BD%2b&c&d=%zz%4&=e&f=x=y", fields);
  EXPECT_TRUE(fields == (std::multimap<std::string, std::string>{
                            {"a", "1 2"}, {"b", "好+"}, {"c", ""}, {"d", "%zz%4"}, {"", "e"}, {"f", "x=y"}}));
  // With false a plus stays a plus, as it has to in a path, while percent escapes are still
  // decoded.
  EXPECT_EQ(server::Unescape("/quorvel1/a+b%2E", false), "/quorvel1/a+b.");
}

TEST_F(WebService, FeedbackIsKeptWithItsSaveUpToTheBound) {
  const auto send = [&](const std::string& save) {
    // The description would break a statement that was pasted together from text, so it has to
    // come back from the database unchanged.
    const httplib::Params form{{"email", "a@b.org"}, {"appver", "1.0.0"}, {"des", "'); DROP --"}, {"file", save}};
    const httplib::Result reply = Client().Post(kCommand + "feedback", form);
    return reply && FromJson<KARVResponse>(reply->body).rc == 0;
  };
  // Plus, slash and equals signs have a meaning in forms, so they show whether the save survives
  // the encoding.
  const std::string save = std::string(200000, 'A') + "+/==";
  EXPECT_TRUE(send(save));
  // The save alone is as large as the largest body, so with the other fields the request goes over
  // it and leaves no row.
  EXPECT_FALSE(send(std::string(server::WebServer::kLargestBody, 'A')));
  const auto rows = server::Database(folder.path() / "server.db").Run("SELECT description, save FROM feedback");
  EXPECT_TRUE(rows == (std::vector<server::Database::Row>{{"'); DROP --", save}}));
}

TEST_F(WebService, TheCommentPageEscapesWhatOthersWrote) {
  Publish(40, "<i>Salt");
  EXPECT_EQ(Comment(40, "<script>好 & more"), 303);
  EXPECT_EQ(Comment(40, std::string(1001, 'x')), 400);
  const std::string page = Get(kComments + "40");
  EXPECT_THAT(page, HasSubstr("&#60;script&#62;好 &#38; more"));
  // Neither the story's title nor the comment may bring in markup, and the refused comment of 1001
  // letters must not appear at all.
  EXPECT_THAT(page, Not(testing::AnyOf(HasSubstr("<i>"), HasSubstr("xxx"))));
}

TEST(WebWrites, AnAddressThatWritesTooOftenWaitsLongerEachTimeAndIsLoggedOnceAMinute) {
  const LogCapture log;
  const TemporaryFolder folder;
  double now = 1000;
  server::WebService service(
      folder.path(), std::nullopt,
      {.writes = {.free = 3, .delay = 2, .longest = 300, .leak = 600}, .clock = [&] { return now; }});
  const auto like = [&](const std::string& address) {
    return service.Answer({"/quorvel1/client.php", false, {{"cmd", "storylike"}, {"sid", "101"}}, address});
  };
  // Uses up the three free writes. The clock stands still, so nothing is given back in between.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(FromJson<KARVResponse>(like("10.0.0.1").body).rc, 0) << i;
  // Refused tries do not lengthen the wait: it is still 2 seconds after twenty of them, and a
  // single warning covers them all.
  for (int i = 0; i < 20; ++i) {
    const server::WebReply held = like("10.0.0.1");
    // A command reports its refusal in rc under status 200, whereas the comment page below answers
    // 429.
    EXPECT_EQ(held.status, 200);
    EXPECT_NE(FromJson<KARVResponse>(held.body).rc, 0);
    EXPECT_EQ(held.retry_after, 2);
  }
  // Reading is never held back, nor is another address.
  EXPECT_EQ(
      FromJson<KARVResponse>(service.Answer({"/quorvel1/client.php", false, {{"cmd", "getpatch"}}, "10.0.0.1"}).body)
          .rc,
      0);
  EXPECT_EQ(FromJson<KARVResponse>(like("10.0.0.2").body).rc, 0);
  EXPECT_EQ(std::ranges::count_if(log.warnings,
                                  [](const std::string& line) { return line.find("held back") != std::string::npos; }),
            1);

  // One write is taken after the wait, and the next wait doubles from 2 to 4 seconds. That refusal
  // falls in the same minute as the warning, so it is not logged.
  now += 2;
  EXPECT_EQ(FromJson<KARVResponse>(like("10.0.0.1").body).rc, 0);
  EXPECT_EQ(like("10.0.0.1").retry_after, 4);
  // Is longer than both the wait of 4 seconds and the minute between warnings. Likes and comments
  // count together, so the second comment is held back at once and logged as the second warning.
  now += 61;
  const auto comment = [&] {
    return service.Answer(
        {kComments.substr(0, kComments.find('?')), true, {{"sid", "101"}, {"name", "Wen"}, {"text", "x"}}, "10.0.0.1"});
  };
  EXPECT_EQ(comment().status, 303);
  EXPECT_EQ(comment().status, 429);
  EXPECT_EQ(std::ranges::count_if(log.warnings,
                                  [](const std::string& line) { return line.find("held back") != std::string::npos; }),
            2);
}

TEST(WebWrites, WithTheDefaultLimitsTheThirtiethWriteInARunIsTheLastOneTaken) {
  const LogCapture log;
  const TemporaryFolder folder;
  double now = 1000;
  server::WebService service(folder.path(), std::nullopt, {.clock = [&] { return now; }});
  int taken = 0;
  // Forty tries 0.02 seconds apart span less than a second, so the time that passes hardly gives
  // anything back. The loop leaves at the first refusal.
  for (int i = 0; i < 40; ++i, now += 0.02) {
    const server::WebReply reply = service.Answer(
        {kComments.substr(0, kComments.find('?')), true, {{"sid", "101"}, {"name", "Wen"}, {"text", "x"}}, "10.0.0.1"});
    if (reply.status == 429) break;
    EXPECT_EQ(reply.status, 303);
    ++taken;
  }
  EXPECT_EQ(taken, 30);
}

}  // namespace
}  // namespace quorvel
