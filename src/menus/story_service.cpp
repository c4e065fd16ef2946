/*
 * Builds the story requests to the server and turns each reply into a value or a reason. Both
 * requests run through Ask, which hands back the payload only when the reply's `rc` is 0.
 * FetchPage then parses the payload as a list and marks its entries, while Download checks that
 * the text really decodes to the story asked for.
 */
#include "menus/story_service.h"

#include "core/records/story.h"
#include "core/records/typed_json.h"
#include "core/services/release_version.h"
#include "core/storage/encoding.h"
#include "core/storage/install.h"
#include "engine/base/engine_log.h"
#include "menus/server_reply.h"

namespace quorvel {

// The records' own library compiles this one; doing so again here would take long.
extern template void ReadJson(std::string_view, DataStory&);

namespace {

// The payload of a command; the code is appended to the query, where there is one.
Task<ServiceResult<std::string>> Ask(std::string query, std::optional<std::string> downloadcode,
                                     std::function<void(std::size_t)> on_received) {
  ServiceResult<std::string> result;
  const std::string root = ReleaseVersion::getServerRoot();
  // Without a server root there is neither a value nor a reason, and nothing is sent.
  if (root.empty()) co_return result;
  std::string url = root + "/quorvel1/client.php?" + query;
  // Logged before the download code is appended; swapping these two steps would put the code into
  // the log.
  LogInfo("story request:" + url);
  if (downloadcode) url += "&downloadcode=" + UrlEncode(*downloadcode);

  const HttpOptions options{.timeout = 0, .stall_timeout = StoryService::stall_seconds, .on_received = on_received};
  const HttpReply transfer = co_await HttpGet(url, options);
  result.reason = transfer.error;
  std::optional<KARVWWWResponse> reply = transfer.Ok() ? ReadServerReply(transfer.body) : std::nullopt;
  if (reply && reply->rc == 0) result.value = std::move(reply->payload);
  // A refusal by the server replaces the transfer's error with the server's own words.
  if (reply && reply->rc != 0) result.reason = reply->info;
  co_return result;
}

bool MayDownload(const MetaDataStory& entry, TOPMODE topmode) {
  using enum STORY_PUBLIC_STATE;
  // The version is checked first, so an entry that needs a newer release is refused whatever its
  // state. After that HIDE and PUBLIC pass in each listing, PRE only in the SPEC one.
  if (ReleaseVersion::GetIntVersion() < entry.reqminexver) return false;
  return entry.pub == HIDE || entry.pub == PUBLIC || (entry.pub == PRE && topmode == TOPMODE::SPEC);
}

bool IsInstallable(std::string_view file, int sid) {
  // Ids up to kBuiltInStories are refused before anything is decoded.
  if (sid <= kBuiltInStories) return false;
  try {
    DataStory story;
    ReadJson(decode(file), story);
    // The id inside the file must be the requested one, so a file of another story is turned down.
    return story.sid == sid;
  } catch (const std::runtime_error& error) {
    LogInfo(std::string("the download is no story: ") + error.what());
    return false;
  }
}

}  // namespace

Task<ServiceResult<RspFetchStoryJson>> StoryService::FetchPage(StoryQuery query) {
  std::string command = Format("cmd=getstorylist&exver={0}&page={1}&pagesize={2}&topmode={3}",
                               ReleaseVersion::GetIntVersion(), query.page, query.page_size, query.topmode);
  std::optional<std::string> code;
  if (query.topmode == TOPMODE::SPEC) {
    command += Format("&specid={0}", query.specid);
    code = query.downloadcode;
  }
  const ServiceResult<std::string> payload = co_await Ask(command, code, nullptr);

  ServiceResult<RspFetchStoryJson> result{.reason = payload.reason};
  if (!payload.value) co_return result;
  try {
    // When parsing throws, the value stays empty and the reason remains that of the transfer.
    result.value = FromJson<RspFetchStoryJson>(*payload.value);
    for (MetaDataStory& entry : result.value->list) entry.allowed_download = MayDownload(entry, query.topmode);
  } catch (const JsonError& error) {
    LogInfo(std::string("unreadable story list: ") + error.what());
  }
  co_return result;
}

Task<ServiceResult<std::string>> StoryService::Download(int sid, std::string downloadcode,
                                                        std::function<void(std::size_t)> on_received) {
  const std::string command = Format("cmd=getbysid&exver={0}&sid={1}", ReleaseVersion::GetIntVersion(), sid);
  ServiceResult<std::string> file = co_await Ask(command, downloadcode, on_received);
  // Only the value is dropped here; the reason stays as Ask left it.
  if (file.value && !IsInstallable(*file.value, sid)) file.value.reset();
  co_return file;
}

std::string StoryCommentPage(int sid) {
  return Format("{0}/typecho/storys.html?action=storycomment&app=quorvel1&sid={1}", ReleaseVersion::getServerRoot(),
                sid);
}

}  // namespace quorvel
