/*
 * Answers the requests of the game and of browsers from the documents, the story shelf and the
 * ledger. Answer takes the one lock that guards all of this state, lets HoldBack stop an address
 * that writes too often, and passes the rest to Route, which chooses by path and hands the game's
 * commands to Command. Code further down reports the asker's mistakes by throwing Refusal, whose
 * words Answer puts in the reply; any other exception is logged and answered in general terms.
 */
#include "server/web/web_service.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "core/records/record_json.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "engine/base/numbers.h"
#include "engine/base/resources.h"
#include "engine/base/utf8.h"
#include "server/web/pages.h"

namespace quorvel::server {
namespace {

constexpr int kOk = 200, kSeeOther = 303, kBadRequest = 400, kNotFound = 404, kTooMany = 429, kServerError = 500;
constexpr int kLargestPage = 100;
constexpr int kLongestAddress = 254, kLongestVersion = 40, kLongestDescription = 20000;
constexpr double kRecountEvery = 60;  // seconds
constexpr std::string_view kCommentPath = "/typecho/storys.html";

// The same words for a wrong id and a wrong code.
constexpr const char* kNoStory = "There is no such story, or it needs another download code.";

// The asker's mistake, with words that he may be shown.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A field that is missing and one that is empty look the same to the callers.
std::string Field(const WebRequest& request, const std::string& name) {
  const auto found = request.fields.find(name);
  return found == request.fields.end() ? "" : found->second;
}

// `lowest` itself is allowed: with 1, "1" passes and "0" is refused.
int Number(const WebRequest& request, const std::string& name, int lowest = std::numeric_limits<int>::min()) {
  const std::optional<int> number = ParseNumber(Field(request, name));
  if (!number || *number < lowest) throw Refusal(Format("\"{0}\" is not a valid number.", name));
  return *number;
}

// The bound counts code points and not bytes: 40 Chinese characters of three bytes each fit a
// bound of 40. The text is returned as it came, without trimming.
std::string Words(const WebRequest& request, const std::string& name, std::size_t longest) {
  std::string text = Field(request, name);
  if (text.empty() || CountCodePoints(text) > longest) {
    throw Refusal(Format("\"{0}\" must have 1 to {1} characters.", name, longest));
  }
  return text;
}

WebReply Success(std::string payload = {}) { return {ToJson(KARVResponse{0, "ok", std::move(payload)})}; }

WebReply Html(std::string page, int status = kOk) { return {std::move(page), "text/html; charset=utf-8", status}; }

// Only the comment page is read by people, so only it gets HTML and `page_status`. A command's
// failure drops that status and goes out with 200, even when it is held back.
WebReply Failure(const WebRequest& request, const std::string& reason, int page_status) {
  return request.path == kCommentPath ? Html(NoticePage("Sorry", reason), page_status) : CommandFailure(reason);
}

// A story marked PRE has a list of its own but also appears in the ordinary ones, which leave out
// only HIDE. SPEC ignores the mark, so a hidden story can be found by its id and code.
bool IsListed(const PublishedStory& story, TOPMODE order, const WebRequest& request) {
  if (order == TOPMODE::PRE) return story.entry.pub == STORY_PUBLIC_STATE::PRE;
  if (order != TOPMODE::SPEC) return story.entry.pub != STORY_PUBLIC_STATE::HIDE;
  return story.entry.sid == Number(request, "specid") && story.OpensWith(Field(request, "downloadcode"));
}

// The higher, the earlier in the list.
std::int64_t Rank(const PublishedStory& story, const MetaDataStory& counted, TOPMODE order) {
  // `counted` is the copy with the ledger's figures filled in. Ranks compare only within one
  // order, since the default is a time in clock ticks and the others are counts.
  switch (order) {
    case TOPMODE::TOTAL:
      return counted.downloads;
    case TOPMODE::STAR:
      return counted.star_counts;
    case TOPMODE::COMMENT:
      return counted.comments;
    default:
      return story.updated.time_since_epoch().count();
  }
}

// Called while the first of the data members that use the folder is built, so that "stories" and
// its parent exist before the shelf and the ledger are opened there.
Path Prepared(const Path& data_dir) {
  std::error_code error;
  std::filesystem::create_directories(data_dir / "stories", error);
  if (error) throw std::runtime_error(Format("cannot use {0}: {1}", data_dir.string(), error.message()));
  return data_dir;
}

}  // namespace

WebReply CommandFailure(const std::string& reason) { return {ToJson(KARVResponse{.rc = 1, .info = reason})}; }

// Members are built in the order of their declaration in the class: the ledger must precede
// `feedback_`, which starts from its byte count, and `clock_` must precede `recounted_`.
WebService::WebService(const Path& data_dir, std::optional<ServerMultiplay> rooms, WebLimits limits)
    : documents_(Prepared(data_dir), ResourceFolder() / "server"),
      shelf_({data_dir / "stories", ResourceFolder() / "server/stories"}),
      ledger_(data_dir / "server.db"),
      rooms_(std::move(rooms)),
      clock_(
          limits.clock
              ? std::move(limits.clock)
              : [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }),
      writes_(limits.writes),
      feedback_(limits.feedback, ledger_.FeedbackBytes()),
      recounted_(clock_()) {
  // The operator hears of faulty files now, not at the first request.
  documents_.Configuration("en");
  shelf_.Stories();
}

WebReply WebService::Answer(const WebRequest& request) {
  // Held for the whole answer, including work on files, so the private methods use the members
  // without locking and must not call Answer.
  const std::scoped_lock lock(mutex_);
  if (std::optional<WebReply> held = HoldBack(request)) return *held;
  try {
    return Route(request);
  } catch (const Refusal& refusal) {
    // This handler must stay before the general one: Refusal is a std::exception too, and its
    // words would otherwise be logged and replaced.
    return Failure(request, refusal.what(), kBadRequest);
  } catch (const std::exception& error) {
    LogError(error.what());
    return Failure(request, "The server could not do that.", kServerError);
  }
}

std::optional<WebReply> WebService::HoldBack(const WebRequest& request) {
  const std::string command = request.path == "/quorvel1/client.php" ? Field(request, "cmd") : "";
  // Reading the comment page is free; only posting to it counts as a write.
  const bool write = command == "storylike" || command == "feedback" || (request.path == kCommentPath && request.post);
  if (!write) return std::nullopt;
  const double now = clock_();
  const double wait = writes_.Wait(request.address, now);
  if (wait <= 0) {
    // Counted before the write is tried, so one that later fails for a bad field still costs an
    // attempt. Attempts that are held back are not counted and do not lengthen the wait.
    writes_.Count(request.address, now);
    return std::nullopt;
  }
  if (writes_.ShouldLog(request.address, now)) {
    LogWarning("web server: writes from " + request.address + " are held back for coming too often");
  }
  // Rounded up, so a wait of 0.3 seconds is told as 1 and the Retry-After header, sent only above
  // zero, is never lost.
  const int seconds = static_cast<int>(std::ceil(wait));
  WebReply reply = Failure(request, Format("Too many requests; try again in {0} seconds.", seconds), kTooMany);
  reply.retry_after = seconds;
  return reply;
}

WebReply WebService::Route(const WebRequest& request) {
  if (request.path == "/quorvel1/client.php") return Command(request);
  if (request.path == "/quorvel1/cfg.php") {
    ServerCfg cfg = documents_.Configuration(Field(request, "lan"));
    if (rooms_) cfg.multiplay = rooms_;
    return {ToJson(cfg)};
  }
  if (request.path == kCommentPath) return Comments(request);
  if (request.path == "/quorvel1/register.html") {
    return Html(NoticePage("Registration",
                           "Stories and comments are open to all. For online battles, log in from the game: the "
                           "first login with a new name makes the account."));
  }
  return Html(NoticePage("Not found", "This is a Quorvel server, but it has no such page."), kNotFound);
}

WebReply WebService::Command(const WebRequest& request) {
  const std::string command = Field(request, "cmd");
  // The help document goes out bare, without the envelope that Success puts around the others.
  if (command == "getdoccontent") return {documents_.HelpDocument()};
  if (command == "getpatch") return Success(documents_.Patch());
  if (command == "getplayerheros") return Success(documents_.PlayerOfficers());
  if (command == "getstorylist") return Success(ToJson(StoryList(request)));
  if (command == "getbysid") return Success(Download(request));
  if (command == "storylike") {
    // Story throws for an unknown id, so the ledger gets no likes for stories that do not exist.
    ledger_.CountLike(Story(Number(request, "sid")).entry.sid);
    return Success();
  }
  if (command == "feedback") return TakeFeedback(request);
  throw Refusal(command == "updatedb_web" ? "This server does not convert files of older versions."
                                          : "There is no such command.");
}

RspFetchStoryJson WebService::StoryList(const WebRequest& request) {
  const auto order = static_cast<TOPMODE>(Number(request, "topmode", 0));
  // Together with the lowest value of 0 above, this keeps the cast within the known orders, as
  // long as PRE stays the last of them.
  if (order > TOPMODE::PRE) throw Refusal("There is no such order.");
  // At least 1, because the page count divides by it.
  const int page_size = std::min(Number(request, "pagesize", 1), kLargestPage);

  // Highest rank first; stories of equal rank are all kept, in the order in which the shelf lists
  // them.
  std::multimap<std::int64_t, MetaDataStory, std::greater<>> ranked;
  for (const auto& [sid, story] : shelf_.Stories()) {
    if (!IsListed(*story, order, request)) continue;
    MetaDataStory entry = story->entry;
    ledger_.FillCounts(entry);
    ranked.emplace(Rank(*story, entry, order), entry);
  }
  if (order == TOPMODE::SPEC && ranked.empty()) throw Refusal(kNoStory);

  // The browser keeps its page number when the order changes, so it may ask beyond the end.
  RspFetchStoryJson page{.pages = std::max((static_cast<int>(ranked.size()) + page_size - 1) / page_size, 1)};
  // With 45 stories and a page size of 20, (45 + 19) / 20 gives 3 pages, and a request for page 7
  // gets page 3. An empty list still has one page.
  page.cur_page = std::min(Number(request, "page", 1), page.pages);
  int place = 0;
  for (const auto& [rank, entry] : ranked) {
    // Places count from 0: with a page size of 20, places 0 to 19 are page 1 and place 20 begins
    // page 2.
    if (place++ / page_size + 1 == page.cur_page) page.list.push_back(entry);
  }
  return page;
}

std::string WebService::Download(const WebRequest& request) {
  const PublishedStory& story = Story(Number(request, "sid"));
  // Checked before the version, so that only someone with the right code learns what the story
  // needs. The download is counted after both checks.
  if (!story.OpensWith(Field(request, "downloadcode"))) throw Refusal(kNoStory);
  if (Number(request, "exver") < story.entry.reqminexver) throw Refusal("This story needs a newer game.");
  ledger_.CountDownload(story.entry.sid);
  return story.file;
}

WebReply WebService::TakeFeedback(const WebRequest& request) {
  if (!request.post) throw Refusal("Feedback must be posted.");
  const Feedback feedback{Words(request, "email", kLongestAddress), Words(request, "appver", kLongestVersion),
                          Words(request, "des", kLongestDescription), Field(request, "file")};
  const double now = clock_();
  FeedbackRoom::Verdict verdict = feedback_.Check(request.address, Bytes(feedback), now);
  // The operator may have deleted some since.
  if (verdict.full && now - recounted_ >= kRecountEvery) {
    // Set before the new check, so that a room which is still full does not cause another count on
    // disk for a minute.
    recounted_ = now;
    feedback_.Recount(ledger_.FeedbackBytes());
    verdict = feedback_.Check(request.address, Bytes(feedback), now);
  }
  if (!verdict.log.empty()) LogWarning(verdict.log);
  if (!verdict.reason.empty()) {
    WebReply reply = CommandFailure(verdict.reason);
    reply.retry_after = verdict.retry_after;
    return reply;
  }
  ledger_.AddFeedback(feedback);
  // Comes after the ledger's write: if that throws, the feedback is not charged to the address or
  // to the room.
  feedback_.Take(request.address, Bytes(feedback), now);
  return Success();
}

WebReply WebService::Comments(const WebRequest& request) {
  const MetaDataStory& story = Story(Number(request, "sid")).entry;
  if (request.post) {
    ledger_.AddComment(story.sid, {Words(request, "name", kLongestName), Words(request, "text", kLongestComment)});
    // After a 303 the browser fetches the page with GET, so reloading it does not post the comment
    // again. The address has only a query and so keeps the current path.
    WebReply reply = Html("", kSeeOther);
    reply.location = Format("?action=storycomment&app=quorvel1&sid={0}", story.sid);
    return reply;
  }
  // The page's address carries no code, so it must not give away a hidden story's title.
  const std::string title = story.pub == STORY_PUBLIC_STATE::HIDE ? Format("Story {0}", story.sid) : story.title;
  return Html(CommentPage(title, ledger_.Comments(story.sid)));
}

// Throws for an unknown id but returns hidden stories too; guarding those is the caller's part, as
// Download does with the code and Comments with the title.
const PublishedStory& WebService::Story(int sid) {
  const auto stories = shelf_.Stories();
  if (!stories.contains(sid)) throw Refusal(kNoStory);
  return *stories.at(sid);
}

}  // namespace quorvel::server
